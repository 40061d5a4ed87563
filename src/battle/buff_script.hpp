#pragma once
// The buff panel: starts and extends the timed buffs and shows them. The clocks themselves are the
// time streams' (`DataStreamManager::TimeBuff` / `BuffBool`); this only writes them and draws.
//
// Slots: 0 monster gold +100 %, 1 monster bones +100 %, 2 skill charge x2, 3 monster gold +100 %
// (adds to slot 0), 9 a chest opens by itself; 4..8 hold the waiting time after the gem, gold,
// potion, soul-stone and raid-ticket offers, and lock those offers' buttons while they run.
//
// One per battle scene, made in every run (the sim too, which draws nothing): every widget
// reference may be null and is then skipped.
#include <array>
#include <string>

#include "platform/engine.hpp"
#include "platform/widgets.hpp"

class Buff_Script : public ff::Component {
 public:
  FF_PER_ENGINE(Buff_Script*, insntace) = nullptr;

  static constexpr int kSlots = 10;
  static constexpr int kGemPrice = 100;       // gems for one purchase
  static constexpr float kGemSeconds = 1200;  // what one purchase adds
  static constexpr float kOfferSeconds = 86400;
  static constexpr float kWaitSeconds = 300;
  // The slots that are buffs of their own (the others are waiting times).
  static constexpr std::array<int, 5> kBuffSlots{0, 1, 2, 3, 9};
  static bool IsBuffSlot(int slot);

  std::array<ff::Object*, kSlots> BTN_BUFF{};
  std::array<ff::Object*, kSlots> BTN_BUFF_LOCK{};
  std::array<ff::Label*, kSlots> Label_BUFF_TIME{};
  std::array<ff::Sprite*, kSlots> Sprite_Icon_Buff{};
  std::array<ff::Sprite*, kSlots> Sprite_Alpha_Btn_Gem_Buff{};  // the gem purchase of a buff slot
  std::string GETSTRING_TIME;
  ff::Object* RedPoint_ = nullptr;
  ff::Object* RedPoint_inbtn = nullptr;
  bool RedPoint_On = false;
  float Stream_Time = 0;
  float Time_Repeat = 0.5f;

  // The battle header's row of running buffs: one chip (icon and time) per buff slot, laid out
  // left to right in slot order, only while the buff runs.
  std::array<ff::Object*, kSlots> Header_Chip{};
  std::array<ff::Label*, kSlots> Header_Time{};
  float Header_Left = 0;  // where the first chip sits, in its parent's pixels
  float Header_Step = 0;  // from one chip to the next

  // The text shown for a stopped buff (language text 1012 unless the scene sets one).
  std::string Text_Off;

  void awake() override;
  void start() override;
  void update(float dt) override;
  void onDestroy() override;

  void SetUI();
  void SetUI_Stream();
  void BuffOn(int slot);
  void BuffOn_Unlimit(int slot);
  void tobuff(int slot);
  void tobuff_gem(int slot);
  void ViewAds(int slot);

  // Seconds left on a slot; 0 when stopped or without the time streams.
  float SecondsLeft(int slot) const;
  bool Running(int slot) const;

  std::span<const ff::OpEntry> ops() const override;

 private:
  void saveAndDraw(bool stream);
};
