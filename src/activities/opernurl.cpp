/*
 * Shows one banner picture, then moves on to NEXTSCENE. On start it settles the language
 * preference, starts a 15-second timer and requests the banner document; update polls that
 * download, picks one banner from it, requests its picture and shows it. Failures, the back key,
 * the close button and the timer all end in loadNext, so whichever comes first leaves the screen.
 */
#include "activities/opernurl.hpp"

#include <nlohmann/json.hpp>

#include "activities/gdriver.hpp"
#include "activities/go_sheets.hpp"

void opernurl::CheckLanguage() {
  const std::string& l = engine().device().language;
  // lang keeps the device's guess even when the store already holds another choice.
  lang = l == "Korean" ? 1 : l == "Japanese" ? 2 : l == "Chinese" ? 3 : 0;
  // The screen runs at every start: a language the player has chosen (or the new player's, set
  // from the device in all eleven) is kept; only a store without one takes this guess.
  auto& prefs = engine().prefs();
  if (!prefs.hasKey("Language")) prefs.setInt("Language", lang);
}

void opernurl::start() {
  CheckLanguage();
  // Started before the request, so a download that hangs is still cut off after 15 seconds.
  startRoutine(AUTO_NEXT());
  severin = Android_Game ? server_get : server_get_ios;
  if (!ff::web::IsWebAddress(severin)) {
    loadNext();  // none configured: as a download error
    return;
  }
  document_ = std::make_unique<ff::web::Download>(severin, ff::web::kTextLimits);
}

ff::Routine opernurl::AUTO_NEXT() {
  co_await ff::wait(15.0);
  loadNext();
}

bool opernurl::PickBanner(const std::string& document, int k, std::string& image, std::string& store) {
  // With exceptions off, broken JSON comes back as a discarded value and ends as false.
  const auto doc = nlohmann::json::parse(document, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return false;
  const auto it = doc.find("entities");
  if (it == doc.end() || !it->is_array() || it->empty() || !(*it)[0].is_object()) return false;
  const auto& first = (*it)[0];
  // For k = 3 the keys are UUID_IMG_3 and URL_3. The outputs are written only once both are known
  // to be strings.
  const auto img = first.find("UUID_IMG_" + std::to_string(k));
  const auto url = first.find("URL_" + std::to_string(k));
  if (img == first.end() || url == first.end() || !img->is_string() || !url->is_string()) return false;
  image = img->get<std::string>();
  store = url->get<std::string>();
  return true;
}

void opernurl::update(float) {
  // The back key leaves the banner, as its close button does.
  if (engine().input().backPressed) {
    exitbtn();
    return;
  }
  if (document_ && document_->ready()) {
    ff::web::Answer a = document_->take();
    // Dropping the finished download makes this branch run once.
    document_.reset();
    const int k = engine().random().range(1, 7);
    std::string image;
    if (!a.ok || !PickBanner(a.body, k, image, url_game)) {
      loadNext();
      return;
    }
    // The entry may be a full web address or a file id, which the promotion settings turn into
    // one; an empty result counts as a failure.
    std::string address = ff::web::IsWebAddress(image) ? image : PromotionSettings::Of(engine()).FileAddress(image);
    uuid_img = address;
    if (address.empty()) {
      loadNext();
      return;
    }
    picture_ = std::make_unique<ff::web::Download>(address + "/data", ff::web::kPictureLimits);
  }
  if (picture_ && picture_->ready()) {
    ff::web::Answer a = picture_->take();
    picture_.reset();
    if (!a.ok || !uitexture || !ShowBannerPicture(engine(), *uitexture, a.body)) loadNext();
  }
}

void opernurl::loadNext() {
  // A scene already on its way is kept, so the timer firing after a close does not ask again.
  if (!engine().pendingScene().empty()) return;
  if (engine().hasScene(NEXTSCENE)) engine().loadScene(NEXTSCENE);
}

void opernurl::intoad() { ff::web::OpenInBrowser(url_game); }
void opernurl::exitbtn() { loadNext(); }
