#pragma once
// The passphrase of the record cipher: a setting, never written to any log.
#include <string>

namespace record {

inline constexpr const char* kDefaultPassphrase = "BRONZEWICK";
inline constexpr const char* kPassphraseVariable = "FIVEFOLD_PASSPHRASE";

// $FIVEFOLD_PASSPHRASE when set and not empty, else the default. Records stored under one
// passphrase read back only under the same one.
std::string configuredPassphrase();

}  // namespace record
