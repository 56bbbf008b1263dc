// Builds the query of a GET URL from plain names and values, escaping both
// for transport, in the order they are added.
#pragma once

#include <string>
#include <string_view>

namespace eng {

class QueryBuilder {
 public:
  QueryBuilder& add(std::string_view name, std::string_view value);

  // "a=1&b=x%20y"; empty when nothing was added.
  const std::string& query() const { return query_; }
  // base + "?" + query, or base alone when the query is empty.
  std::string url(std::string_view base) const;

 private:
  std::string query_;
};

}  // namespace eng
