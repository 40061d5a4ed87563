/*
 * Parses short script texts with ff::parseScript and checks the actions that come back: their
 * order, kind, argument and source line. Faulty lines must throw ff::ScriptError, whose message
 * starts with the name passed as second argument and the line number. The scripts are string
 * literals, so no script file is read.
 */
#include "platform/script.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>

namespace {

TEST(ScriptTest, ParsesActionsInTimeOrder) {
  const auto s = ff::parseScript(
      "# demo\n2 screenshot a.png\n0.5 tap 360 640  # the centre\n\n1 tap-object ENEMYOB_3\n1.5 key back\n3 quit\n",
      "demo");
  ASSERT_EQ(s.size(), 5u);
  EXPECT_EQ(s[0].kind, ff::ScriptAction::Kind::Tap);
  EXPECT_EQ(s[0].point, (ff::Vec2{360, 640}));
  EXPECT_EQ(s[1].text, "ENEMYOB_3");
  EXPECT_EQ(s[2].kind, ff::ScriptAction::Kind::KeyBack);
  EXPECT_EQ(s[3].text, "a.png");
  EXPECT_EQ(s[3].line, 2);
  EXPECT_EQ(s[4].kind, ff::ScriptAction::Kind::Quit);
}

TEST(ScriptTest, KeyNamesTheGamesKeys) {
  const std::pair<const char*, ff::Key> names[] = {
      {"1", ff::Key::Digit1}, {"2", ff::Key::Digit2},    {"3", ff::Key::Digit3}, {"4", ff::Key::Digit4},
      {"5", ff::Key::Digit5}, {"space", ff::Key::Space}, {"tab", ff::Key::Tab},  {"shift+tab", ff::Key::ShiftTab},
      {"q", ff::Key::Q},      {"m", ff::Key::M}};
  std::string text;
  // The key lines share time 1, so matching s[i] with names[i] also needs equal times to keep
  // their written order.
  for (const auto& [name, key] : names) text += "1 key " + std::string(name) + "\n";
  // Back has a kind of its own instead of an ff::Key value; time 2 puts it last.
  const auto s = ff::parseScript(text + "2 key back\n", "keys");
  ASSERT_EQ(s.size(), std::size(names) + 1);
  for (std::size_t i = 0; i < std::size(names); ++i) {
    EXPECT_EQ(s[i].kind, ff::ScriptAction::Kind::Key) << names[i].first;
    EXPECT_EQ(s[i].key, names[i].second) << names[i].first;
    EXPECT_EQ(ff::keyName(s[i].key), names[i].first);
  }
  EXPECT_EQ(s.back().kind, ff::ScriptAction::Kind::KeyBack);
}

// "type" takes the rest of its line as written (inner spaces kept, the end's trimmed); erase and
// enter reach the focused text field.
TEST(ScriptTest, TypeTakesTheRestOfItsLine) {
  // One space after "type" is the separator. In the last line the second space therefore stays in
  // " x", while "# note" and the space before it are dropped.
  const auto s = ff::parseScript("1 type /srv/sync folder/é  \n2 key erase\n3 key enter\n4   type  x # note\n", "t");
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[0].kind, ff::ScriptAction::Kind::Type);
  EXPECT_EQ(s[0].text, "/srv/sync folder/é");
  EXPECT_EQ(s[1].kind, ff::ScriptAction::Kind::Erase);
  EXPECT_EQ(s[2].kind, ff::ScriptAction::Kind::Enter);
  EXPECT_EQ(s[3].text, " x");
}

TEST(ScriptTest, BadLinesNameTheirLineNumber) {
  for (const char* bad :
       {"x tap 1 2", "1 tap 1", "1 tap a b", "1 key home", "1 key 6", "1 key 0", "1 key Tab", "1 key shift+q", "1 key",
        "1 key q m", "1 jump", "1", "-1 quit", "1 quit now", "1 type", "1 type   "}) {
    // The good comment line in front makes the bad line number 2, hence the expected "s.txt:2: ".
    try {
      ff::parseScript(std::string("# ok\n") + bad + "\n", "s.txt");
      ADD_FAILURE() << bad;
    } catch (const ff::ScriptError& e) {
      // rfind with start position 0 can match only at the beginning, so this is a starts-with
      // check.
      EXPECT_EQ(std::string(e.what()).rfind("s.txt:2: ", 0), 0u) << e.what();
    }
  }
}

}  // namespace
