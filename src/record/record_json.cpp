#include "record/record_json.hpp"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "record/utf8.hpp"

namespace record {

void appendInt(std::string& out, std::int64_t v) {
  // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
  // room.
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void appendInts(std::string& out, std::span<const std::int32_t> v) {
  // One resize for the whole array: a record holds thousands of these.
  constexpr std::size_t kWidest = 12;  // "-2147483648,"
  const std::size_t at = out.size();
  // Makes room for the widest case, writes in place and cuts off the rest at the end: for 1 and
  // -20 it adds 24 bytes, fills 5 with "1,-20" and drops 19.
  out.resize(at + v.size() * kWidest);
  char* p = out.data() + at;
  char* const end = out.data() + out.size();
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i) *p++ = ',';
    p = std::to_chars(p, end, v[i]).ptr;
  }
  out.resize(static_cast<std::size_t>(p - out.data()));
}

// JSON has no NaN or infinity. A NaN is kept as null (read back as NaN); an infinite amount
// is kept as the largest finite one, so the record always reads back.
template <class F>
static void appendReal(std::string& out, F v) {
  if (std::isnan(v)) {
    out.append("null");
    return;
  }
  if (std::isinf(v)) v = std::copysign(std::numeric_limits<F>::max(), v);
  if (v == 0 && std::signbit(v)) {
    out.append("-0.0");  // "-0" would read back as the integer 0 and lose its sign
    return;
  }
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void appendFloat(std::string& out, float v) { appendReal(out, v); }
void appendDouble(std::string& out, double v) { appendReal(out, v); }
void appendBool(std::string& out, bool v) { out.append(v ? "true" : "false"); }

void appendText(std::string& out, const std::optional<std::string>& v) {
  if (!v) {
    out.append("null");
    return;
  }
  static constexpr char hex[] = "0123456789abcdef";
  // Ill-formed bytes in a text would make the whole record unreadable: store them replaced.
  const std::string fixed = isValidUtf8(*v) ? std::string() : decodeUtf8Lossy(*v);
  // An empty `fixed` means the text was well-formed and is used as it is.
  const std::string& s = fixed.empty() ? *v : fixed;
  out.push_back('"');
  for (const char ch : s) {
    // Bytes from 0x80 up would be negative in a signed char and pass the test below for control
    // characters; as unsigned they are copied unchanged, which keeps UTF-8 sequences whole.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out.append("\\\""); break;
      case '\\': out.append("\\\\"); break;
      case '\b': out.append("\\b"); break;
      case '\f': out.append("\\f"); break;
      case '\n': out.append("\\n"); break;
      case '\r': out.append("\\r"); break;
      case '\t': out.append("\\t"); break;
      default:
        if (c < 0x20) {
          out.append("\\u00");
          out.push_back(hex[c >> 4]);
          out.push_back(hex[c & 15]);
        } else {
          out.push_back(ch);
        }
    }
  }
  out.push_back('"');
}

namespace {
[[noreturn]] void wrongKind(std::string_view member, const char* what) {
  throw RecordError("member \"" + std::string(member) + "\" is not " + what);
}
}  // namespace

std::int32_t toInt32(const Scalar& v, std::string_view member) {
  constexpr auto lo = std::numeric_limits<std::int32_t>::min();
  constexpr auto hi = std::numeric_limits<std::int32_t>::max();
  switch (v.kind) {
    case Scalar::Int:
      if (v.i >= lo && v.i <= hi) return static_cast<std::int32_t>(v.i);
      break;
    case Scalar::Uint:
      // The parser reports integers without a minus sign as unsigned, so a plain 5 arrives here;
      // 2147483648 is one too many and is refused.
      if (v.u <= static_cast<std::uint64_t>(hi)) return static_cast<std::int32_t>(v.u);
      break;
    case Scalar::Float:
      // 3.0 and 3e0 are the integer 3; 3.5 is no integer at all.
      if (std::isfinite(v.f) && std::trunc(v.f) == v.f && v.f >= lo && v.f <= hi) return static_cast<std::int32_t>(v.f);
      break;
    default: break;
  }
  wrongKind(member, "a 32-bit integer");
}

double toDouble(const Scalar& v, std::string_view member) {
  switch (v.kind) {
    case Scalar::Int: return static_cast<double>(v.i);
    case Scalar::Uint: return static_cast<double>(v.u);
    case Scalar::Float: return v.f;
    // The counterpart of appendReal, which writes NaN as null.
    case Scalar::Null: return std::numeric_limits<double>::quiet_NaN();
    default: wrongKind(member, "a number");
  }
}

float toFloat(const Scalar& v, std::string_view member) {
  const double d = toDouble(v, member);
  // Beyond the float range a cast is undefined; round as the hardware does instead.
  constexpr double kOverflow = 0x1.ffffffp+127;  // halfway between FLT_MAX and 2^128
  constexpr float inf = std::numeric_limits<float>::infinity();
  if (std::fabs(d) >= kOverflow) return d > 0 ? inf : -inf;
  // Needed for FLT_MAX itself: its shortest text, 3.4028235e+38, reads as a double slightly above
  // it and must come back as FLT_MAX. A NaN fails both comparisons and goes through the cast.
  if (std::fabs(d) > FLT_MAX) return d > 0 ? FLT_MAX : -FLT_MAX;
  return static_cast<float>(d);
}

bool toBool(const Scalar& v, std::string_view member) {
  if (v.kind != Scalar::Bool) wrongKind(member, "true or false");
  return v.b;
}

std::optional<std::string> toText(const Scalar& v, std::string_view member) {
  if (v.kind == Scalar::Null) return std::nullopt;
  if (v.kind != Scalar::Text) wrongKind(member, "a text");
  return *v.s;
}

namespace {
using json = nlohmann::json;

// Streams the JSON text straight into the record, without building a document.
class Reader final : public nlohmann::json_sax<json> {
 public:
  explicit Reader(MemberSink& sink) : sink_(sink) {}

  bool null() override { return value(Scalar{}); }
  bool boolean(bool b) override {
    Scalar v;
    v.kind = Scalar::Bool;
    v.b = b;
    return value(v);
  }
  bool number_integer(number_integer_t i) override {
    Scalar v;
    v.kind = Scalar::Int;
    v.i = i;
    return value(v);
  }
  bool number_unsigned(number_unsigned_t u) override {
    Scalar v;
    v.kind = Scalar::Uint;
    v.u = u;
    return value(v);
  }
  bool number_float(number_float_t f, const string_t&) override {
    Scalar v;
    v.kind = Scalar::Float;
    v.f = f;
    return value(v);
  }
  bool string(string_t& s) override {
    Scalar v;
    v.kind = Scalar::Text;
    // Only borrowed for this call; a sink that keeps the text must copy it, as toText does.
    v.s = &s;
    return value(v);
  }
  bool binary(binary_t&) override { return value(Scalar{}); }
  bool start_object(std::size_t) override {
    // Depth 1 is inside the record's own braces, depth 2 inside a member's value. An object is
    // refused as the value of a known member or as an element of its array; under an unknown
    // member it is only counted, so that its contents can be skipped.
    if (depth_ == 1 && member_ >= 0) wrongKind(sink_.name(member_), "a plain value or array");
    if (depth_ == 2 && array_ >= 0) wrongKind(sink_.name(array_), "an array of plain values");
    ++depth_;
    return true;
  }
  bool key(string_t& k) override {
    // Names deeper down belong to skipped values and must not replace the current member. In
    // {"x":{"a":1}} with x unknown, "a" is met at depth 2 and never looked up.
    if (depth_ == 1) member_ = sink_.find(k);
    return true;
  }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override {
    if (depth_ == 0) throw RecordError("the text is not a JSON object");
    if (depth_ == 1 && member_ >= 0) {
      // Reported before any element, so that an empty array still empties the member.
      sink_.beginArray(member_);
      array_ = member_;
    }
    if (depth_ == 2 && array_ >= 0) wrongKind(sink_.name(array_), "an array of plain values");
    ++depth_;
    return true;
  }
  bool end_array() override {
    // Without the reset, the elements of a later unknown array, also at depth 2, would be added to
    // this member.
    if (--depth_ == 1) array_ = -1;
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
    // Throwing instead of returning false means readMembers need not check the parser's result.
    throw RecordError("the text is not valid JSON (at byte " + std::to_string(position) + ")");
  }

 private:
  bool value(const Scalar& v) {
    if (depth_ == 0) throw RecordError("the text is not a JSON object");
    if (depth_ == 1 && member_ >= 0)
      sink_.scalar(member_, v);
    else if (depth_ == 2 && array_ >= 0)
      sink_.element(array_, v);
    return true;
  }

  MemberSink& sink_;
  int depth_ = 0;
  int member_ = -1;  // the known member whose value comes next (depth 1)
  int array_ = -1;   // the known member whose array is open (depth 2)
};

// Knows no member, so Reader skips every value and only the form of the text is tested.
class NoMembers final : public MemberSink {
 public:
  int find(std::string_view) const override { return -1; }
  void scalar(int, const Scalar&) override {}
  void beginArray(int) override {}
  void element(int, const Scalar&) override {}
  std::string_view name(int) const override { return {}; }
};
}  // namespace

// The records the game writes, read without the general parser: one object of plain values and
// arrays of them, ASCII texts without escapes, numbers in JSON's own grammar. Anything else (and
// every fault) is left to the general parser, which reads the text again from its start: the
// values this one handed on are handed again in the same order, and each array is emptied again
// before its elements, so what the record ends with is what that parser alone gives it.
class PlainReader {
 public:
  PlainReader(std::string_view text, MemberSink& sink)
      : p_(text.data()), end_(text.data() + text.size()), sink_(sink) {}

  // False: the text holds something this reader leaves to the general parser.
  bool read() {
    space();
    if (!take('{')) return false;
    space();
    if (take('}')) return end();
    for (;;) {
      std::string_view name;
      if (!text(name)) return false;
      space();
      if (!take(':')) return false;
      space();
      const int member = sink_.find(name);
      if (p_ < end_ && *p_ == '[') {
        ++p_;
        if (member >= 0) sink_.beginArray(member);
        space();
        if (!take(']')) {
          for (;;) {
            Scalar v;
            if (!value(v)) return false;
            if (member >= 0) sink_.element(member, v);
            space();
            if (take(']')) break;
            if (!take(',')) return false;
            space();
          }
        }
      } else {
        Scalar v;
        if (!value(v)) return false;
        if (member >= 0) sink_.scalar(member, v);
      }
      space();
      if (take('}')) return end();
      if (!take(',')) return false;
      space();
    }
  }

 private:
  bool end() {
    space();
    return p_ == end_;
  }
  [[gnu::always_inline]] void space() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\t' || *p_ == '\r')) ++p_;
  }
  [[gnu::always_inline]] bool take(char c) {
    if (p_ == end_ || *p_ != c) return false;
    ++p_;
    return true;
  }
  bool word(std::string_view w) {
    if (static_cast<std::size_t>(end_ - p_) < w.size() || std::string_view(p_, w.size()) != w) return false;
    p_ += w.size();
    return true;
  }
  // A text of printable ASCII without escapes.
  bool text(std::string_view& out) {
    if (!take('"')) return false;
    const char* from = p_;
    while (p_ < end_ && *p_ != '"') {
      const auto c = static_cast<unsigned char>(*p_);
      if (c < 0x20 || c >= 0x7f || c == '\\') return false;
      ++p_;
    }
    if (p_ == end_) return false;
    out = std::string_view(from, static_cast<std::size_t>(p_ - from));
    ++p_;
    return true;
  }
  static bool digit(char c) { return c >= '0' && c <= '9'; }
  [[gnu::always_inline]] bool value(Scalar& v) {
    if (p_ == end_) return false;
    switch (*p_) {
      case '"': {
        std::string_view t;
        if (!text(t)) return false;
        text_.assign(t);
        v.kind = Scalar::Text;
        v.s = &text_;
        return true;
      }
      case 't':
        v.kind = Scalar::Bool;
        v.b = true;
        return word("true");
      case 'f':
        v.kind = Scalar::Bool;
        v.b = false;
        return word("false");
      case 'n': v.kind = Scalar::Null; return word("null");
      default: return number(v);
    }
  }
  // JSON's number grammar; an integer that fits 64 bits is one, as the general parser reads it.
  [[gnu::always_inline]] bool number(Scalar& v) {
    const char* from = p_;
    const bool negative = take('-');
    if (p_ == end_ || !digit(*p_)) return false;
    // Up to 18 digits add up without overflow; longer integers go through from_chars.
    std::uint64_t whole = 0;
    const char* digits = p_;
    if (*p_ == '0')
      ++p_;
    else
      while (p_ < end_ && digit(*p_)) whole = whole * 10 + static_cast<std::uint64_t>(*p_++ - '0');
    const bool small = p_ - digits <= 18;
    bool real = false;
    if (p_ < end_ && *p_ == '.') {
      real = true;
      ++p_;
      if (p_ == end_ || !digit(*p_)) return false;
      while (p_ < end_ && digit(*p_)) ++p_;
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      real = true;
      ++p_;
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !digit(*p_)) return false;
      while (p_ < end_ && digit(*p_)) ++p_;
    }
    if (p_ < end_ &&
        !(*p_ == ',' || *p_ == ']' || *p_ == '}' || *p_ == ' ' || *p_ == '\n' || *p_ == '\t' || *p_ == '\r'))
      return false;
    if (real) {
      v.kind = Scalar::Float;
      const auto r = std::from_chars(from, p_, v.f);
      return r.ec == std::errc() && r.ptr == p_ && std::isfinite(v.f) && (v.f != 0 || allZero(from, p_));
    }
    if (small) {
      if (negative) {
        v.kind = Scalar::Int;
        v.i = -static_cast<std::int64_t>(whole);
      } else {
        v.kind = Scalar::Uint;
        v.u = whole;
      }
      return true;
    }
    if (negative) {
      v.kind = Scalar::Int;
      const auto r = std::from_chars(from, p_, v.i);
      return r.ec == std::errc() && r.ptr == p_;
    }
    v.kind = Scalar::Uint;
    const auto r = std::from_chars(from, p_, v.u);
    return r.ec == std::errc() && r.ptr == p_;
  }
  // Whether a number's digits before its exponent are all zeros: a zero read from them is exact,
  // one from "1e-400" an underflow the general parser rounds its own way.
  static bool allZero(const char* from, const char* to) {
    for (; from < to && *from != 'e' && *from != 'E'; ++from)
      if (digit(*from) && *from != '0') return false;
    return true;
  }

  const char* p_;
  const char* end_;
  MemberSink& sink_;
  std::string text_;
};

void readMembers(std::string_view text, MemberSink& sink) {
  if (PlainReader(text, sink).read()) return;
  Reader reader(sink);
  json::sax_parse(text.begin(), text.end(), &reader, json::input_format_t::json, true, false);
}

bool isJsonObject(std::string_view text) {
  try {
    NoMembers none;
    readMembers(text, none);
    return true;
  } catch (const RecordError&) {
    return false;
  }
}

}  // namespace record
