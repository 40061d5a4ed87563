/*
 * Shows one promoted game's picture on the way to the lobby and copies this game's event values
 * into the preferences. After the first run, start() asks for a single cell; when its sheet
 * arrives, OnCheck asks for the rest, which the held sheet answers at once. The last cell of each
 * block starts the next step: SelectAds for the banner, CheckEvent for the events. A timed routine
 * leads on to the next scene whether or not the sheet arrives, and update() has to keep running
 * because it polls both downloads.
 */
#include "activities/gdriver.hpp"

#include <unistd.h>

#include <charconv>
#include <filesystem>

#include "flow/menu_builder.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "tables/language_labels.hpp"

namespace {
// Banner pictures of this run, each written once under a name of its own.
struct BannerFiles {
  int next = 0;
  std::vector<std::filesystem::path> written;
  ~BannerFiles() {
    // The error code form does not throw, which matters inside a destructor; a file already gone
    // is simply passed over.
    std::error_code ec;
    for (const auto& f : written) std::filesystem::remove(f, ec);
  }
};

// Reads the digits after a one-character prefix: "x25" gives 25. A text of one character, or one
// with no digit in second place such as the default "NULL", gives 0.
int afterFirstCharacter(const std::string& s) {
  int v = 0;
  if (s.size() > 1) std::from_chars(s.data() + 1, s.data() + s.size(), v);
  return v;
}
}  // namespace

bool ShowBannerPicture(ff::Engine& engine, ff::Sprite& sprite, const std::string& bytes) {
  if (!ff::web::DecodesAsPicture(bytes)) return false;
  auto& files = engine.context<BannerFiles>();
  std::error_code ec;
  const auto dir = std::filesystem::temp_directory_path(ec);
  if (ec) return false;
  // The picture loader reads a name with its extension added; an absolute name is a file of its own.
  const auto base = dir / ("fivefold-banner-" + std::to_string(::getpid()) + "-" + std::to_string(files.next++));
  auto file = base;
  file += ".png";
  try {
    ff::writeWholeFile(file, bytes);
  } catch (const ff::FileError&) {
    return false;
  }
  // Recorded only once written, for BannerFiles to remove at the end.
  files.written.push_back(file);
  sprite.picture = base.string();
  return true;
}

void GDriver::start() {
  if (AD_OB) AD_OB->setActive(false);
  MoveNumber = 20;
  auto& prefs = engine().prefs();
  // The first run asks for no cell, so it shows no banner and moves on after a shorter wait.
  if (prefs.getInt("FIRST_PLAY") != 0) {
    request(2, 3);
    startRoutine(NextGo(6.0f));
  } else {
    prefs.setInt("FIRST_PLAY", 1);
    startRoutine(NextGo(1.0f));
  }
}

// The callback holds this; it lives in sheets, a member, so a waiting request goes away together
// with the driver.
void GDriver::request(int column, int row) {
  sheets.GetCell(URL_GSHEET, column, row,
                 [this](const std::string& url, int c, int r, const std::string& v) { OnCheck(url, c, r, v); });
}

void GDriver::update(float) {
  sheets.Poll();
  if (picture_ && picture_->ready()) {
    ff::web::Answer a = picture_->take();
    picture_.reset();
    // A failed download, a missing sprite or a picture that does not decode all end in hiding the
    // panel.
    if (!(a.ok && Img_Texture && ShowBannerPicture(engine(), *Img_Texture, a.body)) && AD_OB) AD_OB->setActive(false);
  }
  if (sheets.ERROR_BOOL && AD_OB) AD_OB->setActive(false);
  // NextOn lets the back key act once, so holding or repeating it does not start more routines.
  if (engine().input().backPressed && !NextOn) {
    NextOn = true;
    ToX();
  }
}

// Receives the cells one by one. The requests made for cell (2, 3) are answered from the held
// sheet inside request(), so this method is re-entered while its loops still run. The loop order
// is therefore a rule: (5, 7) must be the last cell of the games block and (6, 108) the last of
// the event block, as those two trigger the work on the finished block.
void GDriver::OnCheck(const std::string&, int column, int row, const std::string& value) {
  if (column == 2 && row == 3) {
    APP_ID[0] = value;
    for (int r = 4; r <= 7; ++r) request(2, r);
    for (int c = 3; c <= 5; ++c)
      for (int r = 3; r <= 7; ++r) request(c, r);
    for (int r = 9; r <= 108; ++r)
      for (int c = 2; c <= 6; ++c) request(c, r);
    return;
  }
  if (row >= 3 && row <= 7 && column >= 2 && column <= 5) {
    const auto k = static_cast<std::size_t>(row - 3);
    std::array<std::string, 5>* cells[] = {&APP_ID, &URL_IMG_P, &URL_IMG_L, &URL_STORE};
    (*cells[column - 2])[k] = value;
    if (column == 5 && row == 7) SelectAds();
    return;
  }
  if (row >= 9 && row <= 108 && column >= 2 && column <= 6) {
    // Row 9 fills EVENT[0] and row 108 fills EVENT[99].
    EventClass& e = EVENT[static_cast<std::size_t>(row - 9)];
    std::string* cells[] = {&e.APP_ID_, &e.EVENT1, &e.EVENT2, &e.EVENT3, &e.ACTIVE};
    *cells[column - 2] = value;
    if (column == 6 && row == 108) CheckEvent();
  }
}

// Draws one of the five games, drawing again while it is this game itself. MoveNumber limits the
// redraws to 20, so a sheet that lists only this game cannot loop forever; it then moves on
// without a banner.
void GDriver::SelectAds() {
  randnum = engine().random().range(0, 5);
  while (APP_ID[static_cast<std::size_t>(randnum)] == APPID && MoveNumber > 0) {
    --MoveNumber;
    randnum = engine().random().range(0, 5);
  }
  const auto k = static_cast<std::size_t>(randnum);
  if (APP_ID[k] == APPID) {
    startRoutine(NextGo(2.5f));
    return;
  }
  if (AD_OB) AD_OB->setActive(true);
  const std::string& url = Portrait ? URL_IMG_P[k] : URL_IMG_L[k];
  picture_ = std::make_unique<ff::web::Download>(url, ff::web::kPictureLimits);
}

// Also run by NextSceneGo, when the sheet may not have arrived. With no matching row the three
// values become 0 and the notice empty, so nothing from an earlier run is left.
void GDriver::CheckEvent() {
  const EventClass* found = nullptr;
  for (const EventClass& e : EVENT)
    if (e.APP_ID_ == APPID) found = &e;  // the last such row counts
  auto& prefs = engine().prefs();
  prefs.setInt("EVENT1", found ? afterFirstCharacter(found->EVENT1) : 0);
  prefs.setInt("EVENT2", found ? afterFirstCharacter(found->EVENT2) : 0);
  prefs.setInt("EVENT3", found ? afterFirstCharacter(found->EVENT3) : 0);
  prefs.setString("NOTICE1", found ? found->ACTIVE : std::string());
}

ff::Routine GDriver::NextGo(float NextTime) {
  co_await ff::wait(NextTime);
  startRoutine(NextSceneGo());
}

ff::Routine GDriver::NextSceneGo() {
  CheckEvent();
  co_await ff::wait(1.0);
  loadNext();
}

void GDriver::loadNext() {
  if (engine().hasScene(NextScene))
    engine().loadScene(NextScene);
  else
    ff::log::warn("the scene \"", NextScene, "\" after the banner is not in this build");
}

void GDriver::ToX() {
  if (AD_OB) AD_OB->setActive(false);
  startRoutine(NextSceneGo());
}

// Skips both the wait and the CheckEvent call that ToX goes through.
void GDriver::Go_Now() { loadNext(); }

// The same index picked the picture, so the page belongs to the game on show.
void GDriver::OpenURL_() { ff::web::OpenInBrowser(URL_STORE[static_cast<std::size_t>(randnum)]); }

namespace activities {

void BuildCrossPromotion(ff::Engine& e, ff::Object& root) {
  menu::Builder b{e};
  const int lang = CurrentLanguageIndex();
  b.font = LanguageSetFontSlot(lang) >= 0 ? lang : 0;
  const PromotionSettings& settings = PromotionSettings::Of(e);

  auto& driverObject = e.create("GDriver");
  auto& driver = driverObject.add<GDriver>();
  // Both values must be set before start() runs, since it requests the first cell with this
  // address.
  driver.APPID = settings.app_id;
  driver.URL_GSHEET = settings.SheetAddress();

  auto& panel = b.node(root, "AD_OB", {360, 600});
  panel.add<ff::Panel>(ff::Vec2{720, 1280}, ff::Color::rgb(0x000000, 190), 2400);
  panel.add<ff::Collider>(ff::Vec2{720, 1280}, 40);
  // The method names given to the buttons must match the names in GDriver::ops().
  auto& banner = b.button(panel, "Banner", {0, -40}, {600, 900}, &driverObject, "OpenURL_", 0, 50);
  driver.Img_Texture = &banner.add<ff::Sprite>("", ff::Vec2{600, 900}, 2401);
  auto& close = b.button(panel, "Btn_Close", {290, -520}, {72, 72}, &driverObject, "ToX", 0, 60);
  close.add<ff::Sprite>("Btn_Close", ff::Vec2{60, 60}, 2402);
  auto& skip = b.button(panel, "Btn_Skip", {0, 500}, {260, 84}, &driverObject, "Go_Now", 0, 60);
  skip.add<ff::Sprite>("Btn_Blue_On", ff::Vec2{260, 84}, 2402);
  b.caption(skip, "Label", {0, -2}, 30, 1307, 230, ff::Align::Center, ff::colors::white, 2403);
  driver.AD_OB = &panel;
}

}  // namespace activities
