#pragma once
// The primitives of the stored form, all from libcrypto: MD5, SHA-256, two-key triple DES in
// ECB mode with PKCS #7 padding, and standard Base64 without line breaks.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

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

std::string base64Encode(std::string_view bytes);
// Standard alphabet with "=" padding, nothing else accepted; throws RecordError.
std::string base64Decode(std::string_view text);

}  // namespace record
