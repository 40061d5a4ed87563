#pragma once
// UTF-8 decoding with replacement, as text from outside (digests, deciphered bytes) is read.
#include <string>
#include <string_view>

namespace record {

bool isValidUtf8(std::string_view bytes);
// The bytes as well-formed UTF-8: each maximal ill-formed subpart (the longest start of a
// valid sequence that cannot be completed, or one stray byte) becomes one U+FFFD. This is
// the common practice of decoders, and stored entries are found only under keys built
// the same way, so it must never change.
std::string decodeUtf8Lossy(std::string_view bytes);

}  // namespace record
