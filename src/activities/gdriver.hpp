#pragma once
// The start-up banner screen read from the remote sheet: five promoted games, a hundred event rows
// (this game's values and the lobby's notice), then on to the next scene.
#include <array>
#include <memory>
#include <string>

#include "activities/go_sheets.hpp"
#include "platform/engine.hpp"
#include "platform/widgets.hpp"

class GDriver : public ff::Component {
 public:
  struct EventClass {
    std::string APP_ID_ = "NULL";
    std::string EVENT1 = "NULL", EVENT2 = "NULL", EVENT3 = "NULL";
    std::string ACTIVE = "TRUE";
  };

  bool Portrait = true;
  std::string APPID;
  std::string URL_GSHEET;  // the sheet's address (empty: none configured)
  std::string URL_GSHEET_IOS;
  ff::Object* AD_OB = nullptr;
  GoSheets sheets;
  ff::Sprite* Img_Texture = nullptr;
  std::string NextScene = "3_Lobby";
  std::array<std::string, 5> APP_ID, URL_IMG_P, URL_IMG_L, URL_STORE;
  std::array<EventClass, 100> EVENT;
  int randnum = 0;
  int MoveNumber = 20;
  bool NextOn = false;

  void start() override;
  void update(float dt) override;

  void ToX();
  void Go_Now();
  void OpenURL_();
  void OnCheck(const std::string& url, int column, int row, const std::string& value);
  void SelectAds();
  void CheckEvent();
  ff::Routine NextGo(float NextTime);
  ff::Routine NextSceneGo();

  std::span<const ff::OpEntry> ops() const override {
    static constexpr ff::OpEntry table[] = {ff::op<&GDriver::ToX>("ToX"), ff::op<&GDriver::Go_Now>("Go_Now"),
                                            ff::op<&GDriver::OpenURL_>("OpenURL_")};
    return table;
  }

 private:
  void request(int column, int row);
  void loadNext();
  std::unique_ptr<ff::web::Download> picture_;
};

// Shows a downloaded banner picture on a sprite when it decodes; false (nothing shown) otherwise.
bool ShowBannerPicture(ff::Engine& engine, ff::Sprite& sprite, const std::string& bytes);

namespace activities {
// The banner screen of the sheet on the scene's UI root, leading on to the lobby.
void BuildCrossPromotion(ff::Engine& engine, ff::Object& root);
}  // namespace activities
