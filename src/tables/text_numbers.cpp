#include "tables/text_numbers.hpp"

namespace tables {

std::span<const int> RequiredLanguageTexts() { return {}; }
std::span<const int> RequiredDataTexts() { return {}; }

}  // namespace tables
