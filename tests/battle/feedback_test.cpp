// Combat feedback: digit numbers, gain popups and messages, battle music by wave, sounds and their
// switches, the ground by wave, the camera shake and the effects that remove themselves; the
// named entries, the fx calls without catalogues and the state each run starts from.
#include "battle/feedback.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_fixture.hpp"
#include "battle/feedback_motion.hpp"
#include "battle/fx_calls.hpp"
#include "battle/pickups.hpp"
#include "battle/uief_w_script.hpp"
#include "flow/sound_bank.hpp"
#include "platform/store/cached_store.hpp"
#include "rules/data_base_script.hpp"
#include "tables/data_table_manager.hpp"

namespace {

// Audio that counts what it was asked to play.
class RecordingAudio final : public ff::AudioPlayer {
 public:
  // Sample data is dropped, as the tests compare clip names alone.
  void addClip(std::string_view, std::vector<std::int16_t>, int) override {}
  // Claims to hold any clip, so code that asks before playing is not silenced for want of loaded
  // audio.
  bool hasClip(std::string_view) const override { return true; }
  // Keeps the names in call order, so a test can compare the whole sequence and not just whether a
  // sound was played.
  void playEffect(std::string_view name, float) override { effects.emplace_back(name); }
  // The current track and the history are kept apart: starting the same track again leaves music
  // unchanged but adds an entry to musicStarts, which is how the tests see a restart.
  void playMusic(std::string_view name) override {
    music = std::string(name);
    musicStarts.push_back(music);
  }
  // Clears the current track and keeps the history, so counts taken before a stop stay comparable.
  void stopMusic() override { music.clear(); }
  void setMusicMuted(bool m) override { muted = m; }
  bool musicMuted() const override { return muted; }
  std::string currentMusic() const override { return music; }
  void setMusicVolume(float) override {}
  void setEffectVolume(float) override {}
  float musicVolume() const override { return 1; }
  float effectVolume() const override { return 1; }

  std::vector<std::string> effects;
  std::vector<std::string> musicStarts;
  std::string music;
  bool muted = false;
};

// Sends an operation to an object during its first frame, as a button does.
class SendDuringFrame : public ff::Component {
 public:
  SendDuringFrame(ff::Object* to, std::string op) : target_(to), op_(std::move(op)) {}
  void update(float) override {
    // The reference reads null once its object is destroyed; then nothing is sent and answered
    // stays 0.
    if (ff::Object* o = target_.get()) answered = o->send(op_);
    // Switching itself off after the first update sends the operation once, however many frames
    // follow.
    setEnabled(false);
  }
  int answered = 0;

 private:
  ff::ObjectRef target_;
  std::string op_;
};

// Puts the feedback catalogues into a bare engine with one field and one UI object. With no battle
// running, the test itself sets the wave and the settings that the feedback reads.
class Feedback : public ::testing::Test {
 protected:
  ff::MemoryStore store;
  RecordingAudio audio;
  // Config() runs while the members are still being constructed and takes the addresses of store
  // and audio, so both must be declared above this line. Members are destroyed in reverse order,
  // which also lets the two outlive the engine.
  ff::Engine engine{Config()};
  // The feedback sees this through a pointer, so assigning it is enough to change the wave.
  int wave = 1;
  ff::Object* field = nullptr;
  ff::Object* ui = nullptr;
  FeedbackCatalogues cat;

  ff::Engine::Config Config() {
    ff::Engine::Config c;
    c.prefs = &store;
    c.audio = &audio;
    c.dataDir = FIVEFOLD_SOURCE_DATA_DIR;
    c.seed = 7;
    return c;
  }

  void SetUp() override {
    // Set before the catalogues are built and before the first frame, so the components find a
    // wave when they start; the music test expects the track of wave 1 after one frame.
    FeedbackState::Of(engine).NowWave = &wave;
    field = &engine.create("Field");
    ui = &engine.createUI("UI");
    cat = BuildBattleFeedback(engine, *field, *ui);
  }
  // wave is declared after the engine, so its lifetime ends first. Clearing the pointer here,
  // while the engine still exists, keeps the state from pointing at a dead member during the
  // engine's own teardown.
  void TearDown() override { FeedbackState::Of(engine).NowWave = nullptr; }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.tick(1.0f / 60.0f);
  }
  // Adding 0.5 before the cast rounds to the nearest frame, so a product that falls just below a
  // whole number does not lose one.
  void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

  // The digits a spawned number shows, highest place first, "K" for the mark.
  static std::string Shown(const ff::Object& number) {
    const Img_Text* it = number.get<Img_Text>();
    std::string out;
    // Renderer 5 holds the highest place and 0 the lowest, so counting down gives the order in
    // which the number is read.
    for (int k = 5; k >= 0; --k) {
      const ff::Sprite* r = it->NumberRender[static_cast<std::size_t>(k)];
      // Pictures are named "Num_" and the digit, so cutting four characters leaves the digit. A
      // hidden renderer may still hold the picture of an earlier number, so it is the active state
      // that decides.
      if (r->object().activeSelf()) out += r->picture.substr(4);
    }
    if (it->OB_K->activeSelf()) out += "K";
    return out;
  }
};

TEST(FeedbackDigits, LayoutByLength) {
  struct Case {
    int value;
    const char* shown;  // highest renderer first; hidden renderers left out
    bool mark;
  };
  // There are six places. Up to 999999 the value is drawn as it is. Seven to nine digits are
  // divided by 1000, rounded down, filled with zeros to six places and marked: 1000000 gives
  // 001000, and 123456789 gives 123456. With ten digits even the thousands do not fit (1234567 for
  // 1234567890), so the layout stops at 999999 without the mark.
  const Case cases[] = {
      {0, "0", false},
      {7, "7", false},
      {999999, "999999", false},
      {1000000, "001000", true},
      {9999999, "009999", true},
      {123456789, "123456", true},
      {999999999, "999999", true},
      {1234567890, "999999", false},
      {2147483647, "999999", false},
  };
  for (const Case& c : cases) {
    const DigitLayout d = LayoutDigits(c.value);
    std::string shown;
    // A negative digit stands for a place that is not drawn; it is left out, so the string holds
    // just the visible digits.
    for (int k = 5; k >= 0; --k)
      if (d.digit[static_cast<std::size_t>(k)] >= 0)
        shown += static_cast<char>('0' + d.digit[static_cast<std::size_t>(k)]);
    EXPECT_EQ(shown, c.shown) << c.value;
    EXPECT_EQ(d.thousands, c.mark) << c.value;
  }
}

TEST_F(Feedback, SpawnedNumbersDrawTheirDigits) {
  frames(1);
  Manager_Effect& fx = *Manager_Effect::instance;
  struct Case {
    int style, value;
    const char* shown;
  };
  for (const Case& c : {Case{2, 999999, "999999"}, Case{2, 1000000, "001000K"}, Case{5, 1234567890, "999999"},
                        Case{0, 42, "42"}, Case{6, 1000000, "001000K"}}) {
    ff::Object* o = fx.Make_EF_TEXT(c.style, {1, 2}, c.value);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(Shown(*o), c.shown) << c.style << " " << c.value;
    EXPECT_EQ(o->worldPosition(), (ff::Vec2{1, 2}));
  }
  // A shorter number after a longer one hides the places it does not use.
  ff::Object* o = fx.Make_EF_TEXT(2, {}, 1000000);
  // The first value filled all six places and the mark. Now four places and the mark have to be
  // hidden again, or the old zeros would stand in front of 35.
  o->send("SetTextData", 35, true);
  EXPECT_EQ(Shown(*o), "35");
  // This setting turns the numbers off, and Make_EF_TEXT then returns null, so a caller must check
  // the result before using it.
  store.setInt("Q_TEXTIMG", 1);
  EXPECT_EQ(fx.Make_EF_TEXT(2, {}, 5), nullptr);
}

TEST_F(Feedback, CriticalCaptionFollowsTheLength) {
  frames(1);
  ff::Object* o = Manager_Effect::instance->Make_EF_TEXT(5, {}, 7);
  auto* cri = o->get<Img_Text_Cri>();
  ASSERT_NE(cri, nullptr);
  ASSERT_NE(cri->CRI_TEXT_POS, nullptr);
  // The caption moves left by 0.037 for each digit after the first: x is 0.225 for 7, 0.225 -
  // 0.148 = 0.077 for 12345 and 0.225 - 0.222 = 0.003 for 1000000, each times CaptionUnit.x. The
  // length is that of the value itself, so 1000000 counts as seven although six places and a mark
  // are drawn.
  for (auto [value, n] : {std::pair{7, 1}, {12345, 5}, {1000000, 7}}) {
    cri->SetTextData(value);
    EXPECT_FLOAT_EQ(cri->CRI_TEXT_POS->position.x, (0.225f - 0.037f * static_cast<float>(n - 1)) * cri->CaptionUnit.x);
    EXPECT_FLOAT_EQ(cri->CRI_TEXT_POS->position.y, 0.108f * cri->CaptionUnit.y);
  }
}

TEST_F(Feedback, ThousandsMarkHidesItsCompanion) {
  auto& o = engine.create("N");
  auto& it = o.add<Img_Text>();
  // The component is wired by hand here, without a template, so it needs a renderer for each
  // place, a picture name for each digit and both mark objects before SetTextData is called.
  for (auto& r : it.NumberRender) r = &engine.create("D", &o).add<ff::Sprite>();
  for (int d = 0; d < 10; ++d) it.Sprite_[static_cast<std::size_t>(d)] = "Num_" + std::to_string(d);
  it.OB_K = &engine.create("K", &o);
  it.OB_K_DEACTIVE = &engine.create("Other", &o);
  it.SetTextData(12);
  EXPECT_TRUE(it.OB_K_DEACTIVE->activeSelf());
  EXPECT_FALSE(it.OB_K->activeSelf());
  // Drawn as 005000 with the mark. The two objects swap: for 12 the companion was active and the
  // mark hidden, and now it is the other way round.
  it.SetTextData(5000000);
  EXPECT_FALSE(it.OB_K_DEACTIVE->activeSelf());
  EXPECT_TRUE(it.OB_K->activeSelf());
}

TEST_F(Feedback, DamageTextShowsTheValue) {
  auto& o = engine.create("Text");
  auto& text = o.add<DamageText_Script>();
  text.Label_DamageTextLabel = &o.add<ff::Label>();
  // The plain label keeps the sign and the full value; the six places and the thousands mark
  // belong to the digit numbers.
  text.SetDamageText(-42);
  EXPECT_EQ(text.Label_DamageTextLabel->text, "-42");
  o.send("SetTextData", 2147483647);  // spawned numbers are all sent this
  EXPECT_EQ(text.Label_DamageTextLabel->text, "2147483647");
}

TEST_F(Feedback, GainPopupReplacesThePreviousOne) {
  frames(1);
  EffectManager& msg = *EffectManager::instance;
  msg.Popup_Msg_GetGold(1234);
  // A reference of this kind turns false when its object is destroyed, so a copy kept here shows
  // later that the popup was really removed and not just covered.
  const ff::ObjectRef first = msg.OB_MSG;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->getInChildren<ff::Label>()->text, "+1,234");
  msg.Popup_Msg_GetGem(5);
  const ff::ObjectRef second = msg.OB_MSG;
  ASSERT_TRUE(second);
  EXPECT_FALSE(first);
  EXPECT_EQ(second->getInChildren<ff::Label>()->text, "+5");
  msg.POPUP_SYSMSG_ARMOR_MATERIAL(3, 12345678);
  EXPECT_FALSE(second);
  EXPECT_EQ(msg.OB_MSG->getInChildren<ff::Label>()->text, "+12,345,678");
  frames(1);
  // Counted among the live children, because a check of OB_MSG alone would miss an old popup left
  // on screen.
  int popups = 0;
  for (const ff::Object* c : ui->children())
    if (!c->destroyed() && c->getInChildren<ff::Label>()) ++popups;
  EXPECT_EQ(popups, 1);
  // A currency with no popup removes the old one and shows nothing.
  msg.POPUP_SYSMSG(9, 1);
  EXPECT_FALSE(msg.OB_MSG);
}

// Messages keep to the header's band, where no button lies: two rows, a third message
// replacing the older of the two, so none is ever drawn over another.
TEST_F(Feedback, SystemMessagesTakeTheHeadersRowsAndPassOn) {
  frames(1);
  EffectManager& msg = *EffectManager::instance;
  // Lists the live messages in child order with their text and height. Destroyed ones are skipped,
  // since they can still be among the children.
  auto shown = [&] {
    std::vector<std::pair<std::string, float>> s;
    for (const ff::Object* c : ui->children())
      if (c->name == "SystemMessage" && !c->destroyed())
        s.emplace_back(c->getInChildren<ff::Label>()->text, c->position.y);
    return s;
  };
  msg.SystemMessage("one", 1);
  msg.SystemMessage("two", 2);
  auto two = shown();
  ASSERT_EQ(two.size(), 2u);
  EXPECT_LT(two[0].second, two[1].second);
  for (const auto& [text, y] : two) EXPECT_LE(y + 24, 100.0f) << text << " leaves the header";
  msg.SystemMessage("three", 99);  // an unknown colour falls back to the plain one
  auto three = shown();
  ASSERT_EQ(three.size(), 2u);
  // The list goes by age and not by height: "three" comes last as the newest child, although it
  // has the smaller y of the two.
  EXPECT_EQ(three[0].first, "two");
  EXPECT_EQ(three[1].first, "three");
  EXPECT_EQ(three[1].second, two[0].second) << "the newest takes the row of the one it replaced";
  seconds(3);
  for (const ff::Object* c : ui->children()) EXPECT_NE(c->name, "SystemMessage");
}

TEST_F(Feedback, MusicFollowsTheWave) {
  frames(1);  // the music starts with wave 1
  InGameBgm& bgm = *InGameBgm::instance;
  EXPECT_EQ(audio.musicStarts, (std::vector<std::string>{std::string(BattleMusicClip(0, false))}));
  struct Step {
    int wave;
    std::string_view plays;  // empty: the track keeps running
  };
  // The track number is ((wave - 1) / 10) % 10, and a wave divisible by ten takes the boss track
  // of its ten. So 10 gives track 0 as boss, 11 gives track 1, 100 gives track 9 as boss, and 101
  // starts over at track 0. The steps run in order, as what a step plays depends on the track left
  // by the one before.
  const Step steps[] = {
      {2, ""},
      {9, ""},
      {10, BattleMusicClip(0, true)},
      {11, BattleMusicClip(1, false)},
      {12, ""},
      {20, BattleMusicClip(1, true)},
      {100, BattleMusicClip(9, true)},
      {101, BattleMusicClip(0, false)},
      {102, ""},
      // Falling back from a boss wave to the waves before it brings the normal track back.
      {110, BattleMusicClip(0, true)},
      {109, BattleMusicClip(0, false)},
  };
  for (const Step& s : steps) {
    const std::size_t before = audio.musicStarts.size();
    wave = s.wave;
    bgm.SetBgm();
    if (s.plays.empty()) {
      // SetBgm may be called on each wave; a track that already fits must run on and not start
      // from the beginning.
      EXPECT_EQ(audio.musicStarts.size(), before) << s.wave;
    } else {
      ASSERT_EQ(audio.musicStarts.size(), before + 1) << s.wave;
      EXPECT_EQ(audio.musicStarts.back(), s.plays) << s.wave;
    }
    // Flag and number are checked on the steps without a new track too, as they follow the wave
    // itself.
    EXPECT_EQ(bgm.bool_boss, s.wave % 10 == 0);
    EXPECT_EQ(bgm.Bgm_Clip_Num, ((s.wave - 1) / 10) % 10);
    EXPECT_FALSE(audio.muted);
  }
  bgm.OFFBGM();
  EXPECT_TRUE(audio.muted);
  const std::size_t before = audio.musicStarts.size();
  // Turning the music on does more than lift the mute: the track of the current wave, 109, is
  // started again and adds an entry.
  bgm.ONBGM();
  EXPECT_FALSE(audio.muted);
  EXPECT_EQ(audio.musicStarts.size(), before + 1);
  EXPECT_EQ(audio.musicStarts.back(), BattleMusicClip(0, false));
  // A muted normal track of the same ten starts again when its wave comes.
  bgm.OFFBGM();
  wave = 108;
  bgm.SetBgm();
  EXPECT_FALSE(audio.muted);

  store.setInt("bgmoff", 1);
  wave = 21;
  const std::size_t count = audio.musicStarts.size();
  // Wave 21 asks for a different track, number 2, but with the setting stored SetBgm mutes the
  // player and starts nothing.
  bgm.SetBgm();
  EXPECT_TRUE(audio.muted);
  EXPECT_EQ(audio.musicStarts.size(), count);
}

TEST_F(Feedback, SoundsHonourEffectOff) {
  frames(1);
  Manager_Effect::instance->PlaySfx(0);
  Manager_Effect::instance->PlaySfx(5);
  Manager_Effect2::instance->PlaySfx(0);
  EffectManager& msg = *EffectManager::instance;
  msg.AudioPlay(4);
  msg.AudioPlay_Click(0);
  msg.AudioPlay_Success(0);
  msg.AudioPlay_Error(0);
  msg.AudioPlay(99);  // a number no list holds plays nothing
  Manager_Effect::instance->PlaySfx(-1);
  // The seven valid calls in their order. The calls with 99 and -1 leave no entry, not even an
  // empty name.
  const std::vector<std::string> want{std::string(BattleEffectClip(0)), std::string(BattleEffectClip(5)),
                                      std::string(PickupEffectClip(0)), std::string(EffectSoundClip(4)),
                                      std::string(ClickSoundClip(0)),   std::string(SuccessSoundClip(0)),
                                      std::string(ErrorSoundClip(0))};
  EXPECT_EQ(audio.effects, want);

  store.setInt("effectoff", 1);
  // Emptied so that the check below sees just what was played after the setting changed.
  audio.effects.clear();
  Manager_Effect::instance->PlaySfx(0);
  msg.AudioPlay(1);
  msg.AudioPlay_Error(0);
  EXPECT_TRUE(audio.effects.empty());

  // Players woken while effects are off stay muted when they come back on.
  auto& o = engine.create("Player");
  FeedbackAudio player;
  o.add<EFFECT_GAME>().thisaudio = &player;
  frames(1);
  EXPECT_TRUE(player.mute);
  store.setInt("effectoff", 0);
  player.PlayOneShot("sfx_click");
  EXPECT_TRUE(audio.effects.empty());
}

TEST_F(Feedback, EveryEffectRemovesItself) {
  frames(1);
  Manager_Effect& fx = *Manager_Effect::instance;
  // Taken after the first frame, when the scene is complete, because the end of the test wants
  // exactly this number back.
  const std::size_t baseline = engine.objectCount();
  // A copy of the random source; drawing from a copy leaves the engine's own sequence where it is.
  const ff::Random before = engine.random();
  for (int n = 0; n < static_cast<int>(fx.EF_ETC.size()); ++n) EXPECT_NE(fx.Make_EF_ETC(n, {0, 1}), nullptr) << n;
  for (int s = 0; s < 7; ++s) EXPECT_NE(fx.Make_EF_TEXT(s, {0, 1}, 1234), nullptr) << s;
  for (int b = 0; b < 4; ++b) EXPECT_NE(fx.Make_EF_UI(b), nullptr) << b;
  for (int h = 0; h < 5; ++h) {
    fx.Spawn(fx.FX_Slash_Hero[static_cast<std::size_t>(h)], {0, 0});
    fx.Spawn(fx.EF_SKILL_PING[static_cast<std::size_t>(h)], {0, 0});
  }
  fx.Spawn(fx.FX_Slash_Enemey, {});
  fx.Make_FX_Hit(0, 0, 0, 0);
  fx.Make_FX_Hit(1, 0, 0, 0);
  EffectManager& msg = *EffectManager::instance;
  msg.SystemMessage("hello", 0);
  msg.Popup_Msg_GetGold(10);
  {
    // If the spawns took no number, the copy from before them and the engine's source give the
    // same next value. The comparison itself moves the engine's source on by one, which is why the
    // later check makes a new copy.
    ff::Random copy = before;
    EXPECT_EQ(engine.random().next(), copy.next());
  }
  ff::Object& caption = engine.instantiate(msg.System_Text_Passive[2], {}, field);
  // The result is the number of receivers: one component on the caption took the text.
  EXPECT_EQ(caption.sendRequired("SetText", std::string("Blessing"), true), 1);
  EXPECT_EQ(caption.getInChildren<ff::Label>()->text, "Blessing");
  EXPECT_EQ(fx.Make_EF_ETC(2000, {}), nullptr);
  EXPECT_EQ(fx.Make_EF_TEXT(-1, {}, 1), nullptr);
  // Shows that the effects were really there. Without it, a run that spawned nothing would also
  // end at the baseline and pass.
  EXPECT_GT(engine.objectCount(), baseline + 30);
  // Showing feedback draws nothing from the game's random source, so it cannot change a fight.
  ff::Random untouched = engine.random();
  // Half a second of updates, because effects might also draw numbers while they move and not just
  // when they are made.
  frames(30);
  EXPECT_EQ(engine.random().next(), untouched.next());
  seconds(5);
  // Five more seconds outlast the effects spawned above, so a single one left behind makes the
  // count too high.
  EXPECT_EQ(engine.objectCount(), baseline);
  EXPECT_FALSE(msg.OB_MSG);
}

TEST_F(Feedback, EffectsLandInTheLayerOfWhereTheyAre) {
  frames(1);
  Manager_Effect& fx = *Manager_Effect::instance;
  auto& button = engine.createUI("Button", ui);
  button.position = {200, 900};
  // SpawnAt takes both the place and the layer from the object it is given, so an effect on a
  // button appears in the UI and not in the field behind it.
  ff::Object* flash = fx.SpawnAt(fx.EF_ETC[3], button);
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ(flash->layer, ff::Layer::UI);
  EXPECT_EQ(flash->worldPosition(), (ff::Vec2{200, 900}));
  // The same template is the same size on screen in either layer.
  ff::Object* inField = fx.Make_EF_ETC(3, {0, 0});
  const ff::Sprite* a = flash->get<ff::Sprite>();
  const ff::Sprite* b = inField->get<ff::Sprite>();
  // Sizes are in pixels in the UI and in world units in the field, so the field size times
  // pixelsPerUnit must equal the UI size.
  EXPECT_FLOAT_EQ(a->size.x, b->size.x * engine.camera().pixelsPerUnit());
  EXPECT_EQ(fx.Make_EF_UI(0)->layer, ff::Layer::UI);
}

TEST_F(Feedback, PickupsCarryAColliderAndStay) {
  frames(1);
  const InGame_ObjectManager& objects = *InGame_ObjectManager::instance;
  ASSERT_EQ(objects.Ob_GOLD.size(), 4u);
  std::vector<ff::Object*> made;
  // The first and last of the four gold templates stand for the gold; the other kinds have one
  // template each.
  for (const auto* t : {&objects.Ob_GOLD[0], &objects.Ob_GOLD[3], &objects.Ob_GEM, &objects.Ob_BONE, &objects.Ob_HEAL,
                        &objects.Ob_POTION, &objects.Ob_SOULSTONE})
    made.push_back(&engine.instantiate(*t, {}, field));
  // Effects remove themselves within a few seconds, but a pickup has to stay, with its tag and
  // collider.
  seconds(3);
  for (ff::Object* o : made) {
    EXPECT_FALSE(o->destroyed());
    EXPECT_EQ(o->tag, "ITEMBOX");
    EXPECT_NE(o->get<ff::Collider>(), nullptr);
    EXPECT_EQ(o->scale, (ff::Vec2{1, 1}));  // the pop settles
  }
  // Hero pictures are numbered one above their index, so entry 4 is M_5; monster pictures carry
  // the index itself, so entry 70 is Mon_70.
  EXPECT_EQ(objects.HeroAni(2)[4], "M_5");
  EXPECT_EQ(objects.Enemy_Ani[70], "Mon_70");
}

TEST_F(Feedback, GroundTakesTheStageOfTheWave) {
  engine.create("Tables").add<DataTableManager>();
  engine.create("Rules").add<DataBaseScript>();
  wave = 0;
  GroundTile_Manager& ground = AddGroundTiles(engine, *field, {-2, 0}, 1.4f, 4);
  frames(1);
  ASSERT_EQ(ground.Sprite_Tiles.size(), 4u);
  EXPECT_EQ(ground.Sprite_Tiles[0]->SpriteThis->picture, "Tile_1");  // wave 0: picture 0
  // SetMap counts as the picture names do, so 7 is Tile_7, while the wave led to index 0, which is
  // named Tile_1.
  ground.SetMap(7);
  for (GroundTile* t : ground.Sprite_Tiles) EXPECT_EQ(t->SpriteThis->picture, "Tile_7");
  ground.SetMap(57);  // no such picture: left as it is
  EXPECT_EQ(ground.Sprite_Tiles[3]->SpriteThis->picture, "Tile_7");
  // The expected tiles follow ((wave - 1) / 10) % 10 + 1: wave 11 gives 2, wave 150 gives 149 / 10
  // = 14, then 4, so Tile_5, and wave 200 gives 19, then 9, so Tile_10.
  for (auto [w, tile] : {std::pair{1, "Tile_1"}, {11, "Tile_2"}, {150, "Tile_5"}, {200, "Tile_10"}}) {
    wave = w;
    GroundTile& t = *ground.Sprite_Tiles[1];
    t.object().setActive(false);
    t.object().setActive(true);  // re-enabled: it looks at the wave again
    EXPECT_EQ(t.SpriteThis->picture, tile) << w;
  }
  // In boss mode the tile takes its number from here and not from the wave, which is still 200 and
  // would give Tile_10.
  int bossGround = 4;
  FeedbackState::Of(engine).BossBackground = &bossGround;
  GroundTile& t = *ground.Sprite_Tiles[2];
  t.bool_bossmode = true;
  t.SetTile();
  EXPECT_EQ(t.SpriteThis->picture, "Tile_4");
  // The engine outlives this function, so the pointer to the local has to be cleared before it
  // returns.
  FeedbackState::Of(engine).BossBackground = nullptr;
}

TEST_F(Feedback, CameraShakeSettlesWhereItBegan) {
  auto& rig = engine.create("Rig");
  ff::Animator& shake = AddCameraShake(rig);
  // A resting place away from the origin, so a shake that ended by setting the camera to zero
  // would be noticed.
  engine.camera().position = {0.5f, -1};
  frames(1);
  for (const char* kind : {"CAM_0", "CAM_1", "CAM_2"}) {
    shake.setTrigger(kind);
    // The camera must be off its place in the middle of the shake; otherwise a trigger that did
    // nothing would pass the check for the return.
    frames(3);
    EXPECT_NE(engine.camera().position, (ff::Vec2{0.5f, -1})) << kind;
    seconds(1);
    EXPECT_EQ(engine.camera().position, (ff::Vec2{0.5f, -1})) << kind;
  }
  // A shake fired during another still comes back to the first resting place.
  shake.setTrigger("CAM_2");
  // The second shake starts while the first still has the camera moved. If it took that position
  // as its resting place, the camera would stay displaced.
  frames(5);
  shake.setTrigger("CAM_0");
  seconds(1);
  EXPECT_EQ(engine.camera().position, (ff::Vec2{0.5f, -1}));
  shake.setTrigger("CAM_9");  // other kinds do nothing
  frames(2);
  EXPECT_EQ(engine.camera().position, (ff::Vec2{0.5f, -1}));
}

TEST_F(Feedback, SelfRunningComponents) {
  // Slash: grows by speed x time, y never below zero.
  auto& s = engine.create("Slash");
  auto& slash = s.add<Slash>();
  slash.speed = {2, -4, 1};
  // In half a second x gains 2 x 0.5 = 1 and stands at 2, while y would lose 4 x 0.5 = 2 and is
  // held at 0. The depth stays at 1 although a speed is set for it.
  seconds(0.5);
  EXPECT_NEAR(slash.Vec3_Scale.x, 2.0f, 0.05f);
  EXPECT_EQ(slash.Vec3_Scale.y, 0.0f);
  EXPECT_EQ(slash.Vec3_Scale.z, 1.0f);
  EXPECT_EQ(s.scale.y, 0.0f);

  auto& d = engine.create("Des");
  d.add<Des_Time>().DESTIME = 0.5f;
  auto& b = engine.create("Btn");
  // Far longer than the test runs, so the button can disappear just through the operation sent to
  // it below.
  b.add<Des_This_Btn>().DESTIME = 100;
  auto& p = engine.create("Particle");
  p.position = {1, 1};
  auto& ps = p.add<ParticleSetting>();
  ps.LifeTime = 0.3f;
  ps.RandomRotation = true;
  ps.PositionOffset = {0.5f, -0.25f, 0};
  frames(1);
  EXPECT_EQ(p.position, (ff::Vec2{1.5f, 0.75f}));
  // Casting to int and back changes any value with a fraction, so this holds for whole degrees
  // alone; with the two bounds below, the random rotation is one of 0 to 359.
  EXPECT_EQ(p.rotation, static_cast<float>(static_cast<int>(p.rotation)));
  EXPECT_GE(p.rotation, 0.0f);
  EXPECT_LT(p.rotation, 360.0f);
  // Taken while all three objects exist; the plain references above could not tell later whether
  // their objects are gone.
  const ff::ObjectRef particle = &p, des = &d, btn = &b;
  // With the frame before it this makes 25 frames, about 0.42 s: past the particle's 0.3 s and
  // short of the 0.5 s of Des_Time. The 12 frames that follow bring it to about 0.62 s.
  seconds(0.4);
  EXPECT_FALSE(particle);
  EXPECT_TRUE(des);
  seconds(0.2);
  EXPECT_FALSE(des);
  ASSERT_TRUE(btn);
  // Buttons send their operation during a frame.
  engine.create("Press").add<SendDuringFrame>(&b, "Des_this_button");
  frames(1);
  EXPECT_FALSE(btn);

  auto& cam = engine.create("Orbit");
  auto& look = cam.add<CameraLookAt>();
  look.radius = 2;
  look.vel = 1;
  seconds(1);
  // One second at speed 1 is an angle of 1 radian, on radius 2 about (1.08, 1.68). A single frame
  // moves the object by about 0.033, which the tolerance covers.
  EXPECT_NEAR(cam.position.x, 2 * std::cos(1.0f), 0.05f);
  EXPECT_NEAR(cam.position.y, 2 * std::sin(1.0f), 0.05f);
}

// The names of the numbered entries lead to the look and the sound they say.
TEST_F(Feedback, NamedEntriesShowWhatTheySay) {
  frames(1);
  Manager_Effect& fx = *Manager_Effect::instance;
  // A missing effect gives "none", so the failure names the entry instead of ending the run on a
  // null pointer.
  auto picture = [](const ff::Object* o) { return o ? o->getInChildren<ff::Sprite>()->picture : std::string("none"); };
  namespace ef = fx::effect;
  const std::pair<int, const char*> effects[] = {
      {ef::LevelUp, "FX_LevelUp"},     {ef::Rebirth, "FX_Rebirth"},     {ef::ButtonFlash, "Skill_Ready_Glow"},
      {ef::SkillCast, "FX_SkillCast"}, {ef::Defeat, "FX_Death"},        {ef::Revive, "FX_Revive"},
      {ef::Potion, "FX_Potion"},       {ef::PartyHeal, "FX_PartyHeal"}, {ef::ChestOpen, "FX_ChestOpen"},
      {ef::Death, "FX_Death"},
  };
  for (auto [n, want] : effects) EXPECT_EQ(picture(fx.Make_EF_ETC(n, {})), want) << n;
  namespace bn = fx::banner;
  const std::pair<int, const char*> banners[] = {{bn::StageCleared, "Banner_StageClear"},
                                                 {bn::Defeat, "Banner_Defeat"},
                                                 {bn::StageStart, "Banner_StageStart"},
                                                 {bn::BossWave, "Banner_Boss"}};
  for (auto [n, want] : banners) EXPECT_EQ(picture(fx.Make_EF_UI(n)), want) << n;
  // A style added to the names without a template in the catalogue, or the other way round, fails
  // here.
  EXPECT_EQ(fx.EF_TEXT.size(), static_cast<std::size_t>(fx::number::Count));
  EXPECT_NE(fx.Make_EF_TEXT(fx::number::Critical, {}, 7)->get<Img_Text_Cri>(), nullptr);
  EXPECT_EQ(fx.Make_EF_TEXT(fx::number::Heal, {}, 7)->get<Img_Text_Cri>(), nullptr);

  struct Sound {
    std::function<void()> play;
    std::string_view clip;
  };
  const Sound sounds[] = {
      {[] { fx::BattleSfx(fx::battle_sound::SkillCast); }, clips::SkillCast},
      {[] { fx::BattleSfx(fx::battle_sound::HitCritical); }, clips::HitCritical},
      {[] { fx::BattleSfx(fx::battle_sound::MonsterDeath); }, clips::MonsterDeath},
      {[] { fx::BattleSfx(fx::battle_sound::ChestOpen); }, clips::ChestOpen},
      {[] { fx::BattleSfx(fx::battle_sound::HeroDeath); }, clips::HeroDeath},
      {[] { fx::BattleSfx(fx::battle_sound::StageClear); }, clips::StageClear},
      {[] { fx::BattleSfx(fx::battle_sound::Defeat); }, clips::Defeat},
      {[] { fx::PickupSfx(); }, clips::Coin},
      {[] { fx::Sound(fx::sound::Click); }, clips::Click},
      {[] { fx::Sound(fx::sound::Gain); }, clips::Gain},
      {[] { fx::Sound(fx::sound::LevelUp); }, clips::LevelUp},
      {[] { fx::ErrorSound(); }, clips::Error},
  };
  for (const Sound& s : sounds) {
    // Emptied before each call, so the comparison asks for exactly one sound and the right one.
    audio.effects.clear();
    s.play();
    EXPECT_EQ(audio.effects, std::vector<std::string>{std::string(s.clip)}) << s.clip;
  }
}

// A scene without the catalogues (a partial test scene) counts what the battle asks for and shows
// and plays nothing: the calls have no looks or music of their own.
TEST(FeedbackWithoutCatalogues, CountsAndShowsNothing) {
  ff::MemoryStore store;
  RecordingAudio audio;
  ff::Engine::Config c;
  c.prefs = &store;
  c.audio = &audio;
  ff::Engine engine(std::move(c));
  engine.create("Field");
  engine.createUI("UI Root");
  engine.tick(1.0f / 60.0f);
  // Counted after the first frame, so anything the calls below created would show as a difference.
  const std::size_t objects = engine.objectCount();
  fx::Effect(fx::effect::LevelUp, {});
  fx::Banner(fx::banner::StageStart);
  fx::Number(fx::number::Heal, 42, {});
  fx::Slash(0, false, {});
  fx::Slash(0, true, {});
  fx::Hit(0, {});
  fx::SkillPing(2, {});
  fx::BattleSfx(fx::battle_sound::ChestOpen);
  fx::PickupSfx();
  fx::Sound(fx::sound::Click);
  fx::ErrorSound();
  fx::Passive(fx::passive::Yellow, fx::special::ChestGem);
  fx::SetBgm();
  fx::OffBgm();
  fx::SetMap(3);
  engine.tick(1.0f / 60.0f);
  EXPECT_EQ(engine.objectCount(), objects);
  EXPECT_TRUE(audio.effects.empty());
  EXPECT_TRUE(audio.musicStarts.empty());
  EXPECT_FALSE(audio.muted);
  // The counts belong to the engine and rise even when nothing is drawn, so they show that the
  // calls arrived and were not just lost.
  const fx::Counts& n = fx::counts(engine);
  EXPECT_EQ(n.effects[fx::effect::LevelUp], 1);
  EXPECT_EQ(n.banners[fx::banner::StageStart], 1);
  EXPECT_EQ(n.numbers[fx::number::Heal], 1);
  EXPECT_EQ(n.lastNumber, 42);
}

// What the feedback keeps belongs to its engine: a second run in the same process (a test after
// a test, a replay) starts with looks on, nothing counted, no battle wave, and the same varied
// looks and coin rests as the first.
TEST(FeedbackRuns, EachEngineStartsAfresh) {
  struct Seen {
    // The starting values of the first three fields are the opposite of what a new run should
    // report, so a field that was left unfilled fails the checks.
    bool looks = false;
    int counted = -1;
    bool wave = true;
    std::vector<float> sparks;
    std::vector<float> rests;
  };
  // Kept outside the run, because the state still points at it while that run's engine is being
  // destroyed.
  int wave = 7;
  auto run = [&wave] {
    ff::MemoryStore store;
    RecordingAudio audio;
    ff::Engine::Config c;
    c.prefs = &store;
    c.audio = &audio;
    c.dataDir = FIVEFOLD_SOURCE_DATA_DIR;
    ff::Engine engine(std::move(c));
    ff::Object& field = engine.create("Field");
    ff::Object& ui = engine.createUI("UI");
    BuildBattleFeedback(engine, field, ui);
    engine.tick(1.0f / 60.0f);
    Seen seen;
    seen.looks = fx::Looks(engine);
    seen.counted = fx::counts(engine).effects[fx::effect::Death];
    seen.wave = FeedbackState::Of(engine).NowWave != nullptr;
    for (int i = 0; i < 3; ++i) {
      Manager_Effect::instance->Make_FX_Hit(1, 0, 0, 0);
      // The new spark is the last child of the field, so it is read before anything else is
      // spawned.
      seen.sparks.push_back(field.children().back()->rotation);
      seen.rests.push_back(SpawnPickupObject(mag_item::TYPEITEM::GOLD, {})->get<mag_item>()->WaitTime);
    }
    // What a run leaves behind.
    fx::SetLooks(engine, false);
    // Counted even with the looks off. If counts were shared between engines, the second run would
    // start at 1.
    fx::Effect(fx::effect::Death, {});
    FeedbackState::Of(engine).NowWave = &wave;
    return seen;
  };
  // The engine is destroyed before run() returns, so the second run meets just what the process
  // itself has kept.
  const Seen first = run();
  const Seen second = run();
  EXPECT_TRUE(second.looks);
  EXPECT_EQ(second.counted, 0);
  EXPECT_FALSE(second.wave);
  // Compared exactly and not within a tolerance: both runs must draw the same values in the same
  // order.
  EXPECT_EQ(second.sparks, first.sparks);
  EXPECT_EQ(second.rests, first.rests);
  // Within a run the looks and the rests do vary.
  EXPECT_NE(first.sparks[0], first.sparks[1]);
  EXPECT_NE(first.rests[0], first.rests[1]);
}

// A special ability's caption, named by hero and slot, shows over its hero in the battle.
class FeedbackInBattle : public fftest::BattleFixture {};

TEST_F(FeedbackInBattle, AbilityCaptionShowsOverItsHero) {
  launch();
  UIEF_W_Script& ui = *UIEF_W_Script::instance;
  // The launch may already have shown captions, so the test compares with this number and not with
  // zero.
  const int shown = ui.PassiveShown;
  const fx::Special ability = fx::special::ChestGem;
  fx::Passive(fx::passive::Yellow, ability);
  EXPECT_EQ(ui.PassiveShown, shown + 1);
  // The hero stored in the ability picks the anchor, so the caption stands over that hero.
  ff::Object* anchor = ui.POS_EFFECT_PASSIVE[static_cast<std::size_t>(ability.hero)];
  ASSERT_NE(anchor, nullptr);
  ASSERT_FALSE(anchor->children().empty());
  const ff::Object* caption = anchor->children().back();
  EXPECT_EQ(caption->name, "Text_Passive");
  // The text must be the name that the rules give for hero 1, slot 1, which ties the named
  // constant to its entry in the data.
  EXPECT_EQ(caption->getInChildren<ff::Label>()->text, DataBaseScript::instance->GetData_Speacial_Name(1, 1));
  EXPECT_EQ(ability.index, 5);
}

// The menu's skill sounds: one per hero by number, sent as the named operation too, and silent
// while effects are off.
TEST_F(FeedbackInBattle, SkillSoundsPlayByHeroUnlessEffectsAreOff) {
  launch();
  UIEF_W_Script& ui = *UIEF_W_Script::instance;
  // Drops whatever the launch itself played, so the list holds just the sounds asked for here.
  audio.played.clear();
  ui.PlaySfx_Skill(2);
  ui.object().send("PlaySfx_Skill", 4);
  ui.PlaySfx_Skill(5);  // no such hero: nothing
  EXPECT_EQ(audio.played, (std::vector<std::string>{"sfx_skill_arcane", "sfx_skill_shield"}));
  game.store.setInt("effectoff", 1);
  ui.PlaySfx_Skill(0);
  // Still the two sounds from above: the setting is read when the sound is asked for, so no new
  // launch is needed.
  EXPECT_EQ(audio.played.size(), 2u);
}

}  // namespace
