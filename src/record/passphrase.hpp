#pragma once
// The passphrase of the record cipher: a setting, never written to any log.
#include <span>
#include <stdexcept>
#include <string>

#include "record/pref_vault.hpp"

namespace record {

inline constexpr const char* kDefaultPassphrase = "BRONZEWICK";
inline constexpr const char* kPassphraseVariable = "FIVEFOLD_PASSPHRASE";
inline constexpr const char* kOtherPassphraseLine =
    "the saved game is enciphered with another passphrase; start with the one it was saved with, or move the profile "
    "aside";

// $FIVEFOLD_PASSPHRASE when set and not empty, else the default. Records stored under one
// passphrase read back only under the same one.
std::string configuredPassphrase();

// Whether the copies of a record were enciphered under another passphrase than the one in use:
// none reads, and at least one is whole (its checksum matches: the bytes are as the game wrote
// them, and the game's own record always reads under its own key) while every whole one fails.
// A copy that fails its checksum, or has none, says nothing either way.
bool EncipheredWithAnotherPassphrase(std::span<const FoundCopy> copies);

// A start that found the saved game whole under another passphrase: it stops, writing nothing.
class PassphraseMismatch : public std::runtime_error {
 public:
  PassphraseMismatch() : std::runtime_error(kOtherPassphraseLine) {}
};

}  // namespace record
