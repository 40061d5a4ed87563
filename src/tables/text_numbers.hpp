#pragma once
// The text numbers the game's code shows: each must exist in its table, filled in all eleven languages.
#include <span>

namespace tables {

// Rows of the main text table (language texts) that the code looks up.
std::span<const int> RequiredLanguageTexts();
// Rows of the data text table (data texts) that the code looks up.
std::span<const int> RequiredDataTexts();
// The messages the code can show the player (toasts, system messages, notices, save, cloud and
// sign-in answers): rows of the main text table, each also among RequiredLanguageTexts.
std::span<const int> MessageTexts();

}  // namespace tables
