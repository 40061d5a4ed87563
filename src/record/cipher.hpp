#pragma once
// The primitives of the stored form, all from libcrypto: MD5, SHA-256, two-key triple DES in
// ECB mode with PKCS #7 padding, and standard Base64 without line breaks.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct evp_cipher_ctx_st;

namespace record {

using Digest16 = std::array<std::uint8_t, 16>;

Digest16 md5(std::string_view bytes);
// Lowercase hexadecimal of the SHA-256 digest.
std::string sha256Hex(std::string_view bytes);
std::string toHex(std::string_view bytes);

// Bytes 0-7 of the key are the first and third DES key, 8-15 the second. Always adds 1 to 8
// bytes of padding. Decryption throws RecordError on a bad length or padding.
std::string tdesEncrypt(const Digest16& key, std::string_view plain);
std::string tdesDecrypt(const Digest16& key, std::string_view cipher);

// The same cipher with a memo of blocks. ECB enciphers each 8-byte block on its own, and from one
// save to the next nearly all of a record's blocks repeat: a block met before, either way, is
// taken from the memo instead of enciphered again. The memo holds the pairs of one key (another
// key starts it afresh), at most `capacity` of them, the least recently used going first; it
// lives in memory only. Output and errors are those of tdesEncrypt and tdesDecrypt.
//
// An empty memo (a start-up's first load) deciphers the whole text in one pass of the cipher and
// keeps the pairs aside, to be taken into the memo by its next call, so a cold load costs what
// the cipher alone costs.
class TdesMemo {
 public:
  static constexpr std::size_t kCapacity = 4096;
  explicit TdesMemo(std::size_t capacity = kCapacity);
  ~TdesMemo();
  TdesMemo(const TdesMemo&) = delete;
  TdesMemo& operator=(const TdesMemo&) = delete;

  std::string encrypt(const Digest16& key, std::string_view plain);
  std::string decrypt(const Digest16& key, std::string_view cipher);

  // The pairs in the memo (those a cold pass kept aside count once its next call takes them in).
  std::size_t size() const { return used_; }
  std::size_t capacity() const { return capacity_; }
  // The blocks that went through the cipher itself, not the memo, since it was made.
  std::size_t misses() const { return misses_; }

 private:
  struct CtxFree {
    void operator()(evp_cipher_ctx_st* c) const;
  };
  using Ctx = std::unique_ptr<evp_cipher_ctx_st, CtxFree>;
  struct Node {
    std::uint64_t plain = 0, cipher = 0;
    std::uint32_t prev = 0, next = 0;
  };
  static constexpr std::uint32_t kNone = UINT32_MAX;

  void useKey(const Digest16& key);
  evp_cipher_ctx_st* context(bool encrypt);
  void makeTables();
  void takeAside();
  // One direction: blocks in, blocks out, each through the memo or, missing there, the cipher.
  void run(const unsigned char* in, std::size_t blocks, unsigned char* out, bool encrypt);
  std::uint32_t find(const std::vector<std::uint32_t>& table, std::uint64_t block, bool byPlain) const;
  void insert(std::uint64_t plain, std::uint64_t cipher);
  void touch(std::uint32_t n);
  void unlink(std::uint32_t n);
  void erase(std::vector<std::uint32_t>& table, std::uint64_t block, bool byPlain);
  std::size_t home(std::uint64_t block) const;

  std::size_t capacity_;
  std::optional<Digest16> key_;
  Ctx enc_, dec_;
  std::vector<Node> nodes_;
  std::size_t used_ = 0;
  std::size_t misses_ = 0;
  std::uint32_t head_ = kNone, tail_ = kNone;  // most and least recently used
  // Open addressing, linear probing: node numbers by plain and by cipher block, kNone for free.
  std::vector<std::uint32_t> byPlain_, byCipher_;
  std::size_t mask_ = 0;
  int shift_ = 0;
  bool encKeyed_ = false, decKeyed_ = false;  // each context set up for key_ when first used
  bool tables_ = false;                       // made at the first pair taken in
  // The pairs of a cold pass not yet in the memo, block for block.
  std::vector<unsigned char> asidePlain_, asideCipher_;
  // Scratch of one call: the blocks the memo misses and where they go.
  std::vector<unsigned char> missIn_, missOut_;
  std::vector<std::size_t> missAt_;
};

std::string base64Encode(std::string_view bytes);
// Standard alphabet with "=" padding, nothing else accepted; throws RecordError.
std::string base64Decode(std::string_view text);

}  // namespace record
