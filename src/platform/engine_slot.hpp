#pragma once
// State of the game's that belongs to one engine but is reached as a static member: the managers'
// and controllers' `instance`, the singletons' registrations, the battle's state.
//
//   class Game_Script : public ff::Component {
//    public:
//     FF_PER_ENGINE(Game_Script*, instance) = nullptr;
//
// declares `static inline thread_local Game_Script* instance = nullptr;` and gives it a slot in
// every engine. While an engine is current on a thread, the member's cell on that thread is that
// engine's value; when another engine becomes current there (Engine::CurrentScope, a new engine,
// the end of one), the values go back into the engine they belong to and the other engine's come
// in. So two engines on two threads, or one run inside another, never see each other's managers,
// and `X::instance` stays a plain variable: reading it costs what reading a global did, and
// `auto* g = X::instance`, `&X::instance` and templates work as before. With no engine current a
// thread's cells hold the members' initial values.
//
// The value must be trivially copyable and at most 8 bytes (a pointer, an int). Slots are noted
// as the program starts; a class template's member is noted only when code that is instantiated
// names its slot (Singleton's constructor does). A switch of engines copies every slot, so the
// few hundred there may be cost nothing per frame: only CurrentScope, an engine's start and end,
// and a frame of an engine that was not current switch.
#include <cstddef>
#include <type_traits>

namespace ff {

inline constexpr std::size_t kMaxEngineSlots = 256;

class EngineSlot {
 public:
  using Cell = void* (*)();  // the calling thread's cell of the member
  EngineSlot(Cell cell, std::size_t size);
  std::size_t index() const { return index_; }

 private:
  std::size_t index_;
};

}  // namespace ff

#define FF_PER_ENGINE(Type, name)                                                                         \
  static_assert(std::is_trivially_copyable_v<Type> && sizeof(Type) <= 8, "an engine slot holds 8 bytes"); \
  static void* name##EngineCell_() { return &name; }                                                      \
  static inline const ::ff::EngineSlot name##EngineSlot_{&name##EngineCell_, sizeof(Type)};               \
  static inline thread_local Type name
