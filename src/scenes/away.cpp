// "Away_CatchUp": the first scene of a start. When the last save is more than a minute old and
// the player lets the battle play on while away, the battle of that time is played here, with a
// progress bar, before the way into the game goes on; otherwise it goes on at once. It holds no
// start-up manager: the run it plays has its own.
#include <memory>
#include <string>

#include "platform/widgets.hpp"
#include "record/away_clock.hpp"
#include "scenes/away_run.hpp"
#include "scenes/scene_parts.hpp"
#include "scenes/scenes.hpp"
#include "tables/data_table_manager.hpp"
#include "tables/language_labels.hpp"

namespace scenes {

namespace {

class Away_CatchUp : public ff::Component {
 public:
  std::string NextScene = kStartScene;
  ff::ProgressBar* bar = nullptr;
  ff::Label* label = nullptr;
  double sliceSeconds = 0.012;  // wall time played per frame, so the bar moves

  void start() override {
    if (const std::string& next = away::ClockOf(engine()).nextScene; !next.empty()) NextScene = next;
    const auto due = away::DueNow(engine());
    if (!due) {
      engine().loadScene(NextScene);
      return;
    }
    due_ = *due;
    if (due_.seconds <= 0) {  // the clock went back: nothing to play, only the panel to tell it
      away::ReportOf(engine()) = {true, due_};
      away::StampSave(engine());
      engine().loadScene(NextScene);
      return;
    }
    run_ = std::make_unique<AwayRun>(engine(), due_.seconds, engine().random().seed());
    if (away::ClockOf(engine()).inOneStep) {  // no frame is drawn: no slices for the bar
      Done();
      return;
    }
    if (label) label->setText(run_->Text(1400));
  }

  void update(float) override {
    if (!run_) return;
    const bool done = run_->Advance(sliceSeconds);
    if (bar) bar->value = static_cast<float>(run_->Fraction());
    if (done) Done();
  }

  void onDestroy() override { run_.reset(); }

  void Done() {
    away::ReportOf(engine()) = run_->Finish(due_);
    run_.reset();
    away::StampSave(engine());
    engine().loadScene(NextScene);
  }

 private:
  away::Due due_;
  std::unique_ptr<AwayRun> run_;
};

}  // namespace

void setupAwayCatchUp(ff::Engine& e) {
  auto& root = addPlainUiRoot(e, ff::Color::rgb(0x15121c));
  auto& title = e.createUI("Title", &root);
  title.position = {360, 580};
  auto& label = title.add<ff::Label>("", 36);
  label.box(640, 2);
  label.color = ff::Color::rgb(0xffe9a8);
  const int lang = CurrentLanguageIndex();
  label.font = LanguageSetFontSlot(lang) >= 0 ? lang : 0;

  auto& bar = addLoadingBar(e, root, 680);

  auto& c = e.create("Away_CatchUp").add<Away_CatchUp>();
  c.bar = &bar;
  c.label = &label;
}

}  // namespace scenes
