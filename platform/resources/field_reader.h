// What a field value reader needs while a scene file is read: where it is
// (for error messages), the registry (for records and enumerations), and a
// way to bind references once every object of the file exists.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/resources/json_text.h"
#include "platform/resources/scene_error.h"

namespace eng {

class Component;
class ComponentRegistry;
class SceneObject;

class FieldReader {
 public:
  // Binds a resolved target into the field; answers an error message when the
  // target does not fit (no component of the wanted type, say).
  using Bind = std::function<std::optional<std::string>(SceneObject& target, std::string_view componentType,
                                                        FieldReader& reader)>;

  explicit FieldReader(const ComponentRegistry& registry) : registry_(registry), files_(1), file_(&files_.front()) {}
  FieldReader(const FieldReader&) = delete;
  FieldReader& operator=(const FieldReader&) = delete;

  const ComponentRegistry& registry() const { return registry_; }

  // --- location, kept as a stack so nested values name their full path ---
  void setFile(std::string file);
  const std::string& file() const { return *file_; }
  // The object whose fields are read; relative references start from it.
  void setObject(SceneObject* object);
  SceneObject* object() const { return object_; }
  // Appends ".name" or "[i]" to the field path while the scope lives.
  class Scope {
   public:
    Scope(FieldReader& reader, std::string_view part);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    FieldReader& reader_;
    std::size_t size_;
  };
  // Starts the field path afresh (at an object, a component or an included
  // file) while it lives, and puts back the enclosing object and path after.
  class Restart {
   public:
    explicit Restart(FieldReader& reader);
    ~Restart();
    Restart(const Restart&) = delete;
    Restart& operator=(const Restart&) = delete;

   private:
    FieldReader& reader_;
    std::size_t fieldStart_;
    std::size_t fieldSize_;
    SceneObject* object_;
    const std::string* file_;
  };
  Scope field(std::string_view name) { return Scope(*this, name); }
  Scope index(std::size_t i);

  // --- errors ---
  void error(std::string message);
  void errorAt(int line, int column, std::string message);
  // "expected <what>, got <kind> <snippet>".
  void expected(std::string_view what, const SceneValue& got);
  const std::vector<SceneError>& errors() const { return errors_; }
  bool failed() const { return !errors_.empty(); }

  // --- values the registry knows ---
  // Reads value into the record at target, whose type must be registered.
  void readRecord(std::type_index type, void* target, const SceneValue& value);
  // The value of an enumerator given by name or by number, or nullopt after
  // reporting the error.
  std::optional<long long> enumValue(std::type_index type, const SceneValue& value);

  // The component registered under typeName on target, or an error message
  // (unknown type, or none on the object).
  std::optional<std::string> componentNamed(SceneObject& target, std::string_view typeName, Component*& out) const;
  // The registered name of a type, for messages.
  std::string nameOf(std::type_index type) const;

  // --- references, bound in a second pass ---
  // text is the reference as written ("@Canvas/finish/title:UiText").
  void deferReference(std::string_view text, Bind bind);
  // Runs after every reference is bound (setters that take whole values).
  void deferFinish(std::function<void()> step);

  // Resolves every deferred reference from the given roots (and then from
  // extra roots, such as the live world's), reporting the dangling ones; then
  // runs the finishing steps.
  using RootLookup = std::function<SceneObject*(std::string_view name)>;
  void bindReferences(const RootLookup& roots);

 private:
  struct Pending {
    const std::string* file;
    std::string field;
    SceneObject* base;  // also names the object in messages
    std::string text;
    Bind bind;
  };

  std::string fieldText() const { return fieldPath_.substr(fieldStart_); }

  const ComponentRegistry& registry_;
  // Every file read, so that pending references share its name.
  std::deque<std::string> files_;
  const std::string* file_;
  // Its path is only worked out for a message: the objects stay where they
  // were made until the load ends.
  SceneObject* object_ = nullptr;
  // The field path is the end of one buffer from fieldStart_: a restart
  // moves the start instead of making a new string, so reading allocates
  // nothing for it once the buffer is long enough.
  std::string fieldPath_;
  std::size_t fieldStart_ = 0;
  std::vector<SceneError> errors_;
  std::deque<Pending> pending_;  // thousands in the game scene: never moved as they grow
  std::vector<std::function<void()>> finish_;
};

}  // namespace eng
