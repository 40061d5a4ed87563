/*
 * Calls a DataBaseScript method picked by its name in text, turning text arguments into the
 * method's own parameter types and its result into JSON text. A constant table pairs each name
 * with function pointers made by Binding, which reads the parameter and result types off the
 * method pointer, so a row needs no types written out. CallOperation and CheckCall both start in
 * find, which settles the name and the argument count; the typed part relies on that count when it
 * indexes the arguments. A refused call ends in a CallError before the method runs.
 */
#include "rules/rules_call.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "record/record_json.hpp"
#include "rules/data_base_script.hpp"

namespace rules {

namespace {

// Arguments ---------------------------------------------------------------------------------

template <class A>
constexpr const char* kindName() {
  // The assertion in the last branch depends on A, so it fires only when that branch is chosen:
  // listing a method with, say, a std::string parameter stops the build here.
  if constexpr (std::is_same_v<A, int>)
    return "integer";
  else if constexpr (std::is_same_v<A, float>)
    return "float";
  else if constexpr (std::is_same_v<A, double>)
    return "number";
  else if constexpr (std::is_same_v<A, bool>)
    return "0 or 1";
  else
    static_assert(sizeof(A) == 0, "an operation argument is an int, a float, a double or a bool");
}

template <class A>
std::optional<A> parse(const std::string& s) {
  const char* first = s.data();
  const char* last = s.data() + s.size();
  // Exactly "0" or "1", as the kind's text says: "true", "01" and an empty text are refused.
  if constexpr (std::is_same_v<A, bool>) {
    if (s == "0") return false;
    if (s == "1") return true;
    return std::nullopt;
  } else {
    A v{};
    std::from_chars_result r;
    if constexpr (std::is_same_v<A, int>)
      r = std::from_chars(first, last, v);
    else
      r = std::from_chars(first, last, v, std::chars_format::general);
    // from_chars stops at the first character that does not fit and still reports success, so the
    // end is compared too: "3.5" for an int reads 3, stops at the point and is refused. Leading
    // spaces and a plus sign are not skipped either, and a value out of range sets ec.
    if (s.empty() || r.ec != std::errc() || r.ptr != last) return std::nullopt;
    // from_chars also reads "inf" and "nan"; they are refused so that no operation is called with
    // one.
    if constexpr (!std::is_same_v<A, int>)
      if (!std::isfinite(v)) return std::nullopt;
    return v;
  }
}

// Results -----------------------------------------------------------------------------------

void put(std::string& out, int v) { record::appendInt(out, v); }
void put(std::string& out, std::int64_t v) { record::appendInt(out, v); }
void put(std::string& out, float v) { record::appendFloat(out, v); }
void put(std::string& out, double v) { record::appendDouble(out, v); }
// A const char* would land here, because a pointer converts to bool before it becomes a
// std::string; a text result has to be a std::string.
void put(std::string& out, bool v) { record::appendBool(out, v); }
void put(std::string& out, const std::string& v) { record::appendText(out, v); }
void put(std::string& out, const ff::Color& c) {
  char buf[8];
  // '#', six hex digits and the terminator fill the 8 bytes when each component is 0 to 255: 255,
  // 90, 74 gives "#ff5a4a".
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
  record::appendText(out, std::string(buf));
}
// The element overloads have to be declared above this template: int, float and the like belong to
// no namespace, so a later overload would not be found for them.
template <class T, std::size_t N>
void put(std::string& out, const std::array<T, N>& a) {
  out += '[';
  for (std::size_t i = 0; i < N; ++i) {
    if (i) out += ',';
    put(out, a[i]);
  }
  out += ']';
}

// Operations ----------------------------------------------------------------------------------

// "hero number, hero level" with the kinds: "hero number (integer), hero level (integer)".
template <class... A>
std::string describe(std::string_view params) {
  if constexpr (sizeof...(A) == 0) {
    return "no arguments";
  } else {
    static constexpr const char* kinds[] = {kindName<A>()...};
    std::string out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < sizeof...(A); ++i) {
      // With "hero, level" the first comma is at 4, giving "hero"; the second search finds none,
      // and min turns that into the size, 11, so the rest, " level", is taken and loses its space.
      const std::size_t comma = std::min(params.find(',', start), params.size());
      std::string_view one = params.substr(start, comma - start);
      while (!one.empty() && one.front() == ' ') one.remove_prefix(1);
      if (i) out += ", ";
      out.append(one).append(" (").append(kinds[i]).append(")");
      // Held to the size so that substr cannot throw when there are fewer names than arguments;
      // such an argument shows its kind with an empty name.
      start = std::min(comma + 1, params.size());
    }
    return out;
  }
}

// Worded to follow the quoted argument in checkOne's message. The last branch stands for bool, as
// kindName stops the build for other types.
template <class A>
constexpr const char* notKind() {
  if constexpr (std::is_same_v<A, int>)
    return "is not an integer";
  else if constexpr (std::is_same_v<A, float>)
    return "is not a float";
  else if constexpr (std::is_same_v<A, double>)
    return "is not a number";
  else
    return "is not 0 or 1";
}

// Gives, for example: GetHeroData: argument 2 "x" is not an integer; it takes hero (integer),
// level (integer).
[[noreturn]] void fail(std::string_view name, const std::string& problem, const std::string& takes) {
  throw CallError(std::string(name) + ": " + problem + "; it takes " + takes);
}

// The method pointer is a template argument, so call and check are plain static functions without
// state, and their addresses fit the same Operation fields whatever the method's types are.
template <auto M, class R, class... A>
struct BindingOf {
  static constexpr std::size_t arity = sizeof...(A);
  static std::string takes(std::string_view params) { return describe<A...>(params); }
  // args must hold exactly arity texts: they are indexed without a bounds check, and find has
  // compared the count before.
  static std::string call(DataBaseScript& r, std::span<const std::string> args, std::string_view name,
                          std::string_view params) {
    return callWith(r, args, name, params, std::index_sequence_for<A...>{});
  }
  static void check(std::span<const std::string> args, std::string_view name, std::string_view params) {
    checkWith(args, name, params, std::index_sequence_for<A...>{});
  }

 private:
  template <std::size_t... I>
  static std::string callWith(DataBaseScript& r, [[maybe_unused]] std::span<const std::string> args,
                              [[maybe_unused]] std::string_view name, [[maybe_unused]] std::string_view params,
                              std::index_sequence<I...>) {
    // Every argument is parsed before the first is checked. The checks then run left to right, so
    // the first bad argument is the one reported, and the optionals are dereferenced only once all
    // of them hold a value.
    const std::tuple<std::optional<A>...> parsed{parse<A>(args[I])...};
    (checkOne(I, std::get<I>(parsed).has_value(), notKind<A>(), args, name, params), ...);
    std::string out;
    // The result's type picks the put overload at compile time. An exception from the method
    // passes through, and the partial text is dropped.
    put(out, (r.*M)(*std::get<I>(parsed)...));
    return out;
  }
  // The same parse, order and messages as callWith, but without a rules object, so both refuse the
  // same arguments in the same words.
  template <std::size_t... I>
  static void checkWith([[maybe_unused]] std::span<const std::string> args, [[maybe_unused]] std::string_view name,
                        [[maybe_unused]] std::string_view params, std::index_sequence<I...>) {
    (checkOne(I, parse<A>(args[I]).has_value(), notKind<A>(), args, name, params), ...);
  }
  static void checkOne(std::size_t i, bool ok, const char* problem, std::span<const std::string> args,
                       std::string_view name, std::string_view params) {
    // Positions count from 0 in the code and from 1 in the message. The list of what the operation
    // takes is built only on a failure.
    if (!ok) fail(name, "argument " + std::to_string(i + 1) + " \"" + args[i] + "\" " + problem, takes(params));
  }
};

// Left undefined, so a static method or a data member, which fits neither specialization below,
// stops the build. An overloaded method cannot be listed either, as its name alone does not pick
// one overload.
template <auto M>
struct Binding;
template <class R, class... A, R (DataBaseScript::*M)(A...)>
struct Binding<M> : BindingOf<M, R, A...> {};
// A const method has a pointer type of its own, hence the second specialization; both lead to the
// same BindingOf.
template <class R, class... A, R (DataBaseScript::*M)(A...) const>
struct Binding<M> : BindingOf<M, R, A...> {};

// One row of the table. The views point at string literals, so they stay valid for the whole run.
struct Operation {
  std::string_view name;
  std::string_view params;  // one name per argument, comma-separated
  std::size_t arity;
  std::string (*takes)(std::string_view params);
  std::string (*call)(DataBaseScript&, std::span<const std::string>, std::string_view name, std::string_view params);
  void (*check)(std::span<const std::string>, std::string_view name, std::string_view params);
};

// #NAME makes the callable name the method's exact spelling, so renaming a method renames the
// operation for scripts too.
#define RULES_OP(NAME, PARAMS)                                                                          \
  Operation {                                                                                           \
#NAME, PARAMS, Binding < &DataBaseScript::NAME> ::arity, &Binding < &DataBaseScript::NAME> ::takes, \
        &Binding < &DataBaseScript::NAME> ::call, &Binding < &DataBaseScript::NAME> ::check             \
  }

// The order here is the order OperationList prints. The parameter names are matched to the
// arguments by position and the compiler does not compare their number, so keep them in step by
// hand, with no comma inside a name.
const Operation kOperations[] = {
    // Hero and party stats
    RULES_OP(GetHeroData, "hero, level"),
    RULES_OP(GetHeroData_JustAbility, "hero, level"),
    RULES_OP(GetArmorAbilty, "hero"),
    RULES_OP(Get_Armor_Data_Persent, "hero"),
    RULES_OP(Get_Plus_Normal_Ability, "plus level"),
    RULES_OP(GET_HERO_PLUS_DATA, "milestone"),
    RULES_OP(GET_PLUS_DATA_END, "plus level"),
    RULES_OP(Check_Plus_Ability_Bool, "milestone, plus level"),
    RULES_OP(OutData_All_Plus_String_with_Type, "milestone"),
    RULES_OP(GetAdded_Data, ""),
    RULES_OP(GetDps, ""),
    RULES_OP(GetDps_With_Lv, "level"),
    // Monsters
    RULES_OP(GetMonsterData, "monster, level"),
    RULES_OP(GetMonsterData_Boss, "monster, level"),
    RULES_OP(Get_Data_Int_Float_Multiple, "value, factor"),
    // Skills and speed
    RULES_OP(GetSkillAbility, "skill"),
    RULES_OP(GetSkillAbility_Heal, "skill"),
    RULES_OP(GetSkill_Time, "skill"),
    RULES_OP(Get_Heal_Coldtime, "rank"),
    RULES_OP(Get_Total_Coldtime_Persent_by_Skill, "skill"),
    RULES_OP(Get_Total_Coldtime_Plus_Persent, ""),
    RULES_OP(Get_Total_Player_Coldtime_float_by_Skill, "skill, as factor"),
    RULES_OP(Get_Total_Time_Speed_Up, ""),
    RULES_OP(Get_Player_TimeSpeed, ""),
    RULES_OP(Get_Sprite_Name_Hero, "hero, rank"),
    RULES_OP(Get_String_Name_Hero, "hero, rank"),
    // Prices and caps
    RULES_OP(GetPriceUpgradeHero, "hero level"),
    RULES_OP(Get_Upgrade_Multy_Numb, "setting index"),
    RULES_OP(GetPriceHeroArmor, "hero, rank"),
    RULES_OP(Get_Price_Armor, "armor level"),
    RULES_OP(Get_Price_POWERUP, "power-up"),
    RULES_OP(Get_PowerUp_NAME, "power-up"),
    RULES_OP(Get_PowerUp_TEXT, "power-up"),
    RULES_OP(Get_PowerUp_Value, "power-up, level"),
    RULES_OP(Get_PowerUp_MAXLV, "power-up"),
    RULES_OP(Check_Powerup_Red, ""),
    RULES_OP(Get_Price_MAXUP, "max-up"),
    RULES_OP(Get_MAXUP_Value, "max-up, level"),
    RULES_OP(Get_MAXUP_MAXLV, "max-up"),
    RULES_OP(Max_Soulstone, ""),
    RULES_OP(Max_Poiton, ""),
    RULES_OP(Max_Raid_Ticekt, ""),
    RULES_OP(Get_Price_Hero_Plus, "plus level"),
    RULES_OP(GetData_Artifact_Csv, "artifact"),
    RULES_OP(GetArtipactPrice, "artifact, level"),
    RULES_OP(GetArtipactValue, "artifact, level"),
    RULES_OP(Get_Artipact_Price_Type, "artifact"),
    RULES_OP(Get_Artipact_MAXLV, "artifact"),
    RULES_OP(Get_String_Name_Artifact, "artifact"),
    RULES_OP(Get_Sprite_Name_Artifact, "artifact"),
    RULES_OP(Get_Armor_NAME, "armor piece"),
    RULES_OP(Get_Armor_TEXT, "armor piece"),
    RULES_OP(GetData_Speacial_Data, "hero, special, level"),
    RULES_OP(GetData_Speacial_Name, "hero, special"),
    RULES_OP(GetData_Speacial_Text, "hero, special"),
    // Rebirth, quests and rewards
    RULES_OP(GetKey_Rebirth, "highest stage (not read), rebirth type"),
    RULES_OP(GetHoner_Rebirth, "highest stage"),
    RULES_OP(Max_Honor_Get_Rebirth, "highest stage"),
    RULES_OP(Quest_Data, "quest, quest level"),
    RULES_OP(Quest_Bool, "quest"),
    RULES_OP(Quest_Text, "quest"),
    RULES_OP(Quest_Get_Gem, "quest"),
    RULES_OP(Get_Persent_CHEST, ""),
    RULES_OP(Get_Boss_Map_Data, "dungeon mode, stage"),
    RULES_OP(Get_Drop_Armor_Ruby_By_Boss, "dungeon mode, stage"),
    RULES_OP(GetData_Dungeon_Name, "dungeon mode"),
    RULES_OP(Get_Color_Dungeon_Mode, "dungeon mode"),
    RULES_OP(WaveToStage, "wave"),
    RULES_OP(GetGold_OrbitAds, ""),
    RULES_OP(GetGold_Dps, "gems"),
    RULES_OP(Get_Potion_Ability, ""),
    // Formatting
    RULES_OP(Get_String_Number_Gold, "amount"),
    RULES_OP(SecondToTime, "seconds"),
    RULES_OP(SecondToTime_3, "seconds"),
};

#undef RULES_OP

// Names match whole and case-sensitively. The reference points into the static table, so callers
// may keep it.
const Operation& find(std::string_view name, std::span<const std::string> args) {
  for (const Operation& op : kOperations) {
    if (op.name != name) continue;
    if (args.size() != op.arity)
      fail(name, std::to_string(args.size()) + (args.size() == 1 ? " argument given" : " arguments given"),
           op.takes(op.params));
    return op;
  }
  // Not through fail, since an unknown name has no argument list to show.
  throw CallError(std::string(name) + ": no such rules operation (fivefold-tool rules list names them)");
}

}  // namespace

// Needs no rules object, so a script's calls can be checked before one is made.
void CheckCall(std::string_view name, std::span<const std::string> args) {
  const Operation& op = find(name, args);
  op.check(args, name, op.params);
}

std::string CallOperation(DataBaseScript& rules, std::string_view name, std::span<const std::string> args) {
  const Operation& op = find(name, args);
  return op.call(rules, args, name, op.params);
}

// An entry reads "GetDps: no arguments" or "GetDps_With_Lv: level (" with its kind and ")".
std::vector<std::string> OperationList() {
  std::vector<std::string> out;
  out.reserve(std::size(kOperations));
  for (const Operation& op : kOperations) out.push_back(std::string(op.name) + ": " + op.takes(op.params));
  return out;
}

}  // namespace rules
