/*
 * Picks the cipher passphrase from the environment and judges, by trial decoding of copies whose
 * checksum matches, whether a saved game belongs to another one.
 */
#include "record/passphrase.hpp"

#include <cstdlib>

#include "record/game_data.hpp"

namespace record {

std::string configuredPassphrase() {
  const char* v = std::getenv(kPassphraseVariable);
  return v && *v ? std::string(v) : std::string(kDefaultPassphrase);
}

bool EncipheredWithAnotherPassphrase(std::span<const FoundCopy> copies) {
  int foreign = 0;
  for (const FoundCopy& c : copies) {
    if (!c.copy.present || !c.copy.checksum || !c.copy.verifies()) continue;
    try {
      base64Decode(c.copy.value);
    } catch (const RecordError&) {
      return false;  // whole, yet not what any key makes
    }
    try {
      (void)PrefVaultPro2::GetClass_String<GameData>("gameData", c.copy.value);
      // One copy that reads settles it: the key in use fits, whatever the others do.
      return false;
    } catch (const RecordError&) {
      ++foreign;
    }
  }
  return foreign > 0;
}

}  // namespace record
