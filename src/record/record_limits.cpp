/*
 * One walk over the record, apply, states the rules, and a Rules object decides what a breach
 * does: it either keeps a message and lets the remaining checks return at once, or replaces the
 * value and notes the change. OutOfRange runs the walk on a copy, IntoRange on the caller's own
 * record. The order of the walk matters: arrays are cut to length before their entries are
 * checked, and the max-up levels are settled before the counts whose caps are worked out from
 * them.
 */
#include "record/record_limits.hpp"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/log.hpp"
#include "record/game_data.hpp"

namespace record {

namespace {

// Walks every member with its rule; refusing, it stops at the first one out of range, else it
// sets each to the nearest value its rule allows.
class Rules {
 public:
  explicit Rules(bool refuse) : refuse_(refuse) {}
  const std::optional<std::string>& problem() const { return problem_; }
  bool changed() const { return changed_; }
  bool done() const { return problem_.has_value(); }
  // Asked for key alone: a negative key is refused in one mode and passed over in the other. A NaN
  // key is checked in both, since NaN < 0 is false.
  bool refusing() const { return refuse_; }

  // An entry of an array is named with its index: "HeroLv[2]".
  void range(std::string_view name, std::int32_t& v, std::int64_t lo, std::int64_t hi,
             std::optional<std::size_t> index = {}) {
    // Both ends are allowed values. The bounds are 64-bit for the comparison but are narrowed to
    // 32 bits when one becomes the new value, so a caller must pass bounds that fit an int32.
    if (done() || (v >= lo && v <= hi)) return;
    std::string what(name);
    if (index) {
      what.push_back('[');
      what += std::to_string(*index);
      what.push_back(']');
    }
    if (v < lo)
      fail(v, static_cast<std::int32_t>(lo), ff::cat(what, ": ", v, " is below ", lo));
    else
      fail(v, static_cast<std::int32_t>(hi), ff::cat(what, ": ", v, " is above ", hi));
  }
  void atLeast0(std::string_view name, std::int32_t& v) { range(name, v, 0, INT32_MAX); }
  void amount(std::string_view name, double& v, double hi) {
    // The finite test comes first because NaN compares false with both bounds and would pass them.
    // It also means that an infinite amount becomes 0, not hi.
    if (done()) return;
    if (!std::isfinite(v))
      fail(v, 0.0, ff::cat(name, ": not a finite number"));
    else if (v < 0)
      fail(v, 0.0, ff::cat(name, ": ", v, " is below 0"));
    else if (v > hi)
      fail(v, hi, ff::cat(name, ": ", v, " is above ", hi));
  }
  void atMost(std::string_view name, float& v, float hi) {
    // NaN > hi is false, so NaN passes here; a caller that must exclude it runs finite on the same
    // member first.
    if (!done() && v > hi) fail(v, hi, ff::cat(name, ": ", v, " is above ", hi));
  }
  template <class F>
  void finite(std::string_view name, F& v) {
    if (!done() && !std::isfinite(v)) fail(v, F{0}, ff::cat(name, ": not a finite number"));
  }
  void text(std::string_view name, std::optional<std::string>& v) {
    // The limit counts bytes, not characters, and an absent text passes.
    if (done() || !v || v->size() <= kMaxText) return;
    if (refuse_) {
      problem_ = ff::cat(name, ": ", v->size(), " bytes, more than ", kMaxText);
      return;
    }
    // The text is longer than kMaxText, so index n exists. The loop steps back while the first
    // byte to be dropped is a UTF-8 continuation byte: with a three-byte character at bytes 255 to
    // 257, n goes from 256 to 255 and the character is dropped whole.
    std::size_t n = kMaxText;
    while (n > 0 && (static_cast<unsigned char>((*v)[n]) & 0xC0) == 0x80) --n;  // a whole character
    v->resize(n);
    changed_ = true;
  }
  template <class T>
  void length(std::string_view name, std::vector<T>& v, std::size_t most) {
    if (done() || v.size() <= most) return;
    if (refuse_) {
      problem_ = ff::cat(name, ": ", v.size(), " elements, more than ", most);
      return;
    }
    // Reached only for a longer array, so this cuts the tail and never pads a short one.
    v.resize(most);
    changed_ = true;
  }
  // Entries from..to of an array (those it holds), each within lo..hi.
  void entries(std::string_view name, std::vector<std::int32_t>& v, std::size_t from, std::size_t to, std::int64_t lo,
               std::int64_t hi) {
    // Both from and to are included, and the size test lets a short array pass without being read
    // past its end.
    for (std::size_t i = from; i <= to && i < v.size() && !done(); ++i) range(name, v[i], lo, hi, i);
  }

 private:
  // T is deduced from v and from to, so both must have exactly the same type; hence the casts in
  // range and F{0} in finite.
  template <class T>
  void fail(T& v, T to, std::string why) {
    if (refuse_) {
      problem_ = std::move(why);
      return;
    }
    v = to;
    changed_ = true;
  }
  bool refuse_;
  bool changed_ = false;
  // Set at most once, since each check tests done() first. When values are being replaced it stays
  // empty, so the walk reaches the end.
  std::optional<std::string> problem_;
};

// The caps the max-ups raise (soul stones L + 5, potions 3 L + 20, tickets L + 2), at levels
// already within their rule.
std::int64_t maxUpLevel(const GameData& g, std::size_t k) {
  // A record too short to hold level k counts as level 0. The clamp still matters when refusing:
  // the caps are computed even after a bad level has ended the checks.
  return k < g.UpgradeLv.size() ? std::clamp(g.UpgradeLv[k], 0, kMaxMaxUpLevel) : 0;
}

void apply(GameData& g, Rules& r) {
  // A default-built record, used only for the lengths of its arrays.
  const GameData fresh;
  r.text("UserName", g.UserName);
  r.text("playerName", g.playerName);
  r.atLeast0("playerLevel", g.playerLevel);
  r.finite("playerExp", g.playerExp);
  r.amount("gold", g.gold, kMaxAmount);
  r.amount("gem", g.gem, kMaxAmount);
  // A negative key count read from the store is left to the time streams, which repair it and
  // store the repair as the scene starts.
  if (r.refusing() || !(g.key < 0)) r.amount("key", g.key, kMaxAmount);
  r.amount("bone", g.bone, kMaxAmount);
  r.amount("Honer", g.Honer, kMaxAmount);
  r.range("ClearStage", g.ClearStage, 0, kMaxWave);
  r.range("MAX_DUNGEON", g.MAX_DUNGEON, 0, kMaxWave);
  r.atLeast0("MAX_REBIRTH", g.MAX_REBIRTH);
  r.atLeast0("MAX_TIME", g.MAX_TIME);
  r.atLeast0("MAX_KILLMONSTER", g.MAX_KILLMONSTER);
  r.atLeast0("MAX_CLEARNUMB", g.MAX_CLEARNUMB);
  r.atLeast0("MAX_VIEWVIDEO", g.MAX_VIEWVIDEO);
  r.range("Fast_Quest_Now_index", g.Fast_Quest_Now_index, 0, kFastQuests);
  r.finite("RaidTime", g.RaidTime);
  // Runs after finite, which has already dealt with NaN and infinity; a value below 0 is left
  // alone.
  r.atMost("RaidTime", g.RaidTime, kRaidTime);

  // Every array at most its length, then the entries the game uses.
  for (const auto& m : recordMembers(&g)) {
    // Each member pointer has its own type, so the choice is made at compile time: numbers and
    // optional texts have no array length to compare and are skipped, and the rest go to length.
    std::visit(
        [&](auto ptr) {
          using T = std::remove_cvref_t<decltype(g.*ptr)>;
          if constexpr (!std::is_arithmetic_v<T> && !std::is_same_v<T, std::optional<std::string>>)
            r.length(m.name, g.*ptr, (fresh.*ptr).size());
        },
        m.ptr);
  }
  for (float& t : g.BuffTime) r.finite("BuffTime", t);
  r.entries("Material_Armor", g.Material_Armor, 0, 4, 0, INT32_MAX);
  r.entries("HeroLv", g.HeroLv, 0, 4, 0, kMaxHeroLevel);
  r.entries("HeroRank", g.HeroRank, 0, 4, 0, kMaxHeroRank);
  r.entries("HeroPlus", g.HeroPlus, 0, 4, 0, kMaxHeroPlus);
  const std::pair<const char*, std::vector<std::int32_t>*> armor[] = {{"Hero_A_1", &g.Hero_A_1},
                                                                      {"Hero_A_2", &g.Hero_A_2},
                                                                      {"Hero_A_3", &g.Hero_A_3},
                                                                      {"Hero_A_4", &g.Hero_A_4},
                                                                      {"Hero_A_5", &g.Hero_A_5}};
  for (const auto& [name, v] : armor) r.entries(name, *v, 0, 4, 0, kMaxArmorLevel);
  r.entries("Dungeon_Clear", g.Dungeon_Clear, 0, 4, 0, kMaxDungeonStage);
  r.entries("ArtipactLv", g.ArtipactLv, 0, 17, 0, kMaxArtifactLevel);
  r.entries("UpgradeLv", g.UpgradeLv, 0, 2, 0, kMaxMaxUpLevel);
  // One entry per call, because the cap depends on the index: a stored 50 stays at index 3 but
  // becomes 20 at index 4.
  for (std::size_t k = 0; k <= 7; ++k)
    r.entries("UpgradeLv_PowerUp", g.UpgradeLv_PowerUp, k, k, 0, k == 2 || k == 4 ? 20 : 100);
  r.entries("QuestLv", g.QuestLv, 0, 5, 0, kMaxQuestLevel);
  // The same array under a second cap: 31 is allowed at index 5 but is above the limit of 30 at
  // index 6.
  r.entries("QuestLv", g.QuestLv, 6, 10, 0, kMaxDungeonStage);
  const std::pair<const char*, std::vector<std::int32_t>*> specials[] = {
      {"Sp_1", &g.Sp_1}, {"Sp_2", &g.Sp_2}, {"Sp_3", &g.Sp_3}, {"Sp_4", &g.Sp_4}, {"Sp_5", &g.Sp_5}};
  for (const auto& [name, v] : specials) r.entries(name, *v, 0, 3, 0, kMaxSpecialLevel);
  // The size is one past the last index; entries stops at the end of the array, so this covers it
  // whole.
  r.entries("Fast_Quest_Now_Value", g.Fast_Quest_Now_Value, 0, g.Fast_Quest_Now_Value.size(), 0, INT32_MAX);
  // The counts held, within the caps of the max-up levels just checked.
  r.range("SoulStone", g.SoulStone, 0, maxUpLevel(g, 0) + 5);
  // Uses the level as already corrected: a stored UpgradeLv[1] of 14 has become 10, so the cap is
  // 3 * 10 + 20 = 50, not 62.
  r.range("PotionHave", g.PotionHave, 0, 3 * maxUpLevel(g, 1) + 20);
  r.range("RaidTicket", g.RaidTicket, 0, maxUpLevel(g, 2) + 2);
}

}  // namespace

std::optional<std::string> OutOfRange(const GameData& g) {
  // apply takes a record it may change, so a const one is copied, though refusing writes nothing
  // to it.
  GameData copy = g;
  Rules r(true);
  apply(copy, r);
  return r.problem();
}

bool IntoRange(GameData& g) {
  // A negative key left for the time streams does not count as a change in the result.
  Rules r(false);
  apply(g, r);
  return r.changed();
}

}  // namespace record
