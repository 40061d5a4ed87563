/*
 * Turns script text into a list of actions ordered by time. Each line loses its comment, is split
 * into words and is checked against the form its action takes. The first bad line throws, so a
 * caller gets the whole script or nothing. Loading from disk puts a size-limited read in front of
 * the same parser and reports its file errors as script errors.
 */
#include "platform/script.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/files.hpp"

namespace ff {

namespace {
// A decimal number of at most a billion either way: no NaN, no infinity (times are compared
// and sorted, coordinates become floats).
bool toDouble(const std::string& s, double& out) {
  const char* b = s.data();
  const char* e = b + s.size();
  // from_chars skips no leading blanks and takes no plus sign, and it stops at the first character
  // that does not fit. Requiring the stop to be at the end refuses "1.5s", where it halts at the
  // s.
  auto r = std::from_chars(b, e, out);
  return r.ec == std::errc{} && r.ptr == e && std::isfinite(out) && std::fabs(out) <= 1e9;
}
}  // namespace

std::vector<ScriptAction> parseScript(const std::string& text, const std::string& source) {
  std::vector<ScriptAction> out;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // The cut comes before the split, so a '#' ends typed text and file names too. The line is
    // already counted, which keeps the numbers in errors right after blank and comment lines.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string x; words >> x;) w.push_back(x);
    if (w.empty()) continue;
    auto bad = [&](const std::string& why) -> ScriptError {
      return ScriptError(source + ":" + std::to_string(number) + ": " + why);
    };
    ScriptAction a{};
    a.line = number;
    if (!toDouble(w[0], a.at) || a.at < 0) throw bad("expected a time in seconds, got \"" + w[0] + "\"");
    if (w.size() < 2) throw bad("expected an action after the time");
    const std::string& act = w[1];
    const std::size_t args = w.size() - 2;
    if (act == "tap") {
      double x = 0, y = 0;
      if (args != 2 || !toDouble(w[2], x) || !toDouble(w[3], y)) throw bad("tap takes two numbers: tap X Y");
      a.kind = ScriptAction::Kind::Tap;
      a.point = {static_cast<float>(x), static_cast<float>(y)};
    } else if (act == "tap-object") {
      if (args != 1) throw bad("tap-object takes one object name or path");
      a.kind = ScriptAction::Kind::TapObject;
      a.text = w[2];
    } else if (act == "key") {
      // With a wrong number of words this stays empty and every branch below falls through to the
      // error. back, erase and enter have kinds of their own and are tested before the looked-up
      // key.
      const std::optional<Key> key = args == 1 ? keyNamed(w[2]) : std::nullopt;
      if (args == 1 && w[2] == "back") {
        a.kind = ScriptAction::Kind::KeyBack;
      } else if (args == 1 && (w[2] == "erase" || w[2] == "enter")) {
        a.kind = w[2] == "erase" ? ScriptAction::Kind::Erase : ScriptAction::Kind::Enter;
      } else if (key) {
        a.kind = ScriptAction::Kind::Key;
        a.key = *key;
      } else {
        throw bad("key takes one of back, erase, enter, 1, 2, 3, 4, 5, space, tab, shift+tab, q, m");
      }
    } else if (act == "type") {
      // The text as written, spaces and all, after the one space that follows the action.
      const std::size_t from = line.find(act, line.find(w[0]) + w[0].size()) + act.size();
      // from is the index just past the action word. In "2 type  hi" it is 6, so the text starts
      // at 7 and keeps the second blank: " hi".
      std::string typed = from < line.size() ? line.substr(from + 1) : std::string();
      while (!typed.empty() && (typed.back() == ' ' || typed.back() == '\r' || typed.back() == '\t')) typed.pop_back();
      if (typed.empty()) throw bad("type takes the text to type");
      a.kind = ScriptAction::Kind::Type;
      a.text = std::move(typed);
    } else if (act == "screenshot") {
      if (args != 1) throw bad("screenshot takes one file name");
      a.kind = ScriptAction::Kind::Screenshot;
      a.text = w[2];
    } else if (act == "quit") {
      if (args != 0) throw bad("quit takes no arguments");
      a.kind = ScriptAction::Kind::Quit;
    } else {
      throw bad("unknown action \"" + act + "\" (tap, tap-object, key, type, screenshot, quit)");
    }
    out.push_back(std::move(a));
  }
  // Stable, so actions with equal times keep the order they were written in.
  std::stable_sort(out.begin(), out.end(), [](const ScriptAction& x, const ScriptAction& y) { return x.at < y.at; });
  return out;
}

std::vector<ScriptAction> loadScript(const std::filesystem::path& file) {
  std::string text;
  try {
    text = readRegularFile(file, kMaxScriptBytes);
  } catch (const FileError& e) {
    throw ScriptError("cannot read the script " + std::string(e.what()));
  }
  return parseScript(text, file.string());
}

}  // namespace ff
