#pragma once
// Whole characters of text in UTF-8, for what the game takes from outside (a typed field, a name
// read from a shared folder).
#include <cstddef>

namespace ff {

// The length of the UTF-8 character that starts at p (at most `left` bytes), 0 when it is not a
// whole character of text: a control character (C0, DEL or C1), a stray continuation byte, a
// cut-short or overlong form, a surrogate or a value past U+10FFFF.
inline std::size_t TextCharLength(const unsigned char* p, std::size_t left) {
  if (left == 0) return 0;
  const unsigned c = p[0];
  if (c < 0x20 || c == 0x7f) return 0;
  if (c < 0x80) return 1;
  std::size_t more = 0;
  unsigned cp = c;
  if ((c & 0xe0) == 0xc0)
    more = 1, cp = c & 0x1f;
  else if ((c & 0xf0) == 0xe0)
    more = 2, cp = c & 0x0f;
  else if ((c & 0xf8) == 0xf0)
    more = 3, cp = c & 0x07;
  else
    return 0;
  if (left <= more) return 0;
  for (std::size_t i = 1; i <= more; ++i) {
    if ((p[i] & 0xc0) != 0x80) return 0;
    cp = (cp << 6) | (p[i] & 0x3f);
  }
  static constexpr unsigned kLeast[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[more] || (cp >= 0xd800 && cp <= 0xdfff) || cp > 0x10ffff || (cp >= 0x80 && cp < 0xa0)) return 0;
  return more + 1;
}

}  // namespace ff
