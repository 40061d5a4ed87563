// The layers of the stored form, apart from the store (the fuzz target links only these).
#include <stdexcept>

#include "record/pref_vault.hpp"
#include "record/utf8.hpp"

namespace record {

std::string storageKey(std::string_view logicalKey) {
  const Digest16 d = md5(logicalKey);
  return decodeUtf8Lossy(std::string_view(reinterpret_cast<const char*>(d.data()), d.size()));
}

}  // namespace record

namespace {
const record::Digest16& key() {
  if (!PrefVaultPro2::secret) throw std::logic_error("the record cipher has no key yet (PrefVaultPro2::Init has not run)");
  return *PrefVaultPro2::secret;
}
}  // namespace

std::string PrefVaultPro2::Encode(std::string_view json) {
  return record::base64Encode(record::tdesEncrypt(key(), json));
}

std::string PrefVaultPro2::Decode(std::string_view stored) {
  const record::Digest16& k = key();
  std::string plain = record::tdesDecrypt(k, record::base64Decode(stored));
  if (!record::isValidUtf8(plain)) plain = record::decodeUtf8Lossy(plain);
  return plain;
}
