#pragma once
// The game's sounds and music, synthesised once at start-up and registered with the audio player by
// name. Nothing is read from disk; `fivefold-tool sounds export DIR` writes them out as WAV files
// for listening.
//
// Effects (one-shot, silent at both ends, no DC; each made to a loudness as heard on both channels,
// its loudest 400 ms at -20 LUFS for the frequent ones (click, coin, hits, mine tap), -17 for most,
// -14 for the rare ones (chest, hero death, revive, rebirth, fanfare, stage clear, defeat); no
// true peak over -1 dBTP):
//   sfx_click          taps and button presses
//   sfx_gain           a gain or a purchase: bright two-note coin chime
//   sfx_level_up       a hero level bought: rising arpeggio
//   sfx_error          a refused action: short low buzz
//   sfx_skill_cast     a skill cast: whoosh with a sparkle
//   sfx_chest_open     creak, lid thump and a chime
//   sfx_coin           a pickup reaching its counter: short, soft enough to repeat fast
//   sfx_hit            normal hit
//   sfx_hit_magic      magic hit
//   sfx_hit_critical   critical hit
//   sfx_monster_death  a monster falls
//   sfx_hero_death     a hero falls
//   sfx_revive         a hero revived
//   sfx_heal           party heal
//   sfx_potion         a potion drunk
//   sfx_rebirth        a rebirth
//   sfx_mine_tap       a pick on stone
//   sfx_fanfare        success: a reward claimed
//   sfx_stage_clear    a stage cleared
//   sfx_defeat         the party wiped out
//   sfx_skill_blade, _bow, _arcane, _holy, _shield   the heroes' own skill sounds (menu SFX_SKILL)
// Music (seamless loops at -18 LUFS integrated, a pad carrying each over its loop point):
//   bgm_battle_1..3    normal waves: "Onward" (A minor), "Meadow March" (D major), "Crystal Road" (E minor)
//   bgm_boss_1..2      boss waves: "Iron Gate" (C minor), "Red Moon" (D harmonic minor)
//   bgm_menu           the calm menu loop (F major)
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ff {
class AudioPlayer;
}

inline constexpr int kSoundRate = 44100;

namespace clips {
inline constexpr std::string_view Click = "sfx_click";
inline constexpr std::string_view Gain = "sfx_gain";
inline constexpr std::string_view LevelUp = "sfx_level_up";
inline constexpr std::string_view Error = "sfx_error";
inline constexpr std::string_view SkillCast = "sfx_skill_cast";
inline constexpr std::string_view ChestOpen = "sfx_chest_open";
inline constexpr std::string_view Coin = "sfx_coin";
inline constexpr std::string_view Hit = "sfx_hit";
inline constexpr std::string_view HitMagic = "sfx_hit_magic";
inline constexpr std::string_view HitCritical = "sfx_hit_critical";
inline constexpr std::string_view MonsterDeath = "sfx_monster_death";
inline constexpr std::string_view HeroDeath = "sfx_hero_death";
inline constexpr std::string_view Revive = "sfx_revive";
inline constexpr std::string_view Heal = "sfx_heal";
inline constexpr std::string_view Potion = "sfx_potion";
inline constexpr std::string_view Rebirth = "sfx_rebirth";
inline constexpr std::string_view MineTap = "sfx_mine_tap";
inline constexpr std::string_view Fanfare = "sfx_fanfare";
inline constexpr std::string_view StageClear = "sfx_stage_clear";
inline constexpr std::string_view Defeat = "sfx_defeat";
inline constexpr std::string_view SkillHero[5] = {"sfx_skill_blade", "sfx_skill_bow", "sfx_skill_arcane",
                                                  "sfx_skill_holy", "sfx_skill_shield"};

inline constexpr std::string_view BattleMusic[3] = {"bgm_battle_1", "bgm_battle_2", "bgm_battle_3"};
inline constexpr std::string_view BossMusic[2] = {"bgm_boss_1", "bgm_boss_2"};
inline constexpr std::string_view MenuMusic = "bgm_menu";
}  // namespace clips

// ---- The numbered sound lists the scenes hold, as clip names ("" for a number no one plays) ----

// EffectManager.AudioSound_ (AudioPlay(n)): 0 click, 1 gain or purchase, 2 error, 4 hero level-up,
// 6 mine tap, 10 reward claimed.
std::string_view EffectSoundClip(int n);
// EffectManager.AudioSound_Click, AudioSound_Success, AudioSound_Error: one clip each (element 0).
std::string_view ClickSoundClip(int n);
std::string_view SuccessSoundClip(int n);
std::string_view ErrorSoundClip(int n);
// Manager_Effect.SFX_EF (PlaySfx(n)): 0 skill cast, 1 normal hit, 2 magic hit, 3 critical hit,
// 4 monster death, 5 chest opening, 6 hero death, 7 revive, 8 party heal, 9 potion, 10 stage clear,
// 11 defeat, 12 rebirth.
std::string_view BattleEffectClip(int n);
// Manager_Effect2.SFX_EF: 0 coin pickup.
std::string_view PickupEffectClip(int n);
// UIEF_W_Script.SFX_EF (menu PlaySfx(n)): 0 heal, 1 revive.
std::string_view MenuEffectClip(int n);
// UIEF_W_Script.SFX_SKILL (PlaySfx_Skill(n)): hero n's skill, 0 blade, 1 bow, 2 arcane, 3 holy,
// 4 shield.
std::string_view MenuSkillClip(int n);
// InGameBgm.GAME_BGM[track] / GAME_BGM_BOSS[track], track 0..9: the three battle loops and the
// two boss loops take turns.
std::string_view BattleMusicClip(int track, bool boss);

struct SoundList {
  std::string_view name;  // the list as the scenes call it, e.g. "AudioSound_"
  std::span<const std::string_view> clips;
};
// Every list above, for tools and checks.
std::span<const SoundList> GameSoundLists();

// ---- Synthesis ----

struct GameSound {
  std::string name;
  bool music = false;                 // a seamless loop for playMusic; otherwise a one-shot effect
  std::vector<std::int16_t> samples;  // mono at kSoundRate
};

// Every clip above, effects first, in the order of the list at the top of this file. The clips are
// made on `threads` threads (0: as many as the machine has, up to 8); the samples are the same
// whatever the number.
std::vector<GameSound> SynthesizeGameSounds(unsigned threads = 0);
// Synthesises every clip and hands it to the player.
void RegisterGameSounds(ff::AudioPlayer& audio);
