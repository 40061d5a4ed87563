// The layers of the stored form, apart from the store (the fuzz target links only these).
#include "record/pref_vault.hpp"
#include "record/utf8.hpp"

namespace record {

std::string storageKey(std::string_view logicalKey) {
  const Digest16 d = md5(logicalKey);
  return decodeUtf8Lossy(std::string_view(reinterpret_cast<const char*>(d.data()), d.size()));
}

std::string jsonText(std::string plain) {
  if (!isValidUtf8(plain)) plain = decodeUtf8Lossy(plain);
  return plain;
}

}  // namespace record

std::string PrefVaultPro2::Encode(const record::Digest16& key, std::string_view json) {
  return record::base64Encode(record::tdesEncrypt(key, json));
}

std::string PrefVaultPro2::Decode(const record::Digest16& key, std::string_view stored) {
  return record::jsonText(record::tdesDecrypt(key, record::base64Decode(stored)));
}
