/*
 * Picks the record cipher's passphrase afresh from the process environment at each call, caching
 * nothing.
 */
#include "record/passphrase.hpp"

#include <cstdlib>

namespace record {

std::string configuredPassphrase() {
  const char* v = std::getenv(kPassphraseVariable);
  return v && *v ? std::string(v) : std::string(kDefaultPassphrase);
}

}  // namespace record
