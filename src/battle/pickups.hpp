#pragma once
// What lands in the live currency block by flying: coins, gems, bones, potions and soul stones
// that fly to their counters, the chest on the field and the heal pickup.
#include <array>

#include "platform/engine.hpp"
#include "platform/widgets.hpp"

class mag_item : public ff::Component {
 public:
  enum class TYPEITEM { GOLD = 0, GEM, KEY, GOLD10, GOLD100, GOLD1000, BONE, POTION, SOULSTONE };
  TYPEITEM ItemType = TYPEITEM::GOLD;
  int Numb = 0;
  float timer = 0.12f;  // share of the remaining way covered each frame
  bool magnet = false;
  ff::ObjectRef playerob;  // the collector
  ff::Vec2 pos;
  float WaitTime = 0.6f;
  bool Plus_Buff = false, Plus_Buff2 = false;

  // The collector's name for a kind: "POS_ITEM_EAT", "POS_ITEM_GEM" or "POS_ITEM_BONE".
  static const char* CollectorName(TYPEITEM kind);

  void start() override;
  void update(float dt) override;
  void onContact(ff::Collider& other) override;
  void SetNumber(int n) { Numb = n; }
  // Credits the kind to the battle's block (done once, when it reaches its collector).
  void Collect();
  std::span<const ff::OpEntry> ops() const override {
    static constexpr ff::OpEntry table[] = {ff::op<&mag_item::SetNumber>("SetNumber")};
    return table;
  }

 private:
  ff::Routine Wait();
  bool collected_ = false;
  // The collector's trigger, found once: an object's first collider stays its first while it lives.
  const ff::Object* boxOwner_ = nullptr;
  ff::Collider* box_ = nullptr;
};

class Item_Chest : public ff::Component {
 public:
  bool Open = false;
  ff::Object* OB_OPEN = nullptr;
  ff::Object* OB_CLOSE = nullptr;
  int outgold = 0;
  int outgem = 0;

  void OpenThis();
  void Set_OPEN_UI();
  std::span<const ff::OpEntry> ops() const override {
    static constexpr ff::OpEntry table[] = {ff::op<&Item_Chest::OpenThis>("OpenThis"),
                                            ff::op<&Item_Chest::Set_OPEN_UI>("Set_OPEN_UI")};
    return table;
  }

 private:
  ff::Routine WaitPassive();
};

class Item_Heal : public ff::Component {
 public:
  void start() override { startRoutine(Run()); }

 private:
  ff::Routine Run();
};

// A pickup of a kind at a world point, on the field: from the object catalogue's template when
// there is one, else from the battle's own.
ff::Object* SpawnPickupObject(mag_item::TYPEITEM kind, ff::Vec2 at);
// The heal pickup.
ff::Object* SpawnHealPickup(ff::Vec2 at);
