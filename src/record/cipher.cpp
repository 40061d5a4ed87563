/*
 * Digests, hex, Base64 and triple DES over OpenSSL's EVP calls, the cipher both in one shot
 * (crypt) and through a memo of blocks (TdesMemo). A memo call sets the key, then run swaps each
 * block for its partner by lookup or, where that misses, by the cipher; padding is added and
 * checked outside run. Each pair sits in one node that two hash tables point at, while a linked
 * list through the nodes orders them by use, so a change to one must keep the others in step. Text
 * refused as too long, malformed or wrongly padded raises RecordError.
 */
#include "record/cipher.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "record/record_json.hpp"

namespace record {

namespace {
// Lets the unique_ptr release the context on every way out of crypt, its throws included.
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

// Uses a fresh context and OpenSSL's own padding, which is on by default: 13 bytes encrypt to 16,
// and 16 to 24.
std::string crypt(const Digest16& key, std::string_view in, bool encrypt) {
  Ctx ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_CipherInit_ex(ctx.get(), tdes(), nullptr, key.data(), nullptr, encrypt ? 1 : 0) != 1)
    throw std::runtime_error("triple DES is not available");
  // EVP lengths are int, so the limit keeps both the cast and the padded length in range.
  if (in.size() > static_cast<std::size_t>(INT32_MAX - 8)) throw RecordError("the text is too long");
  // Leaves room for a whole block of padding. Final writes behind the n bytes of Update, and the
  // resize cuts to what both wrote.
  std::string out(in.size() + 8, '\0');
  int n = 0, tail = 0;
  if (EVP_CipherUpdate(ctx.get(), bytesOf(out), &n, bytesOf(in), static_cast<int>(in.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), bytesOf(out) + n, &tail) != 1) {
    // When encrypting, a failure lies with the library; when decrypting, it is put down to the
    // text or key, as a RecordError that callers can catch.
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
  // Unsigned, so that bytes from 0x80 up do not shift to a negative index: 0xaf gives 10 and 15,
  // "af".
  for (unsigned char c : bytes) {
    out.push_back(hex[c >> 4]);
    out.push_back(hex[c & 15]);
  }
  return out;
}

std::string sha256Hex(std::string_view bytes) {
  // Fetched once: every load and save checks a checksum, and a fetch per call costs a microsecond.
  static EVP_MD* const sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  unsigned char d[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (!sha256 || EVP_Digest(bytes.data(), bytes.size(), d, &n, sha256, nullptr) != 1)
    throw std::runtime_error("SHA-256 is not available");
  return toHex(std::string_view(reinterpret_cast<const char*>(d), n));
}

std::string tdesEncrypt(const Digest16& key, std::string_view plain) { return crypt(key, plain, true); }
std::string tdesDecrypt(const Digest16& key, std::string_view cipher) { return crypt(key, cipher, false); }

void TdesMemo::CtxFree::operator()(evp_cipher_ctx_st* c) const { EVP_CIPHER_CTX_free(c); }

// At least one pair, so a full memo has a tail to reuse; at most a quarter of kNone, so node
// numbers fit 32 bits and never equal that marker.
TdesMemo::TdesMemo(std::size_t capacity)
    : capacity_(std::max<std::size_t>(1, std::min<std::size_t>(capacity, kNone / 4))) {}
TdesMemo::~TdesMemo() = default;

// Pairs hold for one key only, so another key drops them, those set aside included. The contexts
// stay allocated and are keyed again on demand, and the next insert rebuilds the tables.
void TdesMemo::useKey(const Digest16& key) {
  if (key_ == key) return;
  key_ = key;
  encKeyed_ = decKeyed_ = false;
  tables_ = false;
  used_ = 0;
  head_ = tail_ = kNone;
  asidePlain_.clear();
  asideCipher_.clear();
}

// The cipher of one direction under the memo's key, set up the first time it is needed: a cold
// load never pays for the other direction's.
evp_cipher_ctx_st* TdesMemo::context(bool encrypt) {
  Ctx& c = encrypt ? enc_ : dec_;
  bool& keyed = encrypt ? encKeyed_ : decKeyed_;
  if (keyed) return c.get();
  if (!c) c.reset(EVP_CIPHER_CTX_new());
  // Padding is off because encrypt and decrypt handle it themselves. With it on, a deciphering
  // Update would hold back the last block, while run expects as many bytes out as in. ECB carries
  // nothing from block to block, so a keyed context serves later calls as it is.
  if (!c || EVP_CipherInit_ex(c.get(), tdes(), nullptr, key_->data(), nullptr, encrypt ? 1 : 0) != 1 ||
      EVP_CIPHER_CTX_set_padding(c.get(), 0) != 1)
    throw std::runtime_error("triple DES is not available");
  keyed = true;
  return c.get();
}

void TdesMemo::makeTables() {
  // Twice as many slots as pairs (two at least) keeps the probes short.
  const std::size_t slots = std::bit_ceil(capacity_ * 2);
  nodes_.assign(capacity_, Node{});
  byPlain_.assign(slots, kNone);
  byCipher_.assign(slots, kNone);
  mask_ = slots - 1;
  // The shift leaves just enough top bits for a slot number: 4096 pairs give 8192 slots, a mask of
  // 8191 and a shift of 64 - 13 = 51.
  shift_ = 64 - std::countr_zero(slots);
  used_ = 0;
  head_ = tail_ = kNone;
  tables_ = true;
}

// The pairs of the last cold pass go in as that pass met them, so the memo ends as if it had
// taken them one by one.
void TdesMemo::takeAside() {
  if (asidePlain_.empty()) return;
  // Past the capacity the earliest pairs drop out again: 5000 different blocks in a memo of 4096
  // leave the last 4096.
  for (std::size_t at = 0; at < asidePlain_.size(); at += 8) {
    std::uint64_t plain, cipher;
    std::memcpy(&plain, asidePlain_.data() + at, 8);
    std::memcpy(&cipher, asideCipher_.data() + at, 8);
    insert(plain, cipher);
  }
  asidePlain_.clear();
  asideCipher_.clear();
}

// Multiplicative hashing: the top bits of the product depend on every bit of the block.
std::size_t TdesMemo::home(std::uint64_t block) const {
  return static_cast<std::size_t>((block * 0x9E3779B97F4A7C15ull) >> shift_);
}

// Stops at the block or at the first free slot, whose kNone doubles as "not found". Nothing else
// ends the loop, so it relies on the tables being at most half full.
std::uint32_t TdesMemo::find(const std::vector<std::uint32_t>& table, std::uint64_t block, bool byPlain) const {
  for (std::size_t i = home(block);; i = (i + 1) & mask_) {
    const std::uint32_t n = table[i];
    if (n == kNone || (byPlain ? nodes_[n].plain : nodes_[n].cipher) == block) return n;
  }
}

// Removes a block's slot and moves up the slots after it that would no longer be found.
void TdesMemo::erase(std::vector<std::uint32_t>& table, std::uint64_t block, bool byPlain) {
  auto of = [&](std::uint32_t n) { return byPlain ? nodes_[n].plain : nodes_[n].cipher; };
  std::size_t i = home(block);
  while (table[i] != kNone && of(table[i]) != block) i = (i + 1) & mask_;
  if (table[i] == kNone) return;
  for (std::size_t j = i;;) {
    j = (j + 1) & mask_;
    if (table[j] == kNone) break;
    const std::size_t k = home(of(table[j]));
    // An entry stays when its home lies after the hole i and no later than its slot j; the second
    // form is for a j that has wrapped past slot 0. With the hole at 5, an entry at 6 whose home
    // is 6 stays, but one whose home is 5 must move, or a search from 5 would stop at the hole.
    const bool stays = i <= j ? (i < k && k <= j) : (i < k || k <= j);
    if (!stays) {
      table[i] = table[j];
      // The moved entry leaves a hole of its own, which the scan goes on to fill.
      i = j;
    }
  }
  table[i] = kNone;
}

// Joins the two neighbours, or moves head_ or tail_ where there is none. The node's own links are
// left stale for touch to set.
void TdesMemo::unlink(std::uint32_t n) {
  const Node& node = nodes_[n];
  (node.prev == kNone ? head_ : nodes_[node.prev].next) = node.next;
  (node.next == kNone ? tail_ : nodes_[node.next].prev) = node.prev;
}

void TdesMemo::touch(std::uint32_t n) {
  if (n == head_) return;
  unlink(n);
  nodes_[n].prev = kNone;
  nodes_[n].next = head_;
  if (head_ != kNone) nodes_[head_].prev = n;
  head_ = n;
  if (tail_ == kNone) tail_ = n;
}

// Looking up the plain block is enough: under one key plain and cipher blocks match one to one, so
// a pair is in both tables or in neither.
void TdesMemo::insert(std::uint64_t plain, std::uint64_t cipher) {
  if (!tables_) makeTables();
  if (const std::uint32_t n = find(byPlain_, plain, true); n != kNone) {
    touch(n);
    return;
  }
  std::uint32_t n;
  if (used_ < capacity_) {
    n = static_cast<std::uint32_t>(used_++);
    nodes_[n] = {plain, cipher, kNone, head_};
    if (head_ != kNone) nodes_[head_].prev = n;
    head_ = n;
    if (tail_ == kNone) tail_ = n;
  } else {
    n = tail_;
    // Both slots go before the node is overwritten, since erase compares the blocks held in the
    // nodes and would no longer find the old ones.
    erase(byPlain_, nodes_[n].plain, true);
    erase(byCipher_, nodes_[n].cipher, false);
    nodes_[n].plain = plain;
    nodes_[n].cipher = cipher;
    touch(n);
  }
  // Each table takes the node at the first free slot from the block's home, where find will reach
  // it.
  for (auto [table, block] : {std::pair{&byPlain_, plain}, std::pair{&byCipher_, cipher}}) {
    std::size_t i = home(block);
    while ((*table)[i] != kNone) i = (i + 1) & mask_;
    (*table)[i] = n;
  }
}

// The two buffers may be one, as in encrypt and decrypt, so each input block is read or copied
// before its place is written. The callers' length limit keeps 8 * blocks within an int.
void TdesMemo::run(const unsigned char* in, std::size_t blocks, unsigned char* out, bool encrypt) {
  takeAside();
  if (used_ == 0) {
    // Nothing to look up: the whole text in one pass, its pairs kept for the next call.
    const std::size_t bytes = 8 * blocks;
    std::vector<unsigned char>& from = encrypt ? asidePlain_ : asideCipher_;
    std::vector<unsigned char>& to = encrypt ? asideCipher_ : asidePlain_;
    // Copied before the cipher pass, which may overwrite the input in place.
    from.assign(in, in + bytes);
    int n = 0;
    if (EVP_CipherUpdate(context(encrypt), out, &n, in, static_cast<int>(bytes)) != 1 ||
        static_cast<std::size_t>(n) != bytes)
      throw std::runtime_error(encrypt ? "triple DES encryption failed" : "triple DES decryption failed");
    to.assign(out, out + bytes);
    misses_ += blocks;
    return;
  }
  // With used_ above zero the tables exist, so find can be called.
  const std::vector<std::uint32_t>& table = encrypt ? byPlain_ : byCipher_;
  missIn_.clear();
  missAt_.clear();
  for (std::size_t b = 0; b < blocks; ++b) {
    std::uint64_t block;
    std::memcpy(&block, in + 8 * b, 8);
    if (const std::uint32_t n = find(table, block, encrypt); n != kNone) {
      const std::uint64_t other = encrypt ? nodes_[n].cipher : nodes_[n].plain;
      std::memcpy(out + 8 * b, &other, 8);
      touch(n);
    } else {
      missAt_.push_back(b);
      missIn_.insert(missIn_.end(), in + 8 * b, in + 8 * b + 8);
    }
  }
  if (missAt_.empty()) return;
  misses_ += missAt_.size();
  // The blocks missed, all in one pass of the cipher.
  missOut_.resize(missIn_.size());
  int n = 0;
  if (EVP_CipherUpdate(context(encrypt), missOut_.data(), &n, missIn_.data(), static_cast<int>(missIn_.size())) != 1 ||
      static_cast<std::size_t>(n) != missIn_.size())
    throw std::runtime_error(encrypt ? "triple DES encryption failed" : "triple DES decryption failed");
  // Missed pairs go in only now, so a new block repeated within one call is ciphered, and counted
  // as a miss, each time.
  for (std::size_t m = 0; m < missAt_.size(); ++m) {
    std::uint64_t from, to;
    std::memcpy(&from, missIn_.data() + 8 * m, 8);
    std::memcpy(&to, missOut_.data() + 8 * m, 8);
    std::memcpy(out + 8 * missAt_[m], &to, 8);
    if (encrypt)
      insert(from, to);
    else
      insert(to, from);
  }
}

std::string TdesMemo::encrypt(const Digest16& key, std::string_view plain) {
  if (plain.size() > static_cast<std::size_t>(INT32_MAX - 8)) throw RecordError("the text is too long");
  useKey(key);
  // Every padding byte holds the count: 13 bytes get three of value 3, and 16 get eight of value
  // 8. A full last block still gets padding, so decrypt can always read the count from the last
  // byte.
  const std::size_t pad = 8 - plain.size() % 8;
  std::string out;
  out.reserve(plain.size() + pad);
  out.append(plain).append(pad, static_cast<char>(pad));
  run(bytesOf(out), out.size() / 8, bytesOf(out), true);
  return out;
}

std::string TdesMemo::decrypt(const Digest16& key, std::string_view cipher) {
  if (cipher.size() > static_cast<std::size_t>(INT32_MAX - 8)) throw RecordError("the text is too long");
  useKey(key);
  const char* undecodable = "the cipher text does not decrypt (wrong passphrase, length or padding)";
  // Even an empty text enciphers to 8 bytes, so an empty cipher text is refused too.
  if (cipher.empty() || cipher.size() % 8 != 0) throw RecordError(undecodable);
  std::string out(cipher);
  // The pairs met here remain even if the padding is refused below, as they hold for this key
  // whatever the text.
  run(bytesOf(out), out.size() / 8, bytesOf(out), false);
  const auto pad = static_cast<unsigned char>(out.back());
  if (pad == 0 || pad > 8) throw RecordError(undecodable);
  for (std::size_t i = 1; i <= pad; ++i)
    if (static_cast<unsigned char>(out[out.size() - i]) != pad) throw RecordError(undecodable);
  out.erase(out.size() - pad);
  return out;
}

std::string base64Encode(std::string_view bytes) {
  // Four characters for each started group of three bytes, and one for the NUL that
  // EVP_EncodeBlock adds: 5 bytes need 8 + 1, and the resize drops the NUL.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(bytesOf(out), bytesOf(bytes), static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::string base64Decode(std::string_view text) {
  // Nothing but the alphabet and "=" padding at the end (EVP_DecodeBlock forgives spaces and
  // stray padding): checked and decoded in one pass, each character looked up once.
  if (text.size() % 4 != 0) throw RecordError("the text is not Base64 (its length is not a multiple of 4)");
  std::size_t pad = 0;
  // At most two "=" count as padding; one further in is outside the alphabet and is refused like
  // any other bad character.
  if (!text.empty() && text.back() == '=') pad = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
  static constexpr unsigned char kBad = 0xff;
  static const auto value = [] {
    std::array<unsigned char, 256> v{};
    v.fill(kBad);
    const std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < alphabet.size(); ++i)
      v[static_cast<unsigned char>(alphabet[i])] = static_cast<unsigned char>(i);
    return v;
  }();
  std::string out(text.size() / 4 * 3, '\0');
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  const std::size_t checked = text.size() - pad;  // the padding reads as zero bits
  unsigned bad = 0;
  // For "QQ==" the last call is quad(16, 16, 0, 0): 16 << 2 | 16 >> 4 is 65, the byte "A", and the
  // final resize cuts the two bytes that stand for padding.
  auto quad = [&](unsigned a, unsigned b, unsigned c, unsigned d) {
    bad |= a | b | c | d;  // only kBad has the top bits
    o[0] = static_cast<unsigned char>(a << 2 | b >> 4);
    o[1] = static_cast<unsigned char>(b << 4 | c >> 2);
    o[2] = static_cast<unsigned char>(c << 6 | d);
    o += 3;
  };
  // Only the last quad can hold padding, so the loop over the others need not test for it.
  const std::size_t whole = text.empty() ? 0 : text.size() - 4;  // every quad but the last
  for (std::size_t i = 0; i < whole; i += 4) quad(value[in[i]], value[in[i + 1]], value[in[i + 2]], value[in[i + 3]]);
  if (!text.empty()) {
    unsigned last[4];
    for (std::size_t k = 0; k < 4; ++k) last[k] = whole + k < checked ? value[in[whole + k]] : 0;
    quad(last[0], last[1], last[2], last[3]);
  }
  // Alphabet values end at 63, so a top bit left here means a bad character. Only then does a
  // second pass look for the first one, to name its position.
  bad &= 0xc0;
  if (bad)
    for (std::size_t i = 0; i < checked; ++i)
      if (value[in[i]] == kBad) throw RecordError("the text is not Base64 (byte " + std::to_string(i) + ")");
  out.resize(out.size() - pad);
  return out;
}

}  // namespace record
