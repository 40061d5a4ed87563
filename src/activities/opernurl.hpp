#pragma once
// The start-up banner screen read from the file service: a JSON document naming six pictures and
// their store pages; one is drawn and shown, and any failure moves on to the next scene.
#include <memory>
#include <string>

#include "platform/engine.hpp"
#include "platform/web.hpp"
#include "platform/widgets.hpp"

class opernurl : public ff::Component {
 public:
  int lang = 0;
  bool Android_Game = true;
  std::string server_get, server_get_ios;  // the banner document's addresses
  std::string uuid_img;                    // the picture's address on the file service
  std::string url_game;
  std::string severin;
  ff::Sprite* uitexture = nullptr;
  std::string NEXTSCENE = "3_Lobby";
  std::string FileService;  // base of the picture files (empty: none configured)

  void start() override;
  void update(float dt) override;
  void intoad();
  void exitbtn();
  void CheckLanguage();
  ff::Routine AUTO_NEXT();

  std::span<const ff::OpEntry> ops() const override {
    static constexpr ff::OpEntry table[] = {ff::op<&opernurl::intoad>("intoad"), ff::op<&opernurl::exitbtn>("exitbtn")};
    return table;
  }

  // From the document's first "entities" element, banner k (1..6): the picture's file id and
  // the store address; false when the document does not hold them.
  static bool PickBanner(const std::string& document, int k, std::string& image, std::string& store);

 private:
  void loadNext();
  std::unique_ptr<ff::web::Download> document_, picture_;
};
