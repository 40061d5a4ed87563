#include "battle/plus_script.hpp"

#include "record/data_manager.hpp"
#include "rules/arith.hpp"
#include "rules/data_base_script.hpp"

void Plus_Script::Set_SP_Value() {
  if (!DataManager::HasInstance() || !DataBaseScript::instance) return;
  const GameData& g = DataManager::Instance().gameData;
  const std::vector<std::int32_t>* levels[5] = {&g.Sp_1, &g.Sp_2, &g.Sp_3, &g.Sp_4, &g.Sp_5};
  const std::vector<bool>* owned[5] = {&g.Sp_1_bool, &g.Sp_2_bool, &g.Sp_3_bool, &g.Sp_4_bool, &g.Sp_5_bool};
  for (int h = 0; h < 5; ++h)
    for (int a = 0; a < 4; ++a) {
      const auto i = static_cast<std::size_t>(4 * h + a);
      SP_VALUE[i] = DataBaseScript::instance->GetData_Speacial_Data(h, a, rules::at(*levels[h], a));
      SP_BOOL[i] = rules::at(*owned[h], a);
    }
}

bool Plus_Script::Has(int i) { return instance && i >= 0 && i < 20 && instance->SP_BOOL[static_cast<std::size_t>(i)]; }

int Plus_Script::Value(int i) { return instance && i >= 0 && i < 20 ? instance->SP_VALUE[static_cast<std::size_t>(i)] : 0; }

bool Plus_Script::Roll(int i) { return ff::Engine::current().random().range(0, 100) <= Value(i); }
