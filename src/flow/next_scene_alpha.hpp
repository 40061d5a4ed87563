#pragma once
// Fading covers: the splash's and the general one. The cover is the Sprite or Panel on the
// component's own object; its colour is kept and only its alpha moves.
#include <string>

#include "platform/engine.hpp"
#include "platform/routine.hpp"
#include "platform/widgets.hpp"

// FadeIn: the alpha rises 0 -> 1; FadeOut: it falls 1 -> 0; R3, R4: held where it is.
enum class TYPE { FadeIn = 0, FadeOut = 1, R3 = 2, R4 = 3 };

class NextScene_Alpha : public ff::Component {
 public:
  ff::Sprite* ThisSprite = nullptr;  // the cover, found on this object when the scene starts
  ff::Panel* ThisPanel = nullptr;    // or a plain panel
  float TransTime = 1;
  float WaitTime = 0;
  std::string NextScne;
  TYPE ThisType = TYPE::FadeOut;
  ff::Color ThisColor = ff::colors::black;
  float AlphaFloat = 0;
  bool UseIt = false;

  void start() override;
  void update(float dt) override;

 protected:
  // The fade has finished: a fade-in moves on at once, a fade-out after WaitTime.
  virtual void Finished(bool fadeIn);
  ff::Routine GOnext(float wait);
  virtual void toscene_go();
  void Paint();
};

// The splash: 2.5 s of fade-out, a hold of 1.5 s, then the consent scene until consent is given
// ("GDPR_COUNTY_AGREE"), the first start-up screen after.
class NextScene_Alpha_Main : public NextScene_Alpha {
 public:
  std::string NextScne_Agreed = "1_AD";

  NextScene_Alpha_Main() {
    TransTime = 2.5f;
    WaitTime = 1.5f;
    ThisType = TYPE::FadeOut;
    NextScne = "GDPR_CORVALUNE";
  }
  void toscene_go() override;
  // The scene the splash leads to with the stored consent.
  std::string SceneAfterSplash() const;

 protected:
  void Finished(bool fadeIn) override;
};
