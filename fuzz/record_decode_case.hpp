#pragma once
// One case for the stored-record decoder, shared by the fuzz target and its regression test.
//
// The first byte picks how the rest is read: even, as a stored value handed straight to the
// decoder (Base64, cipher and padding checks); odd, as JSON text that is enciphered
// first, so that the member reader sees it. Whatever decodes must write back and read again
// to the same record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "record/game_data.hpp"
#include "record/pref_vault.hpp"

namespace fuzzcase {

enum class Outcome { Rejected, Decoded, RoundTripBroken };

inline Outcome decodeCase(const std::uint8_t* data, std::size_t size) {
  static const record::Digest16 key = record::md5("BRONZEWICK");
  if (size == 0) return Outcome::Rejected;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  GameData g;
  try {
    const std::string stored = (data[0] & 1) ? PrefVaultPro2::Encode(key, rest) : std::string(rest);
    g = record::fromJson<GameData>(PrefVaultPro2::Decode(key, stored));
  } catch (const record::RecordError&) {
    return Outcome::Rejected;
  }
  // Compared as text: a NaN member is equal to itself there.
  const std::string json = record::toJson(g);
  try {
    const GameData again = record::fromJson<GameData>(PrefVaultPro2::Decode(key, PrefVaultPro2::Encode(key, json)));
    if (record::toJson(again) != json) return Outcome::RoundTripBroken;
  } catch (const record::RecordError&) {
    return Outcome::RoundTripBroken;
  }
  return Outcome::Decoded;
}

}  // namespace fuzzcase
