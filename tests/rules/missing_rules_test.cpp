// A scene that uses the rules without a rules component: the first use says what is missing,
// instead of following a null pointer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "rules/data_base_script.hpp"
#include "support/engine_fixture.hpp"

namespace fftest {
namespace {

class MissingRules : public EngineFixture {};

TEST_F(MissingRules, TheFirstUseNamesTheComponentAndAPresentOneIsTheOneUsed) {
  ASSERT_EQ(DataBaseScript::instance, nullptr);
  try {
    R();
    FAIL() << "no rules component, yet R() returned";
  } catch (const std::logic_error& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("rules component (DataBaseScript)"));
  }
  auto& rules = engine.create("DataBaseScript").add<DataBaseScript>();
  EXPECT_EQ(&R(), &rules);
}

}  // namespace
}  // namespace fftest
