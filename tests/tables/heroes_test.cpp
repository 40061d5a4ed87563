// The hero table: every picture it names for a hero's ranks is shipped.
#include "tables/heroes.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(Heroes, EveryRankPictureIsShipped) {
  const std::filesystem::path art = std::filesystem::path(FIVEFOLD_SOURCE_DATA_DIR) / "art";
  for (int h = 0; h < tables::kHeroes; ++h)
    for (int n = 1; n <= 5; ++n) {
      const std::string name = tables::HeroPicture(h, n);
      EXPECT_TRUE(std::filesystem::exists(art / (name + ".svg")) || std::filesystem::exists(art / (name + ".png")))
          << name;
    }
  EXPECT_EQ(tables::HeroPicture(tables::kHeroes, 1), "");
  EXPECT_EQ(tables::HeroPicture(-1, 1), "");
}

}  // namespace
