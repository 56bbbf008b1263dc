#include "platform/resources/json_text.h"

#include <algorithm>

#include "platform/base/json_nesting.h"
#include "platform/resources/quick_json.h"

namespace eng {

namespace {

// Line and column (from 1) of the character at a byte offset (from 0).
void placeAt(std::string_view text, std::size_t offset, JsonSyntaxError& error) {
  const std::size_t end = std::min(offset, text.size());
  const std::string_view before = text.substr(0, end);
  error.line = 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
  const std::size_t lineStart = before.rfind('\n');
  error.column = static_cast<int>(lineStart == std::string_view::npos ? end + 1 : end - lineStart);
}

// The library's own document builder, refusing to open a level deeper than
// kDeepestJsonNesting: the parse stops there, before the document could
// grow too deep to walk, without a separate pass over every byte first.
template <class Json>
class ShallowDocument {
 public:
  explicit ShallowDocument(Json& result) : dom_(result, true) {}
  bool tooDeep() const { return tooDeep_; }

  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(typename Json::number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(typename Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
  bool number_float(typename Json::number_float_t v, const typename Json::string_t& s) {
    return dom_.number_float(v, s);
  }
  bool string(typename Json::string_t& v) { return dom_.string(v); }
  bool binary(typename Json::binary_t& v) { return dom_.binary(v); }
  bool start_object(std::size_t n) { return deeper() && dom_.start_object(n); }
  bool key(typename Json::string_t& k) { return dom_.key(k); }
  bool end_object() {
    --depth_;
    return dom_.end_object();
  }
  bool start_array(std::size_t n) { return deeper() && dom_.start_array(n); }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }
  // Throws the library's own error, as its plain parse does.
  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
    return dom_.parse_error(position, token, e);
  }

 private:
  bool deeper() {
    if (++depth_ <= kDeepestJsonNesting) return true;
    tooDeep_ = true;
    return false;
  }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  int depth_ = 0;
  bool tooDeep_ = false;
};

// Too deep nesting is reported wherever the text is also broken, as a scan
// of the whole text before parsing found it.
bool reportTooDeep(std::string_view text, JsonSyntaxError& error) {
  const std::optional<std::size_t> deep = findTooDeepNesting(text);
  if (!deep) return false;
  placeAt(text, *deep, error);
  error.message = "lists and objects nested deeper than " + std::to_string(kDeepestJsonNesting) + " levels";
  return true;
}

template <class Json>
std::optional<Json> parseAs(std::string_view text, JsonSyntaxError& error) {
  try {
    Json result;
    ShallowDocument<Json> document(result);
    // Refused before the document grows too deep: walking it would overflow the stack.
    if (!Json::sax_parse(text.begin(), text.end(), &document)) {
      // Only the depth stops the builder without an error thrown.
      if (!reportTooDeep(text, error)) error = {1, 1, "the text cannot be read"};
      return std::nullopt;
    }
    return result;
  } catch (const nlohmann::json::parse_error& e) {
    if (reportTooDeep(text, error)) return std::nullopt;
    // The byte offset counts from 1 and points at the offending character.
    placeAt(text, e.byte == 0 ? 0 : e.byte - 1, error);
    // The library's text repeats the position; keep only its explanation.
    std::string what = e.what();
    const std::size_t cut = what.find(": ", what.find("column"));
    error.message = cut == std::string::npos ? what : what.substr(cut + 2);
    return std::nullopt;
  } catch (const nlohmann::json::exception& e) {
    if (reportTooDeep(text, error)) return std::nullopt;
    error = {1, 1, e.what()};
    return std::nullopt;
  }
}

}  // namespace

// A well-formed text is read quickly; the library's parser reads any other,
// to find the error and its place.
std::optional<nlohmann::json> parseJson(std::string_view text, JsonSyntaxError& error) {
  if (std::optional<nlohmann::json> quick = readJsonQuickly(text)) return quick;
  return parseAs<nlohmann::json>(text, error);
}

std::optional<SceneDocument> parseSceneDocument(std::string_view text, JsonSyntaxError& error) {
  if (std::optional<SceneDocument> quick = readSceneDocumentQuickly(text)) return quick;
  std::optional<nlohmann::ordered_json> parsed = parseAs<nlohmann::ordered_json>(text, error);
  if (!parsed) return std::nullopt;
  std::optional<SceneDocument> copy = SceneDocumentBuilder::copyOf(*parsed);
  if (!copy) error = {1, 1, "a string, list or object is too large to hold"};
  return copy;
}

std::string jsonSnippet(const SceneValue& value) {
  std::string text = toJson(value).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  constexpr std::size_t kMax = 40;
  if (text.size() > kMax) {
    std::size_t cut = kMax - 3;
    // Never split a UTF-8 sequence (emoji are common in scene files).
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text = text.substr(0, cut) + "...";
  }
  return text;
}

std::string_view jsonKind(const SceneValue& value) {
  switch (value.kind()) {
    case SceneValue::Kind::Null:
      return "null";
    case SceneValue::Kind::Bool:
      return "bool";
    case SceneValue::Kind::Integer:
    case SceneValue::Kind::Unsigned:
    case SceneValue::Kind::Float:
      return "number";
    case SceneValue::Kind::String:
      return "string";
    case SceneValue::Kind::List:
      return "list";
    case SceneValue::Kind::Object:
      return "object";
  }
  return "value";
}

}  // namespace eng
