#pragma once
// The text numbers the game's code shows: each must exist in its table, filled in all eleven languages.
#include <span>

namespace tables {

// Rows of the main text table (language texts) that the code looks up.
std::span<const int> RequiredLanguageTexts();
// Rows of the data text table (data texts) that the code looks up.
std::span<const int> RequiredDataTexts();

}  // namespace tables
