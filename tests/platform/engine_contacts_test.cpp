// Contacts reach a collider that asks for them whenever it asks, and stop when it no longer does
// or is gone, while the other colliders of the scene are never scanned for them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/widgets.hpp"
#include "support/engine_fixture.hpp"

namespace {

class Touches : public ff::Component {
 public:
  int touched = 0;
  void onContact(ff::Collider&) override { ++touched; }
};

class ContactSwitchTest : public fftest::EngineFixture {
 public:
  // A coin beside a counter; `touch()` moves the coin onto the counter and back off.
  void SetUp() override {
    coinObject = &engine.create("Coin");
    coin = &coinObject->add<ff::Collider>(ff::Vec2{0.2f, 0.2f});
    touches = &coinObject->add<Touches>();
    auto& counter = engine.create("Counter");
    counter.position = {1, 0};
    counter.add<ff::Collider>(ff::Vec2{0.5f, 0.5f});
    frames(1);
  }
  void touch() {
    coinObject->position = {1, 0};
    frames(1);
    coinObject->position = {0, 0};
    frames(1);
  }
  ff::Object* coinObject = nullptr;
  ff::Collider* coin = nullptr;
  Touches* touches = nullptr;
};

TEST_F(ContactSwitchTest, ContactsFollowTheSwitchWheneverItIsSet) {
  struct Step {
    const char* what;
    std::function<void(ContactSwitchTest&)> act;
    int touchedAfter;
  };
  const std::vector<Step> steps = {
      {"not asked: no contact", [](ContactSwitchTest&) {}, 0},
      {"asked some frames after it was attached", [](ContactSwitchTest& t) { t.coin->reportsContacts = true; }, 1},
      {"asked twice is asked once", [](ContactSwitchTest& t) { t.coin->reportsContacts = true; }, 2},
      {"switched off", [](ContactSwitchTest& t) { t.coin->reportsContacts = false; }, 2},
      {"switched on again", [](ContactSwitchTest& t) { t.coin->reportsContacts = true; }, 3},
      {"its object hidden", [](ContactSwitchTest& t) { t.coinObject->setActive(false); }, 3},
      {"shown again", [](ContactSwitchTest& t) { t.coinObject->setActive(true); }, 4},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act(*this);
    touch();
    EXPECT_EQ(touches->touched, s.touchedAfter);
  }
}

TEST_F(ContactSwitchTest, AReporterThatIsGoneLeavesTheOthersReporting) {
  auto& other = engine.create("Other");
  auto& otherCollider = other.add<ff::Collider>(ff::Vec2{0.2f, 0.2f});
  otherCollider.reportsContacts = true;
  auto& otherTouches = other.add<Touches>();
  coin->reportsContacts = true;
  coinObject->destroy();
  frames(1);
  other.position = {1, 0};
  frames(1);
  EXPECT_EQ(otherTouches.touched, 1);
}

}  // namespace
