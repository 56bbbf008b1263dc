/*
 * Keeps declared fields in order and answers lookups by name or C++ type, with null for what was
 * not registered.
 */
#include "platform/resources/component_registry.h"

namespace eng {

void FieldSet::add(std::string name, Setter set) {
  assert(!find(name) && "field declared twice");
  fields_.push_back({std::move(name), std::move(set)});
}

const FieldSet::Field* FieldSet::find(std::string_view name) const {
  // The pointer leads into the vector, so it must not be held across a later add.
  for (auto& f : fields_)
    if (f.name == name) return &f;
  return nullptr;
}

std::string FieldSet::names() const {
  std::string out;
  for (auto& f : fields_) out += (out.empty() ? "" : ", ") + f.name;
  return out.empty() ? "none" : out;
}

const ComponentType* ComponentRegistry::findComponent(std::string_view name) const {
  // The map's transparent comparison takes the view without building a string.
  auto it = components_.find(name);
  return it == components_.end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::findComponent(std::type_index type) const {
  auto it = byType_.find(type);
  // Points into components_, whose nodes do not move as more types are added.
  return it == byType_.end() ? nullptr : it->second;
}

const RecordType* ComponentRegistry::findRecord(std::type_index type) const {
  auto it = records_.find(type);
  return it == records_.end() ? nullptr : &it->second;
}

const EnumType* ComponentRegistry::findEnum(std::type_index type) const {
  auto it = enums_.find(type);
  return it == enums_.end() ? nullptr : &it->second;
}

std::string ComponentRegistry::componentNames() const {
  std::string out;
  // The map's order makes the list sorted.
  for (auto& [name, type] : components_) out += (out.empty() ? "" : ", ") + name;
  return out;
}

}  // namespace eng
