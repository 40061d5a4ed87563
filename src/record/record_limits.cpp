/*
 * Checks a whole player record and describes the first problem found, or returns nothing when it
 * passes. A few named counts are tested by hand first; then the member table is walked, and the
 * type of each member picks the test: finite numbers, text length or array length.
 */
#include "record/record_limits.hpp"

#include <type_traits>
#include <utility>
#include <variant>

#include "platform/log.hpp"
#include "record/game_data.hpp"

namespace record {

std::optional<std::string> OutOfRange(const GameData& g) {
  // A default-built record supplies the longest length allowed for each array.
  const GameData fresh;
  const auto waves = [](std::string_view name, int v) -> std::optional<std::string> {
    if (v < 0) return ff::cat(name, ": ", v, " is below 0");
    if (v > kMaxWave) return ff::cat(name, ": ", v, " is above ", kMaxWave);
    return std::nullopt;
  };
  if (auto p = waves("ClearStage", g.ClearStage)) return p;
  if (auto p = waves("MAX_DUNGEON", g.MAX_DUNGEON)) return p;
  // Counts held are never below 0 as the game reads them (a negative key count is repaired).
  const std::pair<std::string_view, int> held[] = {
      {"PotionHave", g.PotionHave}, {"SoulStone", g.SoulStone}, {"RaidTicket", g.RaidTicket}};
  for (const auto& [name, v] : held)
    if (v < 0) return ff::cat(name, ": ", v, " is below 0");
  // A NaN key passes this comparison and is caught by the finite test in the loop below.
  if (g.key < 0) return ff::cat("key: ", g.key, " is below 0");
  for (const auto& m : recordMembers(&g)) {
    std::optional<std::string> problem;
    std::visit(
        [&](auto ptr) {
          using T = std::remove_cvref_t<decltype(g.*ptr)>;
          const T& v = g.*ptr;
          if constexpr (std::is_floating_point_v<T>) {
            if (!std::isfinite(v)) problem = ff::cat(m.name, ": not a finite number");
          } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            // Counts bytes, not characters, so text outside ASCII reaches the limit sooner.
            if (v && v->size() > kMaxText) problem = ff::cat(m.name, ": ", v->size(), " bytes, more than ", kMaxText);
          } else if constexpr (!std::is_arithmetic_v<T>) {
            const std::size_t most = (fresh.*ptr).size();
            // Only longer arrays are refused; one shorter than the default passes.
            if (v.size() > most) problem = ff::cat(m.name, ": ", v.size(), " elements, more than ", most);
            if constexpr (std::is_floating_point_v<typename T::value_type>)
              for (auto e : v)
                if (!problem && !std::isfinite(e)) problem = ff::cat(m.name, ": an element is not a finite number");
          }
        },
        m.ptr);
    if (problem) return problem;
  }
  return std::nullopt;
}

}  // namespace record
