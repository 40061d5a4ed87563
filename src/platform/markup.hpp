#pragma once
// Label colour markup: "[rrggbb]" starts a colour, "[-]" returns to the one before it
// (nesting allowed), and "\n" breaks the line. Anything else in brackets is plain text.
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.hpp"

namespace ff {

struct TextRun {
  std::string text;
  Color color;
  bool lineBreak = false;  // this run starts a new line
  int depth = 0;           // how many colour tags are open around it (0: the base colour)
};

// Splits a marked-up text into runs of one colour; base is the colour outside any markup.
// Both a real line feed and the two characters '\' 'n' break the line.
std::vector<TextRun> parseMarkup(std::string_view text, Color base);
// The text without its markup.
std::string stripMarkup(std::string_view text);

}  // namespace ff
