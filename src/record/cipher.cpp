#include "record/cipher.hpp"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

#include "record/record_json.hpp"

namespace record {

namespace {
struct CtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

const unsigned char* bytesOf(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }
unsigned char* bytesOf(std::string& s) { return reinterpret_cast<unsigned char*>(s.data()); }

// Fetched once: looking the algorithm up again for every save costs more than the cipher setup.
const EVP_CIPHER* tdes() {
  static const EVP_CIPHER* c = EVP_des_ede_ecb();
  return c;
}

std::string crypt(const Digest16& key, std::string_view in, bool encrypt) {
  Ctx ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_CipherInit_ex(ctx.get(), tdes(), nullptr, key.data(), nullptr, encrypt ? 1 : 0) != 1)
    throw std::runtime_error("triple DES is not available");
  if (in.size() > static_cast<std::size_t>(INT32_MAX - 8)) throw RecordError("the text is too long");
  std::string out(in.size() + 8, '\0');
  int n = 0, tail = 0;
  if (EVP_CipherUpdate(ctx.get(), bytesOf(out), &n, bytesOf(in), static_cast<int>(in.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), bytesOf(out) + n, &tail) != 1) {
    if (encrypt) throw std::runtime_error("triple DES encryption failed");
    throw RecordError("the cipher text does not decrypt (wrong passphrase, length or padding)");
  }
  out.resize(static_cast<std::size_t>(n + tail));
  return out;
}
}  // namespace

Digest16 md5(std::string_view bytes) {
  Digest16 d{};
  unsigned int n = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), d.data(), &n, EVP_md5(), nullptr) != 1 || n != d.size())
    throw std::runtime_error("MD5 is not available");
  return d;
}

std::string toHex(std::string_view bytes) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    out.push_back(hex[c >> 4]);
    out.push_back(hex[c & 15]);
  }
  return out;
}

std::string sha256Hex(std::string_view bytes) {
  unsigned char d[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), d, &n, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 is not available");
  return toHex(std::string_view(reinterpret_cast<const char*>(d), n));
}

std::string tdesEncrypt(const Digest16& key, std::string_view plain) { return crypt(key, plain, true); }
std::string tdesDecrypt(const Digest16& key, std::string_view cipher) { return crypt(key, cipher, false); }

std::string base64Encode(std::string_view bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(bytesOf(out), bytesOf(bytes), static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::string base64Decode(std::string_view text) {
  // EVP_DecodeBlock forgives too much (spaces, stray padding): check the text first.
  if (text.size() % 4 != 0) throw RecordError("the text is not Base64 (its length is not a multiple of 4)");
  std::size_t pad = 0;
  if (!text.empty() && text.back() == '=') pad = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
  static const auto alphabet = [] {
    std::array<bool, 256> a{};
    for (unsigned char c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")) a[c] = true;
    return a;
  }();
  for (std::size_t i = 0; i < text.size() - pad; ++i)
    if (!alphabet[static_cast<unsigned char>(text[i])]) throw RecordError("the text is not Base64 (byte " + std::to_string(i) + ")");
  std::string out(text.size() / 4 * 3, '\0');
  if (text.empty()) return out;
  const int n = EVP_DecodeBlock(bytesOf(out), bytesOf(text), static_cast<int>(text.size()));
  if (n < 0) throw RecordError("the text is not Base64");
  out.resize(static_cast<std::size_t>(n) - pad);
  return out;
}

}  // namespace record
