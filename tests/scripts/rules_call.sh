#!/usr/bin/env bash
# fivefold-tool rules call: a sample of the rules against the game's own worked numbers, on the
# shipped tables, and the refusals of bad calls.
set -euo pipefail
tool=$2
data=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# check EXPECTED NAME [ARG ...] [--record FILE] [--pref K=V]
check() {
  local expected=$1
  shift
  local got
  got=$("$tool" rules call "$@" --data "$data")
  if [ "$got" != "$expected" ]; then
    echo "rules call $*: got $got, expected $expected"
    exit 1
  fi
}
record() {  # record NAME JSON: a record holding only these members, the rest at their defaults
  printf '%s' "$2" >"$dir/$1.json"
  echo "$dir/$1.json"
}

# Hero and party stats
check '[50,500,1000,0]' GetHeroData 0 0
check '[87,400,750,0]' GetHeroData 2 0 --record "$(record rank3 '{"HeroRank":[0,0,3,0,0]}')"
check '[0,0,0,0,0]' GET_PLUS_DATA_END 9
check '[30,0,0,0,0]' GET_PLUS_DATA_END 10
check '[90,90,45,90,90]' GET_PLUS_DATA_END 100
check '[0,0,0,0,0,0,0,0,0,10,50,10,50]' GetAdded_Data
check '1' Get_Total_Player_Coldtime_float_by_Skill 0 1 --record "$(record slow '{"Hero_A_1":[0,0,0,-500,0]}')"
fast=$(record fast '{"ArtipactLv":[10]}')
check '1' Get_Player_TimeSpeed --record "$fast" --pref Player_TimeSpeed=1
check '0' Get_Total_Time_Speed_Up --record "$fast" --pref Player_TimeSpeed=1
check '[0,0,0,0]' GetHeroData_JustAbility 5 3
check '[0,0,0,0]' GetArmorAbilty 5
check '[0,0,0,0,0]' Get_Armor_Data_Persent 5

# Prices and caps
check '10' GetPriceUpgradeHero 0
check '510' GetPriceUpgradeHero 10
check '1700' Get_Price_POWERUP 0 --record "$(record pu4 '{"UpgradeLv_PowerUp":[4]}')"
check '5100' Get_Price_POWERUP 0 --record "$(record pu5 '{"UpgradeLv_PowerUp":[5]}')"
check '500' Get_Price_MAXUP 0
check '16500' Get_Price_MAXUP 0 --record "$(record mu4 '{"UpgradeLv":[4]}')"
check '10' Get_Price_Armor 0
check '960245' Get_Price_Hero_Plus 80
check '810275' Get_Price_Hero_Plus 90
check '20' Get_PowerUp_MAXLV 2
check '100' Get_PowerUp_MAXLV 3
# A 10 % hero price reduction from artifact 8, when its value per level divides 10.
IFS=, read -r _ _ _ value8 _ <<<"$("$tool" rules call GetData_Artifact_Csv 8 --data "$data" | tr -d '[]')"
if [ "$value8" -gt 0 ] && [ $((10 % value8)) -eq 0 ]; then
  check '459' GetPriceUpgradeHero 10 --record "$(record reduce "{\"ArtipactLv\":[0,0,0,0,0,0,0,0,$((10 / value8))]}")"
fi
# Artifact prices: c + L^2 x (c / 2), the halving in integers.
for n in $(seq 0 17); do
  IFS=, read -r _ _ _ _ _ _ c _ <<<"$("$tool" rules call GetData_Artifact_Csv "$n" --data "$data" | tr -d '[]')"
  check "$c" GetArtipactPrice "$n" 0
  check "$((c + 9 * (c / 2)))" GetArtipactPrice "$n" 3
done

# Rebirth, quests and rewards
check '1' GetKey_Rebirth 0 0 --record "$(record wave5 '{"ClearStage":5}')"
check '2' GetKey_Rebirth 0 1 --record "$dir/wave5.json"
check '2' GetKey_Rebirth 0 2 --record "$dir/wave5.json"
check '400' GetKey_Rebirth 0 0 --record "$(record wave100 '{"ClearStage":100}')"
check '800' GetKey_Rebirth 0 1 --record "$dir/wave100.json"
check '1' Max_Honor_Get_Rebirth 49
check '20' Max_Honor_Get_Rebirth 1049
check '20' Max_Honor_Get_Rebirth 5000
check '1' GetHoner_Rebirth 49
for seed in $(seq 1 30); do
  honor=$("$tool" rules call GetHoner_Rebirth 1049 --seed "$seed" --data "$data")
  if [ "$honor" -lt 1 ] || [ "$honor" -gt 20 ]; then echo "honor $honor outside 1..20"; exit 1; fi
done
check 'true' Quest_Bool 6 --record "$(record q29 '{"QuestLv":[0,0,0,0,0,0,29],"Dungeon_Clear":[30]}')"
check 'false' Quest_Bool 6 --record "$(record q30 '{"QuestLv":[0,0,0,0,0,0,30],"Dungeon_Clear":[30]}')"
check '[50,50,30,0,110]' Quest_Data 0 0 --record "$(record wave51 '{"MAX_DUNGEON":51}')"
check '35' Get_Persent_CHEST
check '38' Get_Persent_CHEST --record "$(record chest0 '{"Sp_2_bool":[false,false,false,true],"Sp_2":[0,0,0,0]}')"
check '52' Get_Persent_CHEST --record "$(record chest20 '{"Sp_2_bool":[false,false,false,true],"Sp_2":[0,0,0,20]}')"
check '100' WaveToStage 200
check '1' WaveToStage 201
check '[0,1,1,1,1,1,1,0,1,0]' Get_Boss_Map_Data 7 1
check '10' Get_Potion_Ability

# Formatting
check '"1,234,567"' Get_String_Number_Gold 1234567
check '"1.234.567"' Get_String_Number_Gold 1234567 --group-separator .
check '"999"' Get_String_Number_Gold 999
check '"0"' Get_String_Number_Gold 0
check '""' Get_String_Number_Gold 0.4
check '"1"' Get_String_Number_Gold 0.5
check '"00:59"' SecondToTime 59
check '"01:00"' SecondToTime 60
check '"01:40"' SecondToTime 3700
check '"0:00"' SecondToTime 0
check '"0:00"' SecondToTime -5
check '"01:01:01"' SecondToTime_3 3661
check '"10:00:00"' SecondToTime_3 36000
check '"100:00:00"' SecondToTime_3 360000

# Refusals: one line naming the operation and what it takes, exit status 1.
refused() {  # refused PATTERN NAME [ARG ...]
  local pattern=$1
  shift
  if "$tool" rules call "$@" --data "$data" >"$dir/out" 2>"$dir/err"; then
    echo "rules call $* was not refused"
    exit 1
  fi
  grep -q -- "$pattern" "$dir/err" || { echo "rules call $*: $(cat "$dir/err")"; exit 1; }
  [ "$(wc -l <"$dir/err")" -eq 1 ] || { echo "rules call $*: more than one line"; exit 1; }
  [ ! -s "$dir/out" ] || { echo "rules call $*: printed a result"; exit 1; }
}
refused 'GetHeroDat: no such rules operation' GetHeroDat 0 0
refused 'GetHeroData: 1 argument given; it takes hero (integer), level (integer)' GetHeroData 0
refused 'GetHeroData: argument 2 "x" is not an integer' GetHeroData 0 x
refused 'is not 0 or 1' Get_Total_Player_Coldtime_float_by_Skill 0 2
refused 'GetMonsterData: monster 999999 is not in the monster table' GetMonsterData 999999 1
refused 'is not KEY=VALUE' GetDps --pref Language
echo '{"HeroLv":"many"}' >"$dir/bad.json"
refused 'HeroLv' GetDps --record "$dir/bad.json"
"$tool" rules list | grep -q '^Get_Data_Int_Float_Multiple: value (integer), factor (float)$'
echo ok
