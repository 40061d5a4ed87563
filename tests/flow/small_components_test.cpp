/*
 * Each test sets up the store, the device or a component's fields, usually steps frames through
 * the engine fixture, then reads what came out in the engine's time, the audio, a label or the
 * store. Fields that a component needs on starting are filled in before its first frame. Taps are
 * a pointerDown and pointerUp at the spot of a collider, and Target records the numbers that
 * relays send it.
 */
#include <gtest/gtest.h>

#include "flow/device_facts.hpp"
#include "flow/frame_rate.hpp"
#include "flow/music.hpp"
#include "flow/relays.hpp"
#include "platform/debug_log.hpp"
#include "support/engine_fixture.hpp"

namespace {

class SmallComponents : public fftest::EngineFixture {};

TEST_F(SmallComponents, FrameRateFollowsTheSetting) {
  // The 7 is outside the known settings and gets the same 60 as 0. The rate is read without
  // stepping a frame, so FrameManager must apply it while being added.
  for (auto [fps, want] : {std::pair{0, 60}, {1, 45}, {2, 30}, {7, 60}}) {
    store.setInt("fps", fps);
    auto& o = engine.create("Frame");
    o.add<FrameManager>();
    EXPECT_EQ(engine.time().targetFrameRate, want) << fps;
    EXPECT_TRUE(engine.time().screenNeverSleeps);
    o.destroy();
  }
}

TEST_F(SmallComponents, MusicSwitches) {
  auto& o = engine.create("Music");
  auto& m = o.add<BGM_MANAGER>();
  m.thisaudio = "menu";
  // Stored as 1 first, so that the 0 read after the frame can only have been written by the
  // component.
  store.setInt("bgm", 1);
  frames(1);  // starting restores "bgm" = 0 and plays
  EXPECT_EQ(store.getInt("bgm"), 0);
  EXPECT_EQ(audio.currentMusic(), "menu");
  EXPECT_FALSE(audio.musicMuted());
  auto& set = engine.create("Mute").add<BGM_SET>();
  // The stored number is not a copy of the field: a STATE_BGM_ of 0 ends as "bgm" 1, with the
  // music muted.
  set.STATE_BGM_ = 0;
  frames(1);
  EXPECT_EQ(store.getInt("bgm"), 1);
  EXPECT_TRUE(audio.musicMuted());
  store.setInt("bgm", 0);
  store.setInt("bgmoff", 1);
  // "bgm" is back at the 0 that went with audible music above, yet a "bgmoff" of 1 must keep the
  // music muted.
  m.SetBgm();
  EXPECT_TRUE(audio.musicMuted());
}

TEST_F(SmallComponents, DeviceFacts) {
  auto& vip = engine.create("Vip").add<Main_Vip>();
  engine.device().model = "SM-G9";
  EXPECT_EQ(vip.Get_String_Model(), "SM-G");
  engine.device().model = "Pix4";
  EXPECT_EQ(vip.Get_String_Model(), "");
  // The level is the run of digits right after the dash, ended by another character or the end of
  // the text: "API-28 (PPR1)" gives 28. No dash, or no digit after it, gives 0.
  for (auto [os, level] :
       {std::pair<const char*, int>{"Android OS 9 / API-28 (PPR1)", 28}, {"Linux 6.1", 0}, {"x-abc", 0}, {"a-1", 1}})
    EXPECT_EQ(Main_Vip::ApiLevel(os), level) << os;
  // 2400 / 1080 is about 2.22 and counts as a notch screen; 1920 / 1080, about 1.78, does not.
  engine.device().screenWidth = 1080;
  engine.device().screenHeight = 2400;
  EXPECT_TRUE(vip.Check_Norch());
  engine.device().screenHeight = 1920;
  EXPECT_FALSE(vip.Check_Norch());
  vip.Version = "1.2.3";
  frames(1);
  EXPECT_EQ(store.getString("VERSION"), "1.2.3");
}

TEST_F(SmallComponents, DebugLogKeepsFiveNewestFirst) {
  auto& d = engine.createUI("Debug").add<DebugManager>();
  for (int i = 1; i <= 6; ++i) d.GetData("line " + std::to_string(i));
  EXPECT_NE(d.DebugText[0].find(") line 6"), std::string::npos);
  EXPECT_EQ(d.DebugText[0].front(), '(');
  EXPECT_NE(d.DebugText[4].find(") line 2"), std::string::npos);
}

// Receiver for the relays: they reach Pick by its name through ops(), and got keeps the numbers in
// order of arrival.
class Target : public ff::Component {
 public:
  std::vector<int> got;
  void Pick(int n) { got.push_back(n); }
  std::span<const ff::OpEntry> ops() const override {
    // Static because the returned span only points at the table, which must outlive the call.
    static constexpr ff::OpEntry table[] = {ff::op<&Target::Pick>("Pick")};
    return table;
  }
};

ff::Object& tapTarget(ff::Engine& e, const char* name, ff::Vec2 at) {
  auto& o = e.createUI(name);
  o.position = at;
  o.add<ff::Collider>(ff::Vec2{80, 80});
  return o;
}

TEST_F(SmallComponents, RelaysSendTheirNumberOnTheirTrigger) {
  auto& target = engine.create("Target");
  auto& t = target.add<Target>();
  auto& click = tapTarget(engine, "Click", {100, 100});
  click.add<UIButtonMessageInt>(&target, "Pick", 4);
  auto& press = tapTarget(engine, "Press", {300, 100});
  auto& pr = press.add<UIButtonMessageInt>(&target, "Pick", 9);
  // A tap is both a press and a click, so the single 9 in the result shows that this relay fires
  // on just one of them.
  pr.trigger = Trigger::OnPress;
  auto& msg = tapTarget(engine, "Msg", {500, 100});
  auto& bm = msg.add<BtnMsg>(&target, "Pick", 1);
  frames(1);
  for (ff::Vec2 p : {ff::Vec2{100, 100}, ff::Vec2{300, 100}}) {
    engine.pointerDown(p);
    engine.pointerUp(p);
    frames(1);
  }
  // Replaces the 1 given at construction, so the tap sends 12.
  msg.send("GetNumb_", 12);
  engine.pointerDown({500, 100});
  engine.pointerUp({500, 100});
  frames(1);
  EXPECT_EQ(t.got, (std::vector<int>{4, 9, 12}));
  bm.setEnabled(false);
  engine.pointerDown({500, 100});
  engine.pointerUp({500, 100});
  frames(1);
  EXPECT_EQ(t.got.size(), 3u);
}

TEST_F(SmallComponents, InactiveStageButtonIsGrayAndOnlyBeeps) {
  auto& target = engine.create("Target");
  auto& t = target.add<Target>();
  for (int stage : {1, 2}) {
    auto& b = tapTarget(engine, stage == 1 ? "Stage1" : "Stage2", {100.0f + 200.0f * static_cast<float>(stage), 300});
    auto& sprite = b.add<ff::Sprite>();
    auto& label = b.add<ff::Label>();
    // Kept inactive while the relay's fields are filled in. Switching the object on sets the
    // picture and the label at once, before a frame runs, so the fields must be ready by then.
    b.setActive(false);
    auto& relay = b.add<UIButtonMessageStage>();
    relay.target = &target;
    relay.functionName = "Pick";
    relay.Stage_Num = stage;
    relay.Sprite_Btn = &sprite;
    relay.Label_Stage = &label;
    b.setActive(true);
    EXPECT_EQ(sprite.picture, stage == 1 ? "Btn_SS" : "Btn_SS_Gray");
    EXPECT_EQ(label.text, std::to_string(stage));
  }
  frames(1);
  // Stage 2 sits at x = 100 + 200 * 2 = 500, stage 1 at 300.
  engine.pointerDown({500, 300});
  engine.pointerUp({500, 300});
  frames(1);
  EXPECT_TRUE(t.got.empty());
  EXPECT_EQ(audio.played, std::vector<std::string>{"sfx_error"});
  engine.pointerDown({300, 300});
  engine.pointerUp({300, 300});
  frames(1);
  EXPECT_EQ(t.got, std::vector<int>{1});
}

}  // namespace

#include <set>

#include "flow/display_components.hpp"
#include "record/data_manager.hpp"
#include "tables/data_table_manager.hpp"

namespace {

TEST_F(SmallComponents, TipsComeFromTheFiveLoadingTips) {
  engine.create("DataTableManager").add<DataTableManager>();
  std::set<int> seen;
  // If the five tips are equally likely, one given tip stays unseen through 200 draws with odds of
  // 0.8 to the power 200, about 4e-20.
  for (int i = 0; i < 200; ++i) {
    auto& o = engine.createUI("Tip");
    auto& label = o.add<ff::Label>();
    o.add<TipText>().Label_TipText = &label;
    frames(1);
    const int n = o.get<TipText>()->TipTextNumber;
    ASSERT_GE(n, 110);
    ASSERT_LE(n, 114);
    EXPECT_EQ(label.text, DataTableManager::instance->GetLanguageData(n));
    seen.insert(n);
    o.destroy();
  }
  EXPECT_EQ(seen.size(), 5u);
}

TEST_F(SmallComponents, HeaderVersionAndSwitches) {
  auto& dm = engine.create("DataManager").add<DataManager>();
  // The fraction must be cut off, not rounded: the label shows 1234567, not 1234568.
  dm.gameData.gold = 1234567.9;
  dm.gameData.gem = 12;
  auto& header = engine.createUI("Header");
  auto& gold = header.add<ff::Label>();
  auto& gem = engine.createUI("Gem", &header).add<ff::Label>();
  auto& top = header.add<UI_TOPFORM>();
  top.LABEL_GOLD = &gold;
  top.LABEL_GEM = &gem;
  store.setString("VERSION", "0.9");
  auto& ver = engine.createUI("Ver");
  ver.add<Label_Ver>().Label_This = &ver.add<ff::Label>();
  frames(1);
  EXPECT_EQ(gold.text, "1234567");
  EXPECT_EQ(gem.text, "12");
  EXPECT_EQ(ver.get<ff::Label>()->text, "v 0.9");

  auto& a = engine.create("A");
  auto& b = engine.create("B");
  auto& hideAll = engine.create("Hide").add<Ios_DeActive>();
  hideAll.Deactive_Ob = {&a, &b};
  // On Ios_DeActive, Active_All switches the listed objects off. It is sent by name here, while
  // the counterpart below is called directly.
  hideAll.object().send("Active_All");
  EXPECT_FALSE(a.activeSelf() || b.activeSelf());
  auto& showAll = engine.create("Show").add<Ios_Active>();
  showAll.Deactive_Ob = {&a, &b};
  showAll.Active_All();
  EXPECT_TRUE(a.activeSelf() && b.activeSelf());
}

}  // namespace
