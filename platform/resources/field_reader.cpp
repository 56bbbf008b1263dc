/*
 * Keeps track of the spot in a scene file being read, stamps errors with it, and holds back work
 * that needs the finished objects. The Scope and Restart guards grow and rewind one shared path
 * buffer, so they must end in the reverse order of their creation. A reading error is recorded
 * rather than thrown, and reading carries on. References and finishing steps wait in two queues,
 * which bindReferences empties at the end: references first, then the steps.
 */
#include "platform/resources/field_reader.h"

#include <charconv>

#include "platform/resources/component_registry.h"
#include "platform/resources/json_text.h"
#include "platform/resources/reference_path.h"
#include "platform/scene/scene_object.h"

namespace eng {

// A dot goes only between two names: none before an index, none at the start of a path. Field
// "items", index 2, field "pos" gives "items[2].pos".
FieldReader::Scope::Scope(FieldReader& reader, std::string_view part)
    : reader_(reader), size_(reader.fieldPath_.size()) {
  if (!part.starts_with('[') && reader.fieldPath_.size() > reader.fieldStart_) reader.fieldPath_ += '.';
  reader.fieldPath_ += part;
}

FieldReader::Scope::~Scope() { reader_.fieldPath_.resize(size_); }

FieldReader::Scope FieldReader::index(std::size_t i) {
  char text[24] = "[";
  // A 64-bit index has at most 20 digits, so it fits between the brackets. to_chars writes no
  // terminator, hence the explicit length below.
  char* end = std::to_chars(text + 1, text + sizeof text - 1, i).ptr;
  *end++ = ']';
  return Scope(*this, std::string_view(text, static_cast<std::size_t>(end - text)));
}

FieldReader::Restart::Restart(FieldReader& reader)
    : reader_(reader),
      fieldStart_(reader.fieldStart_),
      fieldSize_(reader.fieldPath_.size()),
      object_(reader.object_),
      file_(reader.file_) {
  // The enclosing path stays in the buffer, in front of the new start, so fieldText() is empty
  // until a Scope adds to it.
  reader.fieldStart_ = fieldSize_;
}

FieldReader::Restart::~Restart() {
  reader_.fieldPath_.resize(fieldSize_);
  reader_.fieldStart_ = fieldStart_;
  reader_.object_ = object_;
  reader_.file_ = file_;
}

void FieldReader::setFile(std::string file) {
  // Pending references and Restart keep pointers to these names, so a new name is added and the
  // old one is not overwritten. A deque's emplace_back leaves existing elements in place.
  if (file != *file_) file_ = &files_.emplace_back(std::move(file));
}

void FieldReader::setObject(SceneObject* object) { object_ = object; }

void FieldReader::error(std::string message) {
  errors_.push_back({*file_, object_ ? object_->path() : std::string(), fieldText(), std::move(message)});
}

void FieldReader::errorAt(int line, int column, std::string message) {
  errors_.push_back({*file_, {}, {}, std::move(message), line, column});
}

void FieldReader::expected(std::string_view what, const SceneValue& got) {
  error("expected " + std::string(what) + ", got " + std::string(jsonKind(got)) + " " + jsonSnippet(got));
}

// Fields the value doesn't mention keep what target already holds. An unknown key is reported and
// the loop goes on, so one read can show several mistakes.
void FieldReader::readRecord(std::type_index type, void* target, const SceneValue& value) {
  const RecordType* record = registry_.findRecord(type);
  if (!record) return error("this field's value type is not registered as a record");
  if (!value.isObject()) return expected("an object of " + record->name + " fields", value);
  for (const auto& [key, v] : value.members()) {
    if (key.starts_with('_')) continue;  // comments
    auto at = field(key);
    if (const FieldSet::Field* f = record->fields.find(key))
      f->set(target, v, *this);
    else
      error("unknown field of " + record->name + " (its fields: " + record->fields.names() + ")");
  }
}

std::optional<long long> FieldReader::enumValue(std::type_index type, const SceneValue& value) {
  const EnumType* e = registry_.findEnum(type);
  if (!e) {
    error("this field's enumeration is not registered");
    return std::nullopt;
  }
  // Names must match exactly, case included. A name or number that matches nothing falls through
  // to the error, which lists the choices as "name (number)".
  if (value.isString()) {
    for (auto& [name, v] : e->values)
      if (name == value.string()) return v;
  } else if (value.isWhole()) {
    for (auto& [name, v] : e->values)
      if (v == value.whole()) return v;
  }
  std::string names;
  for (auto& [name, v] : e->values) names += (names.empty() ? "" : ", ") + name + " (" + std::to_string(v) + ")";
  expected("a " + e->name + ": " + names, value);
  return std::nullopt;
}

// Nullopt means success. An unknown type leaves out untouched; a missing component leaves it null.
std::optional<std::string> FieldReader::componentNamed(SceneObject& target, std::string_view typeName,
                                                       Component*& out) const {
  const ComponentType* type = registry_.findComponent(typeName);
  if (!type) return "unknown component type \"" + std::string(typeName) + "\"";
  out = type->findOn(target);
  if (!out) return "object has no " + std::string(typeName) + " component";
  return std::nullopt;
}

std::string FieldReader::nameOf(std::type_index type) const {
  if (const ComponentType* c = registry_.findComponent(type)) return c->name;
  if (const RecordType* r = registry_.findRecord(type)) return r->name;
  return "matching";
}

void FieldReader::deferReference(std::string_view text, Bind bind) {
  // The field path is copied now, because the buffer will have changed by the time the reference
  // is bound.
  pending_.push_back({file_, fieldText(), object_, std::string(text), std::move(bind)});
}

void FieldReader::deferFinish(std::function<void()> step) { finish_.push_back(std::move(step)); }

void FieldReader::bindReferences(const RootLookup& roots) {
  for (Pending& p : pending_) {
    // Uses the place saved in p, since error() would report wherever the reader stands now.
    auto fail = [&](std::string message) {
      errors_.push_back({*p.file, p.base ? p.base->path() : std::string(), p.field,
                         "reference \"" + p.text + "\": " + std::move(message)});
    };
    const auto ref = parseReference(p.text);
    if (!ref) {
      fail("not a reference; write \"@Root/child\", \"@./child\" or \"@../sibling\", optionally with \":Type\"");
      continue;
    }
    SceneObject* target = resolveReference(*ref, p.base, roots);
    if (!target) {
      fail("dangling: no object at that path");
      continue;
    }
    if (auto problem = p.bind(*target, ref->componentType, *this)) fail(*problem);
  }
  pending_.clear();
  // One error, from reading or from binding, skips all the finishing steps, so setters don't run
  // on half-read values. The queue is emptied either way.
  if (errors_.empty())
    for (auto& step : finish_) step();
  finish_.clear();
}

}  // namespace eng
