#pragma once
// Records as compact JSON text: members by name in declaration order, no whitespace.
//
// Writing is our own so that every number has one exact form: integers as integers, 32-bit
// floats in the shortest digits that read back as the same 32-bit float (0.7f is "0.7"),
// 64-bit floats in the shortest digits of the double; absent texts are null.
// Reading builds the record with its constructor, assigns the members it knows, skips the
// ones it does not, gives arrays the length they were stored with and takes any JSON number
// form. Text that does not fit the record throws RecordError and leaves nothing half-built.
//
// A record type R opts in with a function found by argument-dependent lookup:
//   std::span<const record::Member<R>> recordMembers(const R*);
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace record {

// A stored record that cannot be read back: bad Base64, cipher, padding, JSON or member kinds.
class RecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class R>
using MemberPtr = std::variant<std::optional<std::string> R::*, std::int32_t R::*, double R::*, float R::*, bool R::*,
                               std::vector<std::int32_t> R::*, std::vector<double> R::*, std::vector<float> R::*,
                               std::vector<bool> R::*>;

template <class R>
struct Member {
  std::string_view name;
  MemberPtr<R> ptr;
};

// Number and text forms shared by every record type.
void appendInt(std::string& out, std::int64_t v);
// The elements of an int array, comma-separated, as appendInt writes each.
void appendInts(std::string& out, std::span<const std::int32_t> v);
void appendFloat(std::string& out, float v);
void appendDouble(std::string& out, double v);
void appendBool(std::string& out, bool v);
void appendText(std::string& out, const std::optional<std::string>& v);

// One JSON value as the reader met it.
struct Scalar {
  enum Kind { Null, Bool, Int, Uint, Float, Text } kind = Null;
  bool b = false;
  std::int64_t i = 0;
  std::uint64_t u = 0;
  double f = 0;
  const std::string* s = nullptr;
};
// The conversions of the reading rules; each throws RecordError naming the member.
std::int32_t toInt32(const Scalar& v, std::string_view member);
double toDouble(const Scalar& v, std::string_view member);
float toFloat(const Scalar& v, std::string_view member);
bool toBool(const Scalar& v, std::string_view member);
std::optional<std::string> toText(const Scalar& v, std::string_view member);

// The type-independent half of the reader: walks the JSON text and reports members.
class MemberSink {
 public:
  virtual ~MemberSink() = default;
  // The index of a member by name, or -1 to skip it.
  virtual int find(std::string_view name) const = 0;
  virtual void scalar(int member, const Scalar& v) = 0;
  // An array value begins (the member's vector is emptied) or receives one element.
  virtual void beginArray(int member) = 0;
  virtual void element(int member, const Scalar& v) = 0;
  virtual std::string_view name(int member) const = 0;
};
// Throws RecordError unless text is one JSON object (nothing before or after it).
void readMembers(std::string_view text, MemberSink& sink);

// Whether text is well-formed JSON holding one object (any members).
bool isJsonObject(std::string_view text);

template <class R>
void writeJson(std::string& out, const R& r) {
  out.push_back('{');
  bool first = true;
  for (const Member<R>& m : recordMembers(static_cast<const R*>(nullptr))) {
    if (!first) out.push_back(',');
    first = false;
    out.push_back('"');
    out.append(m.name);
    out.append("\":");
    std::visit(
        [&](auto p) {
          const auto& v = r.*p;
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, std::optional<std::string>>) {
            appendText(out, v);
          } else if constexpr (std::is_same_v<V, std::int32_t>) {
            appendInt(out, v);
          } else if constexpr (std::is_same_v<V, double>) {
            appendDouble(out, v);
          } else if constexpr (std::is_same_v<V, float>) {
            appendFloat(out, v);
          } else if constexpr (std::is_same_v<V, bool>) {
            appendBool(out, v);
          } else if constexpr (std::is_same_v<typename V::value_type, std::int32_t>) {
            out.push_back('[');
            appendInts(out, v);
            out.push_back(']');
          } else {
            out.push_back('[');
            for (std::size_t i = 0; i < v.size(); ++i) {
              if (i) out.push_back(',');
              using E = typename V::value_type;
              if constexpr (std::is_same_v<E, double>)
                appendDouble(out, v[i]);
              else if constexpr (std::is_same_v<E, float>)
                appendFloat(out, v[i]);
              else
                appendBool(out, v[i]);
            }
            out.push_back(']');
          }
        },
        m.ptr);
  }
  out.push_back('}');
}

template <class R>
std::string toJson(const R& r) {
  std::string out;
  out.reserve(8192);
  writeJson(out, r);
  return out;
}

namespace detail {
template <class T>
inline constexpr bool isVector = false;
template <class E>
inline constexpr bool isVector<std::vector<E>> = true;

template <class R>
class RecordSink final : public MemberSink {
 public:
  explicit RecordSink(R& r) : r_(r), members_(recordMembers(static_cast<const R*>(nullptr))) {}
  // The writer keeps the members' order, so the search starts after the member found last.
  int find(std::string_view name) const override {
    const std::size_t n = members_.size();
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t i = (next_ + k) % n;
      if (members_[i].name == name) {
        next_ = i + 1;
        return static_cast<int>(i);
      }
    }
    return -1;
  }
  std::string_view name(int member) const override { return members_[static_cast<std::size_t>(member)].name; }
  void scalar(int member, const Scalar& v) override {
    const std::string_view n = name(member);
    std::visit(
        [&](auto p) {
          auto& target = r_.*p;
          using V = std::decay_t<decltype(target)>;
          if constexpr (std::is_same_v<V, std::optional<std::string>>)
            target = toText(v, n);
          else if constexpr (std::is_same_v<V, std::int32_t>)
            target = toInt32(v, n);
          else if constexpr (std::is_same_v<V, double>)
            target = toDouble(v, n);
          else if constexpr (std::is_same_v<V, float>)
            target = toFloat(v, n);
          else if constexpr (std::is_same_v<V, bool>)
            target = toBool(v, n);
          else if (v.kind != Scalar::Null)  // a null array keeps the constructor's
            throw RecordError("member \"" + std::string(n) + "\" is not an array");
        },
        members_[static_cast<std::size_t>(member)].ptr);
  }
  void beginArray(int member) override {
    ints_ = nullptr;
    std::visit(
        [&](auto p) {
          auto& target = r_.*p;
          using V = std::decay_t<decltype(target)>;
          if constexpr (isVector<V>) {
            target.clear();
            if constexpr (std::is_same_v<V, std::vector<std::int32_t>>) {
              ints_ = &target;
              intsOf_ = member;
            }
          } else {
            throw RecordError("member \"" + std::string(name(member)) + "\" is not an array");
          }
        },
        members_[static_cast<std::size_t>(member)].ptr);
  }
  void element(int member, const Scalar& v) override {
    if (ints_ && member == intsOf_) {  // most arrays hold ints: no lookup of the member's kind
      if (v.kind == Scalar::Uint && v.u <= 0x7fffffffu)
        ints_->push_back(static_cast<std::int32_t>(v.u));
      else
        ints_->push_back(toInt32(v, name(member)));
      return;
    }
    const std::string_view n = name(member);
    std::visit(
        [&](auto p) {
          auto& target = r_.*p;
          using V = std::decay_t<decltype(target)>;
          if constexpr (std::is_same_v<V, std::vector<std::int32_t>>)
            target.push_back(toInt32(v, n));
          else if constexpr (std::is_same_v<V, std::vector<double>>)
            target.push_back(toDouble(v, n));
          else if constexpr (std::is_same_v<V, std::vector<float>>)
            target.push_back(toFloat(v, n));
          else if constexpr (std::is_same_v<V, std::vector<bool>>)
            target.push_back(toBool(v, n));
        },
        members_[static_cast<std::size_t>(member)].ptr);
  }

 private:
  R& r_;
  std::span<const Member<R>> members_;
  mutable std::size_t next_ = 0;
  std::vector<std::int32_t>* ints_ = nullptr;  // the int array open, if one is
  int intsOf_ = -1;
};
}  // namespace detail

// Builds a record from JSON text by the reading rules above.
template <class R>
R fromJson(std::string_view text) {
  R r;
  detail::RecordSink<R> sink(r);
  readMembers(text, sink);
  return r;
}

}  // namespace record
