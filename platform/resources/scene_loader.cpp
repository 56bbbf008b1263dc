/*
 * Builds scene objects from scene files, all or nothing: one error refuses the whole load, and the
 * objects made so far are dropped. load takes a parsed document from the read-ahead or reads the
 * file itself, and build runs one Reading over it. Reading makes the objects, components and
 * included scenes while its FieldReader gathers errors and pending references. References are
 * bound only after the last object exists, so they may point forward or into an include. loadInto
 * and loadTemplate put the result into a world or hand over a single object.
 */
#include "platform/resources/scene_loader.h"

#include <algorithm>

#include "platform/resources/json_text.h"
#include "platform/resources/scene_read_ahead.h"

namespace eng {

namespace {

constexpr int kMaxDepth = 64;  // deeper nesting is a broken file, not a scene

// The scene file at a resource path, when the resources' read-ahead has it
// for these same assets.
std::optional<SceneReadAhead::Taken> takeReadAhead(const Resources& resources, std::string_view path) {
  SceneReadAhead* ahead = resources.sceneReadAhead();
  if (!ahead || ahead->root() != resources.root()) return std::nullopt;
  return ahead->take(path);
}

// A located file, read and parsed here; nullopt when it cannot be read.
std::optional<SceneReadAhead::Parsed> readAndParse(const std::filesystem::path& file) {
  // Only an unreadable file gives nullopt. A syntax error comes back as a Parsed without a
  // document, which readFile reports with its line and column.
  const std::optional<std::string> text = Resources::readFile(file);
  if (!text) return std::nullopt;
  SceneReadAhead::Parsed parsed;
  parsed.document = parseSceneDocument(*text, parsed.syntax);
  return parsed;
}

// One load: the objects made so far, the errors and the pending references.
class Reading {
 public:
  Reading(const Resources& resources, const ComponentRegistry& registry)
      : resources_(resources), registry_(registry), reader_(registry) {}

  FieldReader& reader() { return reader_; }
  std::vector<std::unique_ptr<SceneObject>>& roots() { return roots_; }

  // Reads one parsed file; parent null puts its objects at the roots.
  void readFile(SceneReadAhead::Parsed parsed, const std::string& fileName, SceneObject* parent, int depth) {
    {
      FieldReader::Restart fresh(reader_);
      reader_.setFile(fileName);
      // No object is set at first, so errors in the document's own keys name the file alone.
      reader_.setObject(nullptr);
      if (parsed.document)
        readDocument(parsed.document->root(), parent, depth);
      else
        reader_.errorAt(parsed.syntax.line, parsed.syntax.column, "JSON syntax error: " + parsed.syntax.message);
    }
    // Nothing refers into the document once it is read; with a read-ahead
    // its workers free it, after the load.
    if (resources_.sceneReadAhead() && parsed.document) documents_.push_back(std::move(*parsed.document));
  }

  // Hands the documents read to the read-ahead's workers to free.
  void disposeDocuments() {
    if (SceneReadAhead* ahead = resources_.sceneReadAhead(); ahead && !documents_.empty())
      ahead->dispose(std::move(documents_));
  }

  // Looks at the roots of this load only, included ones too. With two of the same name the first
  // made wins, and a destroyed one is passed over.
  SceneObject* root(std::string_view name) const {
    for (auto& r : roots_)
      if (r->name() == name && !r->destroyed()) return r.get();
    return nullptr;
  }

 private:
  void readDocument(const SceneValue& doc, SceneObject* parent, int depth) {
    if (!doc.isObject()) return reader_.expected("a scene: an object with \"objects\" and \"include\"", doc);
    // An unknown key is reported but does not stop the reading, so one run lists as many problems
    // as it can. Keys with a leading underscore are passed over here and in objects, components
    // and fields, which leaves room for notes in a scene file.
    for (const auto& [key, value] : doc.members())
      if (key != "objects" && key != "include" && !key.starts_with('_'))
        reader_.error("unknown scene key \"" + std::string(key) + "\" (objects, include)");
    // Objects come before includes whatever their order in the file, and so does their place among
    // the roots or children.
    if (const SceneValue* objects = doc.find("objects")) readObjects(*objects, parent, depth, "objects");
    if (const SceneValue* includes = doc.find("include")) readIncludes(*includes, parent, depth);
  }

  void readObjects(const SceneValue& list, SceneObject* parent, int depth, std::string_view key) {
    // at and item hold their step of the error path while they are in scope, so they must stay
    // named variables: a temporary would be gone before the first error.
    auto at = reader_.field(key);
    if (!list.isList()) return reader_.expected("a list of objects", list);
    for (std::size_t i = 0; i < list.size(); ++i) {
      auto item = reader_.index(i);
      readObject(list[i], parent, depth);
    }
  }

  // The name is needed to make the object, and the object is needed as the parent of its children,
  // hence three passes: find the special keys, read the object's own, then go down. A root has
  // depth 0, so depth 64 is still read and 65 refused.
  void readObject(const SceneValue& v, SceneObject* parent, int depth) {
    if (!v.isObject()) return reader_.expected("an object", v);
    if (depth > kMaxDepth) return reader_.error("objects nested more than " + std::to_string(kMaxDepth) + " deep");

    // The keys read before the others, or after them.
    const SceneValue* nameValue = nullptr;
    const SceneValue* children = nullptr;
    const SceneValue* includes = nullptr;
    for (const auto& [k, value] : v.members()) {
      if (k == "name")
        nameValue = &value;
      else if (k == "children")
        children = &value;
      else if (k == "include")
        includes = &value;
    }

    // A missing name is no error and gives "object". A bad one is reported and replaced by the
    // same word, so the rest of the object is still read for errors.
    std::string name = "object";
    if (nameValue) {
      auto at = reader_.field("name");
      readString(*nameValue, name, reader_);
      if (name.empty() || name.find_first_of("/:") != std::string::npos) {
        reader_.error("an object name must be non-empty without '/' or ':' (references use them), got \"" + name +
                      "\"");
        name = "object";
      }
    }
    SceneObject* obj = nullptr;
    // A child belongs to its parent, a root to roots_. The pointer stays good when roots_ grows,
    // as only the unique_ptrs move.
    if (parent) {
      obj = &parent->createChild(name);
    } else {
      roots_.push_back(std::make_unique<SceneObject>(name));
      obj = roots_.back().get();
    }

    // From here on errors name the object rather than the list it came from.
    FieldReader::Restart fresh(reader_);
    reader_.setObject(obj);
    for (const auto& [k, value] : v.members()) {
      if (k == "name" || k == "children" || k == "include" || k.starts_with('_')) continue;
      auto at = reader_.field(k);
      if (k == "active") {
        bool active = true;
        readBool(value, active, reader_);
        obj->setActive(active);
      } else if (k == "position") {
        Vec3 p;
        readVec3(value, p, reader_);
        obj->setLocalPosition(p);
      } else if (k == "rotation") {
        float degrees = 0;
        FieldTraits<float>::read(value, degrees, reader_);
        obj->setLocalRotation(degrees);
      } else if (k == "scale") {
        obj->setLocalScale(readScale(value));
      } else if (k == "components") {
        readComponents(value, *obj);
      } else {
        reader_.error("unknown object key (name, active, position, rotation, scale, components, children, include)");
      }
    }
    // Included objects become children too, after the ones written here.
    if (children) readObjects(*children, obj, depth + 1, "children");
    if (includes) readIncludes(*includes, obj, depth + 1);
  }

  // One number scales the three axes alike, 2 giving (2, 2, 2); a pair leaves z at 1, [2, 3]
  // giving (2, 3, 1). Anything else is reported and answers a scale of one.
  Vec3 readScale(const SceneValue& v) {
    if (isFloat(v)) {
      const float s = static_cast<float>(v.number());
      return {s, s, s};
    }
    if (v.isList() && (v.size() == 2 || v.size() == 3) &&
        std::all_of(v.begin(), v.end(), [](const SceneValue& e) { return isFloat(e); }))
      return {static_cast<float>(v[0].number()), static_cast<float>(v[1].number()),
              v.size() == 3 ? static_cast<float>(v[2].number()) : 1.0f};
    reader_.expected("a number or [x, y, z]", v);
    return Vec3::one();
  }

  void readComponents(const SceneValue& list, SceneObject& obj) {
    if (!list.isList()) return reader_.expected("a list of components", list);
    for (std::size_t i = 0; i < list.size(); ++i) {
      auto item = reader_.index(i);
      readComponent(list[i], obj);
    }
  }

  // Makes the component, sets its keys and fields, and attaches it last. Without a known type that
  // can be created it stops before anything is made, and the object simply lacks the component.
  void readComponent(const SceneValue& v, SceneObject& obj) {
    if (!v.isObject()) return reader_.expected("a component {\"type\": ..., \"fields\": {...}}", v);
    const SceneValue* typeValue = nullptr;
    const SceneValue* fields = nullptr;
    for (const auto& [k, value] : v.members()) {
      if (k == "type")
        typeValue = &value;
      else if (k == "fields")
        fields = &value;
    }
    if (!typeValue || !typeValue->isString()) return reader_.error("a component needs \"type\": its type name");
    const std::string_view typeName = typeValue->string();
    const ComponentType* type = registry_.findComponent(typeName);
    if (!type) return reader_.error("unknown component type \"" + std::string(typeName) + "\"");
    if (!type->create) return reader_.error("component type \"" + type->name + "\" is abstract");

    std::unique_ptr<Component> component = type->create();
    // The field setters take a bare void*, so the target and the fields must come from the same
    // ComponentType.
    void* target = type->target(*component);
    {
      // Field paths read "TileDesp.row" rather than "components[1].fields.row".
      FieldReader::Restart fresh(reader_);
      auto at = reader_.field(typeName);
      for (const auto& [k, value] : v.members()) {
        if (k == "type" || k == "fields" || k.starts_with('_')) continue;
        auto f = reader_.field(k);
        if (k == "enabled") {
          bool enabled = true;
          readBool(value, enabled, reader_);
          component->setEnabled(enabled);
        } else {
          reader_.error("unknown component key (type, enabled, fields)");
        }
      }
      // Without "fields" the component keeps the values it was created with.
      if (fields) {
        if (!fields->isObject()) {
          reader_.expected("an object of field values", *fields);
        } else {
          for (const auto& [key, value] : fields->members()) {
            if (key.starts_with('_')) continue;
            auto f = reader_.field(key);
            if (const FieldSet::Field* field = type->fields.find(key))
              field->set(target, value, reader_);
            else
              reader_.error("unknown field of " + type->name + " (its fields: " + type->fields.names() + ")");
          }
        }
      }
    }
    // Last, so that the component reaches its object with its fields already set.
    obj.attach(std::move(component));
  }

  void readIncludes(const SceneValue& list, SceneObject* parent, int depth) {
    auto at = reader_.field("include");
    if (!list.isList()) return reader_.expected("a list of scene paths", list);
    for (std::size_t i = 0; i < list.size(); ++i) {
      auto item = reader_.index(i);
      if (list[i].isString())
        include(std::string(list[i].string()), parent, depth);
      else
        reader_.expected("a scene path such as \"Scenes/levels/normal_01\"", list[i]);
    }
  }

  // Reads another scene in place: its objects go under parent, or to the roots when that is null.
  // depth carries on through the file, so includes cannot get round the nesting limit.
  void include(const std::string& path, SceneObject* parent, int depth) {
    if (!Resources::isValidPath(path))
      return reader_.error("bad include \"" + path + "\": a scene path is relative to the assets, without \"..\"");
    // The disk is searched only when the read-ahead has nothing; file stays empty otherwise, and
    // the lines below choose by taken.
    std::optional<SceneReadAhead::Taken> taken = takeReadAhead(resources_, path);
    std::optional<std::filesystem::path> file;
    if (!taken) {
      file = resources_.find(path, Resources::kJsonExtensions);
      if (!file) return reader_.error("bad include \"" + path + "\": no such scene file");
    }
    const std::string fileName = taken ? taken->file : file->lexically_relative(resources_.root()).generic_string();
    // The including file goes on first, so a file that includes itself is caught. When a includes
    // b and b includes a, the stack holds a and b, and the error shows a -> b -> a. Only files
    // still open are listed, so including one file twice side by side is allowed. Each way out
    // below must pop the entry again.
    includeStack_.push_back(reader_.file());
    if (std::find(includeStack_.begin(), includeStack_.end(), fileName) != includeStack_.end()) {
      std::string chain;
      for (auto& f : includeStack_) chain += f + " -> ";
      includeStack_.pop_back();
      return reader_.error("bad include \"" + path + "\": include cycle " + chain + fileName);
    }
    // A taken file already has its Parsed, so the else is reached only when reading from disk
    // fails.
    if (auto parsed = taken ? std::move(taken->parsed) : readAndParse(*file))
      readFile(std::move(*parsed), fileName, parent, depth);
    else
      reader_.error("bad include \"" + path + "\": the file cannot be read");
    includeStack_.pop_back();
  }

  const Resources& resources_;
  const ComponentRegistry& registry_;
  // One reader for the whole load, so an error in an included file refuses the including scene as
  // well.
  FieldReader reader_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<std::string> includeStack_;  // the files that include the one being read
  std::vector<SceneDocument> documents_;
};

}  // namespace

// fileName is used in the errors and in the cycle check, which compares it with names relative to
// the assets root; a text that includes its own file is caught at once only if the name has that
// form.
SceneLoader::Detached SceneLoader::parse(std::string_view text, std::string fileName, const World* context) const {
  SceneReadAhead::Parsed parsed;
  parsed.document = parseSceneDocument(text, parsed.syntax);
  return build(std::move(parsed), std::move(fileName), context);
}

SceneLoader::Detached SceneLoader::build(SceneReadAhead::Parsed parsed, std::string fileName,
                                         const World* context) const {
  Reading reading(resources_, registry_);
  reading.readFile(std::move(parsed), fileName, nullptr, 0);
  FieldReader& reader = reading.reader();
  // Roots of this load come before those of the context, so a scene's own "Canvas" wins over one
  // already in the world. Without a context an absolute reference can name only this load's roots.
  reader.bindReferences([&](std::string_view name) -> SceneObject* {
    if (SceneObject* own = reading.root(name)) return own;
    return context ? context->find(name) : nullptr;
  });
  // Handed over before the outcome is looked at, so the documents of a refused scene go to the
  // workers too.
  reading.disposeDocuments();

  Detached result;
  if (reader.failed()) {
    result.errors = reader.errors();
    Log& log = resources_.log();
    for (const SceneError& e : result.errors) log.error(e.text());
    log.error("scene " + fileName + " refused: " + std::to_string(result.errors.size()) +
              (result.errors.size() == 1 ? " error" : " errors"));
    return result;  // the half-built objects go with the reading
  }
  result.objects = std::move(reading.roots());
  return result;
}

// A file the read-ahead holds with a syntax error is not read again; build reports it.
SceneLoader::Detached SceneLoader::load(std::string_view path, const World* context) const {
  if (auto taken = takeReadAhead(resources_, path)) return build(std::move(taken->parsed), taken->file, context);
  const std::string name(path);
  const auto file = resources_.locate(path, Resources::kJsonExtensions, "scene");
  std::optional<SceneReadAhead::Parsed> parsed;
  if (file) parsed = readAndParse(*file);
  if (!parsed) {
    Detached result;
    // locate has already logged why it found nothing; this adds the error that the caller gets,
    // under the path as it was asked for.
    result.errors.push_back({name, {}, {}, file ? "the scene file cannot be read" : "no such scene file"});
    resources_.log().error(result.errors.back().text());
    return result;
  }
  return build(std::move(*parsed), file->lexically_relative(resources_.root()).generic_string(), context);
}

// The world serves as context, so references may name objects already in it. After an error there
// are no objects, and nothing is adopted; otherwise added.roots points at objects the world now
// owns.
SceneLoader::Added SceneLoader::loadInto(World& world, std::string_view path, SceneObject* parent) const {
  Detached loaded = load(path, &world);
  Added added;
  added.errors = std::move(loaded.errors);
  for (auto& obj : loaded.objects) added.roots.push_back(&world.adopt(std::move(obj), parent));
  return added;
}

// Loaded without a context, so references must resolve within the template. Null covers both a
// failed load, whose errors are logged by then, and a wrong number of roots, where included roots
// count as well.
std::unique_ptr<SceneObject> SceneLoader::loadTemplate(std::string_view path) const {
  Detached loaded = load(path);
  if (!loaded.ok()) return nullptr;
  if (loaded.objects.size() != 1) {
    resources_.log().error("template " + std::string(path) + " must hold exactly one object, it holds " +
                           std::to_string(loaded.objects.size()));
    return nullptr;
  }
  return std::move(loaded.objects.front());
}

}  // namespace eng
