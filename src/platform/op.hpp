#pragma once
// Named operations: what the scene wires up (buttons, templates, messages) calls by name
// with at most one argument. A component lists its operations once, in ops():
//
//   std::span<const ff::OpEntry> ops() const override {
//     static constexpr ff::OpEntry table[] = {ff::op<&Label_Message::SetLabelMessage>("SetLabelMessage")};
//     return table;
//   }
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/math.hpp"

namespace ff {

class Component;

using OpArg = std::variant<std::monostate, int, std::vector<int>, std::string, Vec2>;

enum class ArgKind { None, Int, IntArray, Text, Position };

struct OpEntry {
  std::string_view name;
  ArgKind kind;
  void (*call)(Component&, const OpArg&);
};

namespace detail {
template <class A>
constexpr ArgKind argKind() {
  using T = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<T, int>)
    return ArgKind::Int;
  else if constexpr (std::is_same_v<T, std::vector<int>>)
    return ArgKind::IntArray;
  else if constexpr (std::is_same_v<T, std::string>)
    return ArgKind::Text;
  else if constexpr (std::is_same_v<T, Vec2>)
    return ArgKind::Position;
  else
    static_assert(sizeof(T) == 0,
                  "an operation takes no argument, an int, a std::vector<int>, a std::string or a Vec2");
}

template <auto M>
struct OpThunk;
template <class C, void (C::*M)()>
struct OpThunk<M> {
  static constexpr ArgKind kind = ArgKind::None;
  static void call(Component& c, const OpArg&) { (static_cast<C&>(c).*M)(); }
};
template <class C, class A, void (C::*M)(A)>
struct OpThunk<M> {
  static constexpr ArgKind kind = argKind<A>();
  static void call(Component& c, const OpArg& a) { (static_cast<C&>(c).*M)(std::get<std::remove_cvref_t<A>>(a)); }
};
}  // namespace detail

template <auto M>
constexpr OpEntry op(std::string_view name) {
  return OpEntry{name, detail::OpThunk<M>::kind, &detail::OpThunk<M>::call};
}

constexpr ArgKind kindOf(const OpArg& a) {
  switch (a.index()) {
    case 1: return ArgKind::Int;
    case 2: return ArgKind::IntArray;
    case 3: return ArgKind::Text;
    case 4: return ArgKind::Position;
    default: return ArgKind::None;
  }
}

}  // namespace ff
