#pragma once
// A valid PNG of any size, black and white at one bit a pixel and left uncompressed (stored
// deflate blocks): a picture whose header asks a decoder for width x height pixels.
#include <cstdint>
#include <string>

namespace fftest {

inline std::uint32_t pngCrc(const std::string& bytes, std::size_t from) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = from; i < bytes.size(); ++i) {
    c ^= static_cast<unsigned char>(bytes[i]);
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

inline void pngBe32(std::string& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out += static_cast<char>((v >> s) & 0xFF);
}

inline void pngChunk(std::string& out, const char* type, const std::string& data) {
  pngBe32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t from = out.size();
  out += type;
  out += data;
  pngBe32(out, pngCrc(out, from));
}

inline std::string makePng(std::uint32_t width, std::uint32_t height) {
  std::string ihdr;
  pngBe32(ihdr, width);
  pngBe32(ihdr, height);
  ihdr += std::string("\x01\x00\x00\x00\x00", 5);  // 1 bit, grey, deflate, no filter, no interlace
  const std::string row = std::string(1, '\0') + std::string((width + 7) / 8, '\0');
  std::string raw;
  raw.reserve(row.size() * height);
  for (std::uint32_t y = 0; y < height; ++y) raw += row;
  std::string z = "\x78\x01";
  std::uint32_t a = 1, b = 0;
  for (unsigned char ch : raw) {
    a = (a + ch) % 65521;
    b = (b + a) % 65521;
  }
  for (std::size_t at = 0; at < raw.size() || at == 0; at += 65535) {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    z += static_cast<char>(at + n >= raw.size() ? 1 : 0);
    z += static_cast<char>(n & 0xFF);
    z += static_cast<char>(n >> 8);
    z += static_cast<char>(~n & 0xFF);
    z += static_cast<char>((~n >> 8) & 0xFF);
    z.append(raw, at, n);
    if (raw.empty()) break;
  }
  pngBe32(z, (b << 16) | a);
  std::string png = "\x89PNG\r\n\x1a\n";
  pngChunk(png, "IHDR", ihdr);
  pngChunk(png, "IDAT", z);
  pngChunk(png, "IEND", "");
  return png;
}

}  // namespace fftest
