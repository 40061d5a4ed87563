// The shipped text tables against the numbers the code looks up, read byte by byte so that
// an encoding or layout slip shows up here even before the loader sees it.
#include "tables/text_numbers.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kLanguages = 11;
constexpr const char* kHeader = "key,EN,KO,JP,CN,TI,IN,RU,VI,PO,GE,TU";
constexpr int kOwnScreensFirst = 900;

struct TextTable {
  std::string bytes;
  std::map<int, std::vector<std::string>> rows;  // number -> the eleven texts
  std::vector<std::string> problems;
};

std::vector<std::string> splitAt(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string::size_type from = 0;
  for (;;) {
    auto at = s.find(sep, from);
    out.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return out;
    from = at + 1;
  }
}

TextTable readTable(const std::string& name) {
  TextTable t;
  auto path = std::filesystem::path(FIVEFOLD_SOURCE_DATA_DIR) / "text" / name;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    t.problems.push_back(path.string() + " cannot be opened");
    return t;
  }
  t.bytes.assign(std::istreambuf_iterator<char>(in), {});
  auto lines = splitAt(t.bytes, '\n');
  if (lines.empty() || lines[0] != kHeader) t.problems.push_back(name + ": the header is not " + kHeader);
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string where = name + ":" + std::to_string(i + 1);
    if (lines[i].empty()) {
      if (i + 1 != lines.size()) t.problems.push_back(where + ": empty line inside the table");
      continue;
    }
    auto fields = splitAt(lines[i], ',');
    if (fields.size() != kLanguages + 1) {
      t.problems.push_back(where + ": " + std::to_string(fields.size()) + " fields");
      continue;
    }
    int key = 0;
    try {
      size_t used = 0;
      key = std::stoi(fields[0], &used);
      if (used != fields[0].size()) throw std::invalid_argument("trailing");
    } catch (const std::exception&) {
      t.problems.push_back(where + ": key '" + fields[0] + "'");
      continue;
    }
    if (!t.rows.emplace(key, std::vector<std::string>(fields.begin() + 1, fields.end())).second)
      t.problems.push_back(where + ": key " + fields[0] + " repeated");
  }
  return t;
}

// Code points of a UTF-8 text; nullopt when it is not well-formed UTF-8.
std::optional<std::vector<char32_t>> decode(const std::string& s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0 || s.size() - i <= static_cast<size_t>(extra)) return std::nullopt;
    char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      auto c = static_cast<unsigned char>(s[i + k]);
      if ((c >> 6) != 2) return std::nullopt;
      cp = (cp << 6) | (c & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

enum class Script { Latin, Hangul, Kana, Han, Thai, Cyrillic, Other };

Script scriptOf(char32_t c) {
  if (c >= 0xAC00 && c <= 0xD7A3) return Script::Hangul;
  if (c >= 0x3040 && c <= 0x30FF) return Script::Kana;
  if (c >= 0x4E00 && c <= 0x9FFF) return Script::Han;
  if (c >= 0x0E00 && c <= 0x0E7F) return Script::Thai;
  if (c >= 0x0400 && c <= 0x04FF) return Script::Cyrillic;
  return c < 0x0250 ? Script::Latin : Script::Other;
}

// Which scripts other than Latin (digits, "HP", "Lv.") each column may hold. A swapped
// or shifted column brings a foreign script into its neighbour.
bool allowed(int language, Script s) {
  if (s == Script::Latin || s == Script::Other) return true;
  switch (language) {
    case 1: return s == Script::Hangul;
    case 2: return s == Script::Kana || s == Script::Han;
    case 3: return s == Script::Han;
    case 4: return s == Script::Thai;
    case 6: return s == Script::Cyrillic;
    default: return false;
  }
}

class ShippedTexts : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedTexts, AreWellFormed) {
  auto t = readTable(GetParam());
  for (const auto& p : t.problems) ADD_FAILURE() << p;
  ASSERT_FALSE(t.bytes.empty());
  EXPECT_NE(t.bytes.substr(0, 3), "\xEF\xBB\xBF") << "byte-order mark";
  EXPECT_EQ(t.bytes.find('\r'), std::string::npos) << "CR line end";
  for (const auto& [key, texts] : t.rows) {
    EXPECT_GT(key, 0);
    // The block kept for our own screens holds only rows that a screen looks up.
    if (key >= kOwnScreensFirst) {
      const auto own =
          GetParam() == std::string("Language.csv") ? tables::RequiredLanguageTexts() : tables::RequiredDataTexts();
      EXPECT_NE(std::find(own.begin(), own.end(), key), own.end())
          << "row " << key << " sits in the block kept for our own screens but no screen shows it";
    }
    for (int lang = 0; lang < kLanguages; ++lang) {
      const auto& text = texts[lang];
      auto cps = decode(text);
      ASSERT_TRUE(cps) << "row " << key << " language " << lang << " is not UTF-8";
      EXPECT_FALSE(text.empty()) << "row " << key << " language " << lang;
      EXPECT_EQ(text.find('"'), std::string::npos) << "row " << key << " language " << lang;
      for (char32_t c : *cps)
        EXPECT_TRUE(allowed(lang, scriptOf(c)))
            << "row " << key << " language " << lang << " holds U+" << std::hex << static_cast<uint32_t>(c);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, ShippedTexts, ::testing::Values("Language.csv", "Language_Data.csv"));

void expectAllFilled(const char* file, std::span<const int> numbers) {
  auto t = readTable(file);
  ASSERT_FALSE(t.rows.empty()) << file;
  for (int n : numbers) {
    auto it = t.rows.find(n);
    if (it == t.rows.end()) {
      ADD_FAILURE() << file << " lacks text " << n;
      continue;
    }
    for (int lang = 0; lang < kLanguages; ++lang)
      EXPECT_FALSE(it->second[lang].empty()) << file << " text " << n << " language " << lang;
  }
}

TEST(TextNumbers, EveryNumberTheCodeUsesIsInItsTable) {
  expectAllFilled("Language.csv", tables::RequiredLanguageTexts());
  expectAllFilled("Language_Data.csv", tables::RequiredDataTexts());
}

TEST(TextNumbers, ListsHoldNoRepeats) {
  for (auto list : {tables::RequiredLanguageTexts(), tables::RequiredDataTexts()}) {
    std::map<int, int> seen;
    for (int n : list) EXPECT_EQ(++seen[n], 1) << "text " << n << " listed twice";
  }
}

// Every message the code can show is a listed text, filled in all eleven languages and, in the
// languages written in a script of their own, not left in English: a row copied from the English
// column or a message the code builds from a literal would show English to a Korean player.
TEST(TextNumbers, EveryMessageIsTranslatedInAllElevenLanguages) {
  const auto required = tables::RequiredLanguageTexts();
  const auto lang = readTable("Language.csv");
  std::map<int, int> seen;
  for (int n : tables::MessageTexts()) {
    EXPECT_EQ(++seen[n], 1) << "message " << n << " listed twice";
    EXPECT_NE(std::find(required.begin(), required.end(), n), required.end())
        << "message " << n << " is not a required text";
    auto it = lang.rows.find(n);
    if (it == lang.rows.end()) {
      ADD_FAILURE() << "no message text " << n;
      continue;
    }
    const auto& texts = it->second;
    for (int l = 0; l < kLanguages; ++l) EXPECT_FALSE(texts[l].empty()) << "message " << n << " language " << l;
    for (int l : {1, 2, 3, 4, 6})  // Korean, Japanese, Chinese, Thai, Russian
      EXPECT_NE(texts[l], texts[0]) << "message " << n << " is English in language " << l;
  }
}

// The tab lock text has the required floor glued straight to it, so it must bring its own
// separator: a trailing space, or the full-width punctuation of the languages without spaces.
// An editor that trims trailing blanks would otherwise run the words into the number.
TEST(TextNumbers, LockTextEndsInASeparator) {
  auto lang = readTable("Language.csv");
  ASSERT_TRUE(lang.rows.count(58));
  for (int l = 0; l < kLanguages; ++l) {
    const auto& lock = lang.rows[58][l];
    ASSERT_FALSE(lock.empty());
    const auto last = static_cast<unsigned char>(lock.back());
    EXPECT_TRUE(last == ' ' || last >= 0x80) << "language " << l << ": '" << lock << "'";
  }
}

}  // namespace
