// A base for components that exist once per process: the first one to wake
// up is the instance and survives scene changes, later copies remove
// themselves, and the instance is found or created on demand.
//
//   class ABTestUtils : public SingletonComponent<ABTestUtils> { ... };
//   ABTestUtils* ab = ABTestUtils::Instance(world);
//
// Finding or creating needs the world to look in; the game runs one world,
// so every caller passes that one.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

#include "infra/type_name.h"
#include "platform/base/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace glyph {

template <class T>
class SingletonComponent : public eng::ComponentOf<T> {
 public:
  // Set on the component in the scene; turns the trace lines on.
  bool PrintTrace = false;

  static bool IsAwakened() { return isAwakened_; }
  static bool IsStarted() { return isStarted_; }
  // Once the instance is destroyed no new one is made in this process, so
  // Instance answers null during shutdown.
  static bool IsDestroyed() { return isDestroyed_; }

  // The instance; else the first live T in the world; else a new T on a new
  // object "__<T> (Singleton)". Null once the instance was destroyed.
  static T* Instance(eng::World& world) {
    if (T* existing = instance_.get()) return existing;
    if (isDestroyed_) return nullptr;
    T* found = nullptr;
    world.forEachObject([&](eng::SceneObject& obj) {
      if (!found && obj.activeInTree()) found = obj.get<T>();
    });
    if (!found) found = &world.create("__" + typeNameOf<T>() + " (Singleton)").template add<T>();
    instance_ = found->template weakAs<T>();
    return found;
  }
  // The instance if there is one, without looking or creating.
  static T* Instance() { return instance_.get(); }

 protected:
  SingletonComponent() = default;
  SingletonComponent(const SingletonComponent&) = default;

  virtual void SingletonAwakened() {}
  virtual void SingletonStarted() {}
  virtual void SingletonDestroyed() {}
  // A second copy was found in its awake step; by default it removes itself.
  virtual void NotifyInstanceRepeated() {
    if (T* mine = this->object().template get<T>()) mine->destroy();
  }

  void awake() override {
    T* mine = this->object().template get<T>();
    if (!instance_.get() && !isDestroyed_) {
      instance_ = mine->template weakAs<T>();
      keepAcrossScenes(this->object());
    } else if (instance_.get() != mine) {
      PrintWarn("another " + typeNameOf<T>() + " on " + this->object().path() + ", removing it");
      NotifyInstanceRepeated();
      return;
    }
    if (isAwakened_) return;
    PrintLog("awake " + typeNameOf<T>() + " on " + this->object().path());
    SingletonAwakened();
    isAwakened_ = true;
  }

  void start() override {
    if (isStarted_) return;
    PrintLog("start " + typeNameOf<T>() + " on " + this->object().path());
    SingletonStarted();
    isStarted_ = true;
  }

  void onDestroy() override {
    if (!instance_.sameTarget(static_cast<T*>(this))) return;
    isDestroyed_ = true;
    PrintLog("destroy " + typeNameOf<T>() + " on " + this->object().path());
    SingletonDestroyed();
  }

  // One ordinary log line "<b>[frame][TYPE] message </b>", only with
  // PrintTrace set; the three differ only in intent at the call site.
  void PrintLog(std::string_view message) const { trace(message); }
  void PrintWarn(std::string_view message) const { trace(message); }
  void PrintError(std::string_view message) const { trace(message); }

 private:
  void trace(std::string_view message) const {
    if (!PrintTrace) return;
    eng::World* w = this->world();
    if (!w) return;
    std::string type = typeNameOf<T>();
    for (char& c : type) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    w->services().template get<eng::Log>().info("<b>[" + std::to_string(w->frameCount()) + "][" + type + "] " +
                                                std::string(message) + " </b>");
  }

  // Only a root object can be kept across scenes; a nested instance lives
  // as long as the scene around it.
  static void keepAcrossScenes(eng::SceneObject& obj) {
    if (!obj.parent() && obj.world()) obj.world()->keepAcrossScenes(obj);
  }

  // The one instance per T and its progress through the life cycle, for the
  // whole process.
  inline static eng::Weak<T> instance_;
  inline static bool isAwakened_ = false;
  inline static bool isStarted_ = false;
  inline static bool isDestroyed_ = false;
};

}  // namespace glyph
