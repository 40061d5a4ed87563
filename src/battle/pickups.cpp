/*
 * Makes the pickups dropped by monsters and chests, and credits them when they reach their
 * collector. SpawnPickupObject sets up a mag_item, which rests for WaitTime, then flies until it
 * meets the collector's box; Collect adds its worth to Game_Script and the object is destroyed.
 * Heal pickups are not collected but act by themselves after a delay. A chest opens once and
 * spills one kind of prize, sometimes with a gem on top.
 */
#include "battle/pickups.hpp"

#include <map>
#include <string_view>

#include "battle/battle_menu.hpp"
#include "battle/fx_calls.hpp"
#include "battle/game_script.hpp"
#include "battle/plus_script.hpp"
#include "battle/potion_script.hpp"
#include "battle/uief_w_script.hpp"
#include "rules/arith.hpp"
#include "rules/data_base_script.hpp"

namespace {

// Sizes are given in pixels, 128 to a world unit: a 24 pixel coin is 0.1875 wide.
constexpr float kPx = 1.0f / 128.0f;

struct Look {
  const char* picture;
  float size;
};
Look lookOf(mag_item::TYPEITEM kind) {
  switch (kind) {
    case mag_item::TYPEITEM::GOLD: return {"Coin_1", 24};
    case mag_item::TYPEITEM::GOLD10: return {"Coin_10", 28};
    case mag_item::TYPEITEM::GOLD100: return {"Coin_100", 34};
    case mag_item::TYPEITEM::GOLD1000: return {"Coin_1000", 40};
    case mag_item::TYPEITEM::GEM: return {"Gem", 36};
    case mag_item::TYPEITEM::KEY: return {"Key", 36};
    case mag_item::TYPEITEM::BONE: return {"Bone", 36};
    case mag_item::TYPEITEM::POTION: return {"Potion", 36};
    case mag_item::TYPEITEM::SOULSTONE: return {"SoulStone", 36};
  }
  // A value outside the list looks like a single coin.
  return {"Coin_1", 24};
}

}  // namespace

const char* mag_item::CollectorName(TYPEITEM kind) {
  switch (kind) {
    case TYPEITEM::GEM:
    case TYPEITEM::POTION:
    case TYPEITEM::SOULSTONE: return "POS_ITEM_GEM";
    case TYPEITEM::BONE: return "POS_ITEM_BONE";
    // Coins and keys share this collector.
    default: return "POS_ITEM_EAT";
  }
}

void mag_item::start() {
  // The scene holds one collector of each name: it is looked up once, not by every pickup.
  struct Collectors {
    // The keys are views of the string literals in CollectorName, which live as long as the
    // program.
    std::map<std::string_view, ff::ObjectRef> byName;
  };
  // ItemType is read here and WaitTime by the routine started below, so both have to be set before
  // start runs.
  const std::string_view name = CollectorName(ItemType);
  ff::ObjectRef& ref = engine().context<Collectors>().byName[name];
  // The kept reference is looked up again when its object is gone or now has another name.
  if (ff::Object* o = ref.get(); !o || o->name != name) ref = engine().find(name);
  playerob = ref;
  // Lying on the ground it has nothing to do each frame: it rests out of the updates until it flies.
  restUpdates();
  startRoutine(Wait());
}

ff::Routine mag_item::Wait() {
  co_await ff::wait(WaitTime);
  // The flag lets update move the pickup, and waking ends the rest that start began; the flight
  // needs both.
  magnet = true;
  wakeUpdates();
}

void mag_item::update(float dt) {
  // Its pull is a share of the way each frame: a frozen game (dt 0) holds it where it is.
  if (!magnet || dt <= 0) return;
  ff::Object* c = playerob.get();
  ff::Vec2 cScale;
  // If the collector is gone, pos keeps its last place and the pickup goes on flying there.
  if (c) c->worldTransform(pos, cScale);
  ff::Vec2 p;
  // Each frame covers the share timer of the distance left: at 0.1, a gap of 2 shrinks to 1.8,
  // then 1.62. It slows as it nears and is collected on overlap, not on arrival.
  object().moveInWorld([&](ff::Vec2 here) { return p = here + (pos - here) * timer; });
  // Entering the collector's trigger is checked here against that one trigger: a field full
  // of coins would otherwise test every collider of the scene every frame.
  if (!c || collected_) return;
  // The box is looked up again for a new collector, or while none has been found.
  if (boxOwner_ != c || !box_) {
    boxOwner_ = c;
    box_ = c->get<ff::Collider>();
  }
  if (box_ && c->tag == std::string_view("ITEMBOX") && box_->worldBoxAt(pos, cScale).overlaps({p, {0.2f, 0.2f}})) {
    Collect();
    object().destroy();
  }
}

void mag_item::onContact(ff::Collider& other) {
  // The second way to be collected, beside the test in update; collected_ keeps one pickup from
  // paying twice when both happen.
  if (other.object().tag != "ITEMBOX" || collected_) return;
  Collect();
  object().destroy();
}

void mag_item::Collect() {
  // Set before the check for a game, so the pickup is used up even if there is nobody to credit.
  collected_ = true;
  auto* g = Game_Script::instance;
  if (!g) return;
  switch (ItemType) {
    case TYPEITEM::GOLD:
      g->GOLD += 1;
      fx::PickupSfx();
      break;
    case TYPEITEM::GEM: g->GEM += 1; break;
    case TYPEITEM::KEY: g->KEY += 1; break;
    case TYPEITEM::GOLD10:
      g->GOLD += 10;
      fx::PickupSfx();
      break;
    case TYPEITEM::GOLD100:
      g->GOLD += 100;
      fx::PickupSfx();
      break;
    case TYPEITEM::GOLD1000:
      g->GOLD += 1000;
      fx::PickupSfx();
      break;
    // Bones are worth the number the pickup carries; the other kinds have a fixed worth.
    case TYPEITEM::BONE: g->BONE += Numb; break;
    case TYPEITEM::POTION:
      if (auto* potions = Potion_Script::instance) {
        potions->GetPotion(1);
      } else {
        // Without a potion script the count is raised here, up to the maximum when the rules are
        // loaded, and saved at once.
        if (auto* r = DataBaseScript::instance)
          g->POTION = rules::addCapped(g->POTION, 1, r->Max_Poiton());
        else
          g->POTION = rules::add(g->POTION, 1);
        g->PLAYDATASAVE();
      }
      break;
    case TYPEITEM::SOULSTONE:
      // The menu, when there is one, takes the stone in place of the direct call.
      if (Battle_Menu* m = Battle_Menu::Current())
        m->GainSoulStones(1);
      else
        g->Get_SoulStone(1);
      break;
  }
}

ff::Object* SpawnPickupObject(mag_item::TYPEITEM kind, ff::Vec2 at) {
  auto& e = ff::Engine::current();
  auto& o = e.create("Pickup", e.find("Field"));
  o.setWorldPosition(at);
  const Look look = lookOf(kind);
  o.add<ff::Sprite>(look.picture, ff::Vec2{look.size, look.size} * kPx, 1200);
  auto& m = o.add<mag_item>();
  m.ItemType = kind;
  // A short, varied rest on the ground before the coins fly, so a kill reads as a spill. The
  // count runs per engine, so every run spills alike.
  struct PickupSpread {
    int n = 0;
  };
  int& spread = e.context<PickupSpread>().n;
  // Runs through 1 to 5 and then 0, so successive pickups rest 0.50, 0.55, 0.60, 0.65, 0.70 and
  // 0.45 seconds before the cycle repeats.
  spread = (spread + 1) % 6;
  m.WaitTime = 0.45f + 0.05f * static_cast<float>(spread);
  // The share of the remaining way covered in each frame of the flight.
  m.timer = 0.1f;
  return &o;
}

ff::Object* SpawnHealPickup(ff::Vec2 at) {
  auto& e = ff::Engine::current();
  auto& o = e.create("Heal_Pickup", e.find("Field"));
  o.setWorldPosition(at);
  o.add<ff::Sprite>("Heal_Pickup", ff::Vec2{44, 44} * kPx, 1200);
  o.add<Item_Heal>();
  return &o;
}

ff::Routine Item_Heal::Run() {
  // Nobody has to touch it: two seconds after this routine starts, the heal happens and the pickup
  // goes.
  co_await ff::wait(2);
  fx::Effect(fx::effect::PartyHeal, object().worldPosition());
  if (auto* g = Game_Script::instance) g->CheckAttack_Player(0, 4);
  if (UIEF_W_Script::instance) UIEF_W_Script::instance->PlaySfx(fx::menu_sound::Heal);
  object().destroy();
}

void Item_Chest::Set_OPEN_UI() {
  // Each picture is switched only if it is not yet in the right state.
  if (OB_OPEN && OB_OPEN->activeSelf() != Open) OB_OPEN->setActive(Open);
  if (OB_CLOSE && OB_CLOSE->activeSelf() == Open) OB_CLOSE->setActive(!Open);
}

void Item_Chest::OpenThis() {
  // An open chest gives nothing more.
  if (Open) return;
  auto* g = Game_Script::instance;
  auto& rnd = engine().random();
  // Map level 7 gives 105 gold; without a game there is none.
  outgold = g ? g->MAPLV * 15 : 0;
  if (Plus_Script::Has(fx::special::ChestGold) && Plus_Script::Roll(fx::special::ChestGold)) {
    // The bonus is a percentage: with a value of 50, 105 gold gains 52 and becomes 157, the
    // fraction dropped.
    outgold += outgold * Plus_Script::Value(fx::special::ChestGold) / 100;
    startRoutine(WaitPassive());
  }
  const ff::Vec2 base = object().worldPosition() + ff::Vec2{0, 0.3f};
  auto offset = [&rnd] { return ff::Vec2{rnd.range(-0.2f, 0.2f), rnd.range(-0.2f, 0.2f)}; };
  const int d = rnd.range(0, 10);
  // The number drawn picks the prize: 0, 1, 8 and 9 give gold, 2 a heal, 5 soul stones and the
  // others potions.
  if (d == 0 || d == 1 || d == 8 || d == 9) {
    // Split into the fewest coins of 100, 10 and 1: 157 drops one, five and seven. No coin of 1000
    // is used, so 1250 drops twelve hundreds and five tens.
    for (int i = 0; i < outgold / 100; ++i) SpawnPickupObject(mag_item::TYPEITEM::GOLD100, base + offset());
    for (int i = 0; i < (outgold % 100) / 10; ++i) SpawnPickupObject(mag_item::TYPEITEM::GOLD10, base + offset());
    for (int i = 0; i < outgold % 10; ++i) SpawnPickupObject(mag_item::TYPEITEM::GOLD, base + offset());
  } else if (d == 2) {
    SpawnHealPickup(base + offset());
  } else if (d == 5) {
    const int n = rnd.range(1, 4);
    for (int i = 0; i < n; ++i) SpawnPickupObject(mag_item::TYPEITEM::SOULSTONE, base + offset());
  } else {
    const int n = rnd.range(2, 8);
    for (int i = 0; i < n; ++i) SpawnPickupObject(mag_item::TYPEITEM::POTION, base + offset());
  }
  // Rolled apart from the prize, so a gem can come with any of them.
  if (Plus_Script::Has(fx::special::ChestGem) && Plus_Script::Roll(fx::special::ChestGem)) {
    SpawnPickupObject(mag_item::TYPEITEM::GEM, base + offset());
    fx::Passive(fx::passive::Yellow, fx::special::ChestGem);
  }
  fx::BattleSfx(fx::battle_sound::ChestOpen);
  fx::Effect(fx::effect::ChestOpen, object().worldPosition());
  // Set before the pictures are switched, because Set_OPEN_UI reads it.
  Open = true;
  Set_OPEN_UI();
}

ff::Routine Item_Chest::WaitPassive() {
  // The gold bonus is announced half a second after the chest opens.
  co_await ff::wait(0.5);
  fx::Passive(fx::passive::Yellow, fx::special::ChestGold);
}
