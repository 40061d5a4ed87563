#pragma once
// The battle's feedback: effect, sound and popup catalogues, numbers drawn with digit pictures,
// battle music, the ground tiles and the small self-running effect components. The catalogues
// hold templates and the battle spawns them by entry number (battle/feedback_ids.hpp names them).
// Every template sizes itself by the layer it lands in, so the same entry works in the field
// (world units) and on the interface (reference pixels). Spawned effects remove themselves.
//
// One file per kind: feedback_effects.cpp (Manager_Effect, Manager_Effect2 and the field
// effects), feedback_numbers.cpp (digit and text numbers), feedback_messages.cpp (EffectManager,
// banners, popups, messages and captions), feedback_objects.cpp (InGame_ObjectManager, pickups,
// skill looks), feedback_music.cpp, feedback_ground.cpp, feedback_camera.cpp (the shake),
// feedback_components.cpp (the self-running components), feedback_motion.cpp (the motion and
// captions of feedback_motion.hpp) and feedback.cpp (what they share, feedback_looks.hpp, and
// the catalogues' assembly).
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "battle/feedback_ids.hpp"
#include "platform/engine.hpp"
#include "platform/widgets.hpp"

// What the feedback reads from the battle that runs it, one per engine. The battle controller
// points these at its own fields when it comes alive and clears them when it goes; unset, the
// wave reads as 0.
struct FeedbackState {
  const int* NowWave = nullptr;         // the stage battle's current wave
  const int* BossBackground = nullptr;  // the boss scene's ground picture
  int Wave() const { return NowWave ? *NowWave : 0; }
  static FeedbackState& Of(ff::Engine& engine);
};

// A one-shot sound player that can be muted on its own ("effectoff" silences every one).
struct FeedbackAudio {
  bool mute = false;
  void PlayOneShot(std::string_view clip) const;
};

// ---- Effects (feedback_effects.cpp) ---------------------------------------------------------

class Manager_Effect : public ff::Component {
 public:
  FF_PER_ENGINE(Manager_Effect*, instance) = nullptr;

  std::vector<ff::Template> FX_Slash_Hero;  // element h: hero h's slash
  ff::Template FX_Slash_Enemey;
  ff::Template FX_HIT_Normal, FX_HIT_Magic;
  std::vector<ff::Template> EF_TEXT;        // floating numbers by style (fx::number)
  std::vector<ff::Template> EF_ETC;         // field effects (fx::effect)
  std::vector<ff::Template> EF_UI;          // banners (fx::banner)
  std::vector<ff::Template> EF_SKILL_PING;  // element h: hero h's cast ping
  std::vector<std::string> SFX_EF;          // clips (fx::battle_sound)
  FeedbackAudio Audio_This;
  float HitRotation = 0;  // degrees the hit sparks are turned by

  ff::Object* FieldRoot = nullptr;  // where field effects go (world layer)
  ff::Object* UiRoot = nullptr;     // where banners and flashes go (UI layer)
  ff::Vec2 BannerAt{360, 290};      // reference point of the banners, over the field

  void awake() override;
  void onDestroy() override;

  // A hit spark at a world point: FX_HIT_Normal for kind != 0, FX_HIT_Magic for kind 0.
  void Make_FX_Hit(int kind, float x, float y, float z);
  void PlaySfx(int clip);

  // Spawns a template in the field at a world point (nullptr for an empty template).
  ff::Object* Spawn(const ff::Template& tmpl, ff::Vec2 worldPosition);
  // Spawns a template where an object is: on the interface for UI objects, else in the field.
  ff::Object* SpawnAt(const ff::Template& tmpl, const ff::Object& at);
  // Spawns EF_ETC[n] at a world point; an entry that is missing or empty spawns nothing.
  ff::Object* Make_EF_ETC(int n, ff::Vec2 worldPosition);
  // Spawns number style EF_TEXT[style] at a world point and sends it "SetTextData" with value;
  // nothing while "Q_TEXTIMG" is set.
  ff::Object* Make_EF_TEXT(int style, ff::Vec2 worldPosition, int value);
  // Spawns banner EF_UI[n] on the interface.
  ff::Object* Make_EF_UI(int n);

  std::span<const ff::OpEntry> ops() const override;
};

class Manager_Effect2 : public ff::Component {
 public:
  FF_PER_ENGINE(Manager_Effect2*, instance) = nullptr;
  std::vector<std::string> SFX_EF;  // fx::pickup_sound
  FeedbackAudio Audio_This;

  void awake() override;
  void onDestroy() override;
  void PlaySfx(int clip);
  std::span<const ff::OpEntry> ops() const override;
};

// ---- Objects (feedback_objects.cpp) ---------------------------------------------------------

class InGame_ObjectManager : public ff::Component {
 public:
  FF_PER_ENGINE(InGame_ObjectManager*, instance) = nullptr;

  std::vector<std::string> Enemy_Ani;  // monster picture by monster kind ("Mon_<kind>"; 0 unused)
  // Hero h's picture by rank, in Hero_Ani_<h+1> ("K_1".."K_5" for hero 0).
  std::vector<std::string> Hero_Ani_1, Hero_Ani_2, Hero_Ani_3, Hero_Ani_4, Hero_Ani_5;
  // Pickups: picture, a Collider tagged "ITEMBOX" and a soft glow; their flight and credit belong
  // to the battle. Ob_GOLD holds the coins worth 1, 10, 100 and 1000.
  std::vector<ff::Template> Ob_GOLD;
  ff::Template Ob_GEM, Ob_BONE, Ob_HEAL, Ob_POTION, Ob_SOULSTONE;
  // Element h: the look of hero h's skill strike. It does not remove itself: the skill object's
  // life belongs to the battle's skill component.
  std::vector<ff::Template> Ob_Skill;

  void awake() override;
  void onDestroy() override;
  const std::vector<std::string>& HeroAni(int hero) const;
};

// ---- Banners and messages (feedback_messages.cpp) -------------------------------------------

class EffectManager : public ff::Component {
 public:
  FF_PER_ENGINE(EffectManager*, instance) = nullptr;

  FeedbackAudio Audio_This;
  std::vector<std::string> AudioSound_;  // fx::sound
  std::vector<std::string> AudioSound_Click;
  std::vector<std::string> AudioSound_Success;
  std::vector<std::string> AudioSound_Error;           // fx::error_sound
  std::vector<ff::Template> SystemMessageOb;           // system message by colour (fx::message)
  std::vector<ff::Template> System_Text_Passive;       // special-ability caption by style (fx::passive)
  std::vector<ff::Template> SYSOB_GETITEM;             // gain popup: 0 gold, 1 gems
  std::vector<ff::Template> SYSOB_GET_ARMOR_MATERIAL;  // gain popup by armor material (hero)
  ff::ObjectRef OB_MSG;                                // the gain popup on screen
  std::string String_Msg_Ins;
  bool UI_ACTIVE = true;

  ff::Object* UiRoot = nullptr;  // where popups and messages appear
  ff::Vec2 PopupAt{360, 182};    // the gain popup, under the counters
  ff::Vec2 MessageAt{360, 26};   // the first system message, over the header; a second one below it
  static constexpr float kMessageRow = 50;

  void awake() override;
  void onDestroy() override;

  void AudioPlay(int n);
  void AudioPlay_Click(int n);
  void AudioPlay_Success(int n);
  void AudioPlay_Error(int n);
  // Gain popups: "+" and the amount; a new one replaces the one on screen.
  void POPUP_SYSMSG(int currency, double amount);
  void Popup_Msg_GetGold(double amount);
  void Popup_Msg_GetGem(double amount);
  void POPUP_SYSMSG_ARMOR_MATERIAL(int material, double amount);
  // A message in colour `colour` (fx::message); an unknown one is shown as a neutral message.
  void SystemMessage(const std::string& text, int colour);

  std::span<const ff::OpEntry> ops() const override;

 private:
  void ShowGainPopup(const ff::Template* tmpl, double amount);
};

// ---- Numbers (feedback_numbers.cpp) ---------------------------------------------------------

// A number of up to six digit pictures; seven to nine digits show the thousands with a "K" mark,
// ten or more show 999999.
class Img_Text : public ff::Component {
 public:
  std::array<ff::Sprite*, 6> NumberRender{};  // place 0 = ones
  std::array<std::string, 10> Sprite_;        // digit pictures 0..9
  ff::Object* OB_K = nullptr;
  ff::Object* OB_K_DEACTIVE = nullptr;
  // When set, the object holding the renderers (ones at its origin, higher places to the left,
  // the mark to the right) is moved so that what shows is centred; RowStep is the digit spacing.
  ff::Object* Row = nullptr;
  float RowStep = 0;

  void SetTextData(int value);
  std::span<const ff::OpEntry> ops() const override;
};

class Img_Text_Cri : public Img_Text {
 public:
  ff::Object* CRI_TEXT_POS = nullptr;  // the "critical" caption
  ff::Vec2 CaptionUnit{1, 1};          // local units per caption step, y signed by the layer's up

  void SetTextData(int value);
  std::span<const ff::OpEntry> ops() const override;
};

// The digits Img_Text shows for a value, renderer 0 first (-1 for a hidden renderer), and whether
// the thousands mark shows.
struct DigitLayout {
  std::array<int, 6> digit{};  // -1: hidden
  bool thousands = false;
};
DigitLayout LayoutDigits(int value);

class DamageText_Script : public ff::Component {
 public:
  ff::Label* Label_DamageTextLabel = nullptr;
  void SetDamageText(int value);
  std::span<const ff::OpEntry> ops() const override;  // also answers "SetTextData"
};

// ---- Music (feedback_music.cpp) -------------------------------------------------------------

class InGameBgm : public ff::Component {
 public:
  FF_PER_ENGINE(InGameBgm*, instance) = nullptr;
  std::vector<std::string> GAME_BGM;       // ten normal tracks
  std::vector<std::string> GAME_BGM_BOSS;  // ten boss tracks
  int Bgm_Clip_Num = 0;
  bool bool_boss = false;

  void awake() override;
  void start() override;
  void onDestroy() override;
  // Music for the battle's current wave (FeedbackState::Wave()).
  void SetBgm();
  void SetBgmForWave(int wave);
  void OFFBGM();
  void ONBGM();
  std::span<const ff::OpEntry> ops() const override;

 private:
  const std::string& Track(int t, bool boss) const;
};

// ---- Ground (feedback_ground.cpp) -----------------------------------------------------------

class ItemManager : public ff::Component {
 public:
  FF_PER_ENGINE(ItemManager*, instance) = nullptr;
  std::vector<std::string> SpriteTile;  // ground picture by index ("Tile_<n>")
  std::vector<std::string> SpriteBack;  // field backdrop by the same index ("BG_<n>")
  void awake() override;
  void onDestroy() override;
};

class GroundTile : public ff::Component {
 public:
  ff::Sprite* SpriteThis = nullptr;
  std::vector<std::string> SpriteTile;  // empty: ItemManager's
  bool FirstRun = true;
  bool bool_bossmode = false;

  void start() override;
  void onEnable() override;
  void SetMap(int picture);
  // The current wave's ground (or the boss scene's).
  void SetTile();
  std::span<const ff::OpEntry> ops() const override;

 private:
  const std::vector<std::string>& Tiles() const;
};

class GroundTile_Manager : public ff::Component {
 public:
  std::vector<GroundTile*> Sprite_Tiles;
  ff::Sprite* Sprite_Back = nullptr;  // the field backdrop, when the scene has one
  void SetMap(int picture);
  std::span<const ff::OpEntry> ops() const override;
};

// ---- Self-running effect components (feedback_components.cpp) ------------------------------

struct Vec3 {
  float x = 0, y = 0, z = 0;
};

// Grows its object by speed x frame time each frame (y never below 0).
class Slash : public ff::Component {
 public:
  Vec3 speed{1, 1, 1};
  Vec3 Vec3_Scale{1, 1, 1};
  void start() override;
  void update(float dt) override;
};

class ParticleSetting : public ff::Component {
 public:
  float LifeTime = 1;
  bool RandomRotation = false;
  Vec3 PositionOffset;
  void start() override;
  void update(float dt) override;

 private:
  float age_ = 0;
};

class Des_Time : public ff::Component {
 public:
  float DESTIME = 1;
  void update(float dt) override;

 protected:
  float age_ = 0;
};

class Des_This_Btn : public Des_Time {
 public:
  void Des_this_button();
  std::span<const ff::OpEntry> ops() const override;
};

// The field is flat and faces the camera, so turning to it, once or every frame, leaves the
// drawing as it is; it takes no frame time.
class Billboard : public ff::Component {
 public:
  bool ONCE_BILL = true;
};

class CameraLookAt : public ff::Component {
 public:
  ff::Object* target = nullptr;
  float radius = 10;
  float vel = 5;
  void update(float dt) override;

 private:
  float t_ = 0;
};

class EFFECT_GAME : public ff::Component {
 public:
  FeedbackAudio* thisaudio = nullptr;
  void awake() override;
  void start() override { awake(); }  // for a player handed over after waking
};

// Mutes the music player when "effectoff" is set.
class BGM_GAME : public ff::Component {
 public:
  void awake() override;
};

class Weapon_Draw_Manager : public ff::Component {};

// ---- Scene set-up (feedback.cpp, feedback_ground.cpp, feedback_camera.cpp) -----------------

// Builds the catalogues (Manager_Effect, Manager_Effect2, EffectManager, InGame_ObjectManager,
// InGameBgm, ItemManager) with every template, as children of a holder object in fieldRoot.
// Field effects spawn under fieldRoot, banners, popups and messages under uiRoot. The catalogues
// register their `instance` when they wake, which during a scene's set-up is after it returns, so
// the set-up reaches them through what this returns.
struct FeedbackCatalogues {
  Manager_Effect* effects = nullptr;
  Manager_Effect2* effects2 = nullptr;
  EffectManager* messages = nullptr;
  InGame_ObjectManager* objects = nullptr;
  InGameBgm* music = nullptr;
  ItemManager* items = nullptr;
};
FeedbackCatalogues BuildBattleFeedback(ff::Engine& engine, ff::Object& fieldRoot, ff::Object& uiRoot);

// A row of `count` ground tiles, `tileWidth` world units wide each, from the world point `left`
// (the tiles' top edge) to the right, with an optional field backdrop; returns the manager.
GroundTile_Manager& AddGroundTiles(ff::Engine& engine, ff::Object& parent, ff::Vec2 left, float tileWidth, int count,
                                   bool withBackdrop = false, ff::Vec2 backdropTopLeft = {}, float backdropWidth = 0);

// The camera shake: an Animator on `rig` with the triggers and clips "CAM_0" (a short jolt, for
// deaths and taunts), "CAM_1" (a heavy shake, for attack skills) and "CAM_2" (a long rumble). The
// clips move the world camera around the place it stood when the shake began.
ff::Animator& AddCameraShake(ff::Object& rig);
