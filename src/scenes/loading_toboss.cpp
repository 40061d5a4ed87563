// "Loading_toboss": the short screen between the battle and a boss fight, in the dungeon's
// colour, naming the dungeon chosen on the dungeon tab.
#include "boss/gamescript_boss.hpp"
#include "flow/loading.hpp"
#include "platform/widgets.hpp"
#include "rules/data_base_script.hpp"
#include "rules/tuning.hpp"
#include "scenes/scene_parts.hpp"
#include "scenes/scenes.hpp"
#include "tables/data_table_manager.hpp"
#include "tables/heroes.hpp"
#include "tables/language_labels.hpp"

namespace {

constexpr int kLoadingText = 1299;

// The dungeon's name and number, once the tables are there.
class DungeonTitle : public ff::Component {
 public:
  // Not owned: setupLoadingToBoss points it at the label on the same object, after the component
  // is added and before its start reads it.
  ff::Label* label = nullptr;
  void start() override {
    auto* r = DataBaseScript::instance;
    auto* t = DataTableManager::instance;
    // Without the label or either of the two tables the title stays empty, and the loading screen
    // carries on without it.
    if (!label || !r || !t) return;
    const int type = engine().prefs().getInt(boss_pref::Type);
    // The number and text 249 are joined without a space: a dungeon named "Cave" with number 3
    // gives "Cave 3" followed directly by that text.
    label->setText(r->GetData_Dungeon_Name(type) + " " + std::to_string(engine().prefs().getInt(boss_pref::Number)) +
                   t->GetLanguageData(249));
    label->color = r->Get_Color_Dungeon_Mode(type);
  }
};

}  // namespace

namespace scenes {

void setupLoadingToBoss(ff::Engine& e) {
  addStartUpManagers(e, "GamePlay");
  // DungeonTitle takes the dungeon's name and colour from DataBaseScript::instance, so this screen
  // needs the object besides the start-up managers.
  rules::ApplyTuning(e.create("DataBaseScript").add<DataBaseScript>());
  auto& root = addPlainUiRoot(e, ff::Color::rgb(0x1a0f14));

  auto& art = e.createUI("Art", &root);
  art.position = {360, 500};
  art.add<ff::Sprite>("Mon_53", ff::Vec2{260, 260});
  // Both ends are absolute positions, 8 units above and below the resting height of 500, so moving
  // the picture means changing all three.
  auto& bob = art.add<ff::Tween>(ff::TweenTarget::Position, ff::Vec2{360, 492}, ff::Vec2{360, 508}, 0.9f);
  bob.loop = ff::TweenLoop::PingPong;

  auto& title = e.createUI("Title", &root);
  title.position = {360, 720};
  auto& titleLabel = title.add<ff::Label>("", 48);
  titleLabel.box(640);
  title.add<DungeonTitle>().label = &titleLabel;

  auto& wait = e.createUI("Loading", &root);
  wait.position = {360, 790};
  wait.add<ff::Label>("", 36).box(640);
  auto& waitText = wait.add<Language_Set_Csv_Plus>();  // "Loading..." in the player's language
  waitText.CSVNUM = kLoadingText;
  waitText.String_Front = "[FFFF66]";
  waitText.String_Back = "[-]";

  auto& bar = addLoadingBar(e, root, 860);

  addLoadingTip(e, root, 980);

  auto& l = e.create("Loading").add<loading>();
  l.Time_Next = 2;
  l.NextScene = kBossScene;
  l.persent_bar = &bar;
}

}  // namespace scenes
