#pragma once
// Scripted play: one action per line, "<seconds> <action> [args]", seconds of real time since start.
//   tap X Y            a tap at reference UI coordinates
//   tap-object PATH    a tap at the centre of the collider of the object with that name or path
//   key NAME           a key: back (the device's back key), 1..5, space, tab, shift+tab, q, m;
//                      erase and enter reach the text field that has the focus
//   type TEXT          types the rest of the line (after one space) into the focused text field
//   screenshot FILE    the current frame to a PNG
//   quit
// '#' starts a comment. A bad line is an error naming its line number.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/keys.hpp"
#include "platform/math.hpp"

namespace ff {

struct ScriptAction {
  enum class Kind { Tap, TapObject, KeyBack, Key, Erase, Enter, Type, Screenshot, Quit } kind;
  double at = 0;
  Vec2 point;
  std::string text;  // object path, screenshot file or typed text
  ff::Key key{};     // for Kind::Key
  int line = 0;
};

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A script file larger than this is refused rather than read.
inline constexpr std::size_t kMaxScriptBytes = 1u << 20;

// Parses a script text; source names the file in error messages.
std::vector<ScriptAction> parseScript(const std::string& text, const std::string& source);
std::vector<ScriptAction> loadScript(const std::filesystem::path& file);

}  // namespace ff
