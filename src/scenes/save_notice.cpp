#include "scenes/save_notice.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "flow/save_watch.hpp"
#include "record/data_manager.hpp"
#include "tables/data_table_manager.hpp"
#include "tables/language_labels.hpp"

namespace {

constexpr int kEarlierSaveLoaded = 980;
constexpr int kNewGameBegun = 981;

// The English text is used when the table manager is absent, has no entry n, or has an empty one.
// The entry is looked for first, so the table is never asked for a number it lacks.
std::string Text(int n, const char* english) {
  if (DataTableManager::instance && DataTableManager::instance->refLanguage.count(n)) {
    const std::string& s = DataTableManager::instance->GetLanguageData(n);
    if (!s.empty()) return s;
  }
  return english;
}

}  // namespace

void Save_Notice::start() {
  if (!DataManager::HasInstance()) return;
  // Told once: the finding is the manager's for the whole run, the notice comes with each scene.
  const auto found = std::exchange(DataManager::Instance().StartupDamage, DataManager::Damaged::None);
  if (found == DataManager::Damaged::None || !OB_NOTICE || !Label_Notice) return;
  Label_Notice->text =
      found == DataManager::Damaged::EarlierSaveLoaded
          ? Text(kEarlierSaveLoaded,
                 "A damaged save was kept aside. The last save that could be read was loaded instead.")
          : Text(kNewGameBegun, "A damaged save was kept aside. No earlier save could be read: a new game begins.");
  Label_Notice->font = LanguageSetFontSlot(CurrentLanguageIndex());
  OB_NOTICE->setActive(true);
  left_ = ShowSeconds;
}

void Save_Notice::update(float dt) {
  // Saving that stops, or works again, is told on the same band.
  if (const int notice = SaveStateNotice(engine()); notice && OB_NOTICE && Label_Notice) {
    Label_Notice->text = Text(notice, "");
    Label_Notice->font = LanguageSetFontSlot(CurrentLanguageIndex());
    OB_NOTICE->setActive(true);
    left_ = ShowSeconds;
  }
  if (!OB_NOTICE || !OB_NOTICE->activeSelf()) return;
  left_ -= dt;
  // The last half second fades it out.
  OB_NOTICE->alpha = left_ < 0.5f ? std::max(0.0f, left_ / 0.5f) : 1.0f;
  if (left_ <= 0) Close();
}

void Save_Notice::Close() {
  if (OB_NOTICE) OB_NOTICE->setActive(false);
}

namespace scenes {

Save_Notice& addSaveNotice(ff::Engine& e, ff::Object& uiRoot) {
  constexpr int kDepth = 2400;  // over the field and its messages, under overlays (2500) and popups (3000)
  auto& holder = e.createUI("Save_Notice", &uiRoot);
  auto& notice = holder.add<Save_Notice>();
  auto& band = e.createUI("OB_NOTICE", &holder);
  band.position = {ff::kRefWidth / 2, 288};  // under the party damage, clear of the chest
  band.add<ff::Sprite>("Popup_Body", ff::Vec2{660, 150}, kDepth);
  band.add<ff::Collider>(ff::Vec2{660, 150}, kDepth);
  // The handler keeps a reference to the notice, which belongs to the band's parent and so must
  // stay in place as long as the band can be tapped.
  band.add<ff::Button>().onClick = [&notice] { notice.Close(); };
  auto& text = e.createUI("Label_Notice", &band);
  auto& label = text.add<ff::Label>("", 26);
  label.box(600, 3);
  label.depth = kDepth + 1;
  label.color = ff::Color::rgb(0xffe9a8);
  band.setActive(false);
  notice.OB_NOTICE = &band;
  notice.Label_Notice = &label;
  return notice;
}

}  // namespace scenes
