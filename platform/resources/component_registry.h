// The names scene files use for component types, value records and
// enumerations, with the fields each declares once:
//   registry.component<TileDesp>("TileDesp").field("row", &TileDesp::row);
//   registry.record<TilesContainer>("TilesContainer").field("tiles", &TilesContainer::tiles);
//   registry.enumeration<SetType>("SetType", {{"Set_3_3", SetType::Set_3_3}});
#pragma once

#include <cassert>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/resources/field_traits.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

namespace eng {

class ComponentRegistry;

// The fields of one component or record type, in declaration order. A
// setter receives the object as a pointer to the registered type.
class FieldSet {
 public:
  using Setter = std::function<void(void* target, const SceneValue& value, FieldReader& reader)>;
  struct Field {
    std::string name;
    Setter set;
  };

  void add(std::string name, Setter set);
  const Field* find(std::string_view name) const;
  const std::vector<Field>& all() const { return fields_; }
  // "row, colum, image" for messages.
  std::string names() const;

 private:
  std::vector<Field> fields_;
};

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract bases
  std::function<void*(Component&)> target;             // the component as the registered type
  std::function<Component*(const SceneObject&)> findOn;
  FieldSet fields;
};

struct RecordType {
  std::string name;
  FieldSet fields;
};

struct EnumType {
  std::string name;
  std::vector<std::pair<std::string, long long>> values;
};

// Declares the fields of a registered type T; returned by the registry so
// that declarations read as one sentence.
template <class T>
class FieldDeclarations {
 public:
  FieldDeclarations(FieldSet& fields, const ComponentRegistry& registry) : fields_(fields), registry_(registry) {}

  // A public data member of T (or of a base of T), written in place.
  template <class M, class C>
  FieldDeclarations& field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the member must belong to the registered type or a base");
    fields_.add(std::move(name), [member](void* target, const SceneValue& value, FieldReader& reader) {
      FieldTraits<M>::read(value, static_cast<T*>(target)->*member, reader);
    });
    return *this;
  }

  // A value handed to a setter once the scene's references are bound.
  template <class V, class C>
  FieldDeclarations& property(std::string name, void (C::*setter)(V)) {
    static_assert(std::is_base_of_v<C, T>, "the setter must belong to the registered type or a base");
    using Value = std::remove_cvref_t<V>;
    fields_.add(std::move(name), [setter](void* target, const SceneValue& value, FieldReader& reader) {
      auto held = std::make_shared<Value>();  // stays put while references bind into it
      FieldTraits<Value>::read(value, *held, reader);
      T* object = static_cast<T*>(target);
      reader.deferFinish([object, setter, held] { (object->*setter)(std::move(*held)); });
    });
    return *this;
  }

  // The same through any callable taking (T&, V), for setters of several
  // values or of a part of one: property<TextAlignX>("alignX", [](UiText& t, TextAlignX x) {...}).
  template <class V, class F>
  requires std::is_invocable_v<F&, T&, V> FieldDeclarations& property(std::string name, F setter) {
    fields_.add(std::move(name), [setter](void* target, const SceneValue& value, FieldReader& reader) {
      auto held = std::make_shared<V>();
      FieldTraits<V>::read(value, *held, reader);
      T* object = static_cast<T*>(target);
      reader.deferFinish([object, setter, held] { setter(*object, std::move(*held)); });
    });
    return *this;
  }

  // Takes over the fields already declared for the registered base B.
  template <class B>
  FieldDeclarations& inherits();

 private:
  FieldSet& fields_;
  const ComponentRegistry& registry_;
};

class ComponentRegistry {
 public:
  ComponentRegistry() = default;
  ComponentRegistry(const ComponentRegistry&) = delete;
  ComponentRegistry& operator=(const ComponentRegistry&) = delete;

  // A component type made by its default constructor.
  template <class T>
  FieldDeclarations<T> component(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    return component<T>(std::move(name), [] { return std::make_unique<T>(); });
  }
  template <class T>
  FieldDeclarations<T> component(std::string name, std::function<std::unique_ptr<T>()> make) {
    ComponentType& type = addComponent<T>(std::move(name));
    type.create = [make = std::move(make)]() -> std::unique_ptr<Component> { return make(); };
    return {type.fields, *this};
  }
  // A base that files never create but name in references ("@x:Level") and
  // whose fields subclasses inherit.
  template <class T>
  FieldDeclarations<T> abstractComponent(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    return {addComponent<T>(std::move(name)).fields, *this};
  }

  template <class R>
  FieldDeclarations<R> record(std::string name) {
    assert(!records_.contains(typeid(R)) && "record registered twice");
    RecordType& type = records_[typeid(R)];
    type.name = std::move(name);
    return {type.fields, *this};
  }

  // Enumerators by name; files may also give the number of a listed one.
  template <class E>
  void enumeration(std::string name, std::initializer_list<std::pair<std::string_view, E>> values) {
    static_assert(std::is_enum_v<E>);
    assert(!enums_.contains(typeid(E)) && "enumeration registered twice");
    EnumType& type = enums_[typeid(E)];
    type.name = std::move(name);
    for (auto& [n, v] : values) type.values.emplace_back(std::string(n), static_cast<long long>(v));
  }

  const ComponentType* findComponent(std::string_view name) const;
  const ComponentType* findComponent(std::type_index type) const;
  const RecordType* findRecord(std::type_index type) const;
  const EnumType* findEnum(std::type_index type) const;
  // Registered component type names, sorted, for messages.
  std::string componentNames() const;

 private:
  template <class T>
  ComponentType& addComponent(std::string name) {
    assert(!components_.contains(name) && "component type registered twice");
    ComponentType& type = components_[name];
    type.name = std::move(name);
    type.type = typeid(T);
    type.target = [](Component& c) -> void* { return static_cast<T*>(&c); };
    type.findOn = [](const SceneObject& o) -> Component* { return o.get<T>(); };
    byType_[typeid(T)] = &type;
    return type;
  }

  std::map<std::string, ComponentType, std::less<>> components_;  // nodes stay put: byType_ points at them
  std::map<std::type_index, ComponentType*> byType_;
  std::map<std::type_index, RecordType> records_;
  std::map<std::type_index, EnumType> enums_;
};

template <class T>
template <class B>
FieldDeclarations<T>& FieldDeclarations<T>::inherits() {
  static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
  const FieldSet* base = nullptr;
  if (auto* c = registry_.findComponent(typeid(B))) base = &c->fields;
  if (auto* r = registry_.findRecord(typeid(B))) base = &r->fields;
  assert(base && "register the base before the types that inherit its fields");
  if (!base) return *this;
  for (const auto& f : base->all())
    fields_.add(f.name, [set = f.set](void* target, const SceneValue& value, FieldReader& reader) {
      set(static_cast<B*>(static_cast<T*>(target)), value, reader);
    });
  return *this;
}

}  // namespace eng
