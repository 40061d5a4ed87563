#pragma once
// A glorified global: the one live component of type T, found or made on first use.
//
// Instance() returns the registered instance; when none is registered it takes an existing
// component of that type in the running scene, and when there is none it creates an object
// named "_" + the type name, adds the component and keeps the object alive across loads.
// Quitting or destroying the component clears the registration. The registration is the
// current engine's (platform/engine_slot.hpp): each engine finds or makes its own.
#include <string>

#include "platform/engine.hpp"

namespace ff {

std::string demangledName(const std::type_info& type);

template <class T>
class Singleton : public Component {
 public:
  static T& Instance() {
    if (registered_) return static_cast<T&>(*registered_);
    Engine& e = Engine::current();
    if (T* found = e.findComponent<T>()) {
      registered_ = found;
      return *found;
    }
    // Appended rather than "_" + name: g++ 12 warns falsely (-Wrestrict) on that once inlined.
    std::string name = "_";
    name += demangledName(typeid(T));
    Object& o = e.create(std::move(name));
    o.keepAlive();
    T& made = o.add<T>();
    registered_ = &made;
    return made;
  }
  static bool HasInstance() { return registered_ != nullptr; }

  void onQuit() override { clear(); }
  void onDestroy() override { clear(); }

 protected:
  Singleton() {
    (void)registered_EngineSlot_;  // a member of a template is noted only where it is named
    if (!registered_) registered_ = this;
  }
  ~Singleton() override { clear(); }

 private:
  void clear() {
    if (registered_ == this) registered_ = nullptr;
  }
  // The base, not T: the registration happens while T is still being built.
  FF_PER_ENGINE(Singleton*, registered_) = nullptr;
};

}  // namespace ff
