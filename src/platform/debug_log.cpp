/*
 * Keeps a short history of debug lines: DebugLine() hands text to the live DebugManager, which
 * shifts it in and copies it to the labels awake() made.
 */
#include "platform/debug_log.hpp"

#include <ctime>

#include "platform/log.hpp"

void DebugManager::awake() {
  instance = this;
  if (!TestMode) return;
  for (int i = 0; i < 5; ++i) {
    auto& o = engine().createUI("DebugText_" + std::to_string(i), &object());
    o.layer = ff::Layer::UI;
    o.position = {4, 10.0f + 20.0f * static_cast<float>(i)};
    auto& l = o.add<ff::Label>("", 16, ff::Align::Left);
    l.box(ff::kRefWidth - 8);
    l.depth = 10000;
    l.color = ff::Color::rgb(0xffff66);
    lines_[static_cast<std::size_t>(i)] = &l;
  }
}

void DebugManager::GetData(const std::string& text) {
  for (int i = 4; i > 0; --i) DebugText[static_cast<std::size_t>(i)] = DebugText[static_cast<std::size_t>(i - 1)];
  // The one place that shows the wall clock: a time stamp for a person reading the log.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  DebugText[0] = std::string("(") + stamp + ") " + text;
  // The labels are null when TestMode was off in awake(); the history is kept all the same.
  for (std::size_t i = 0; i < 5; ++i)
    if (lines_[i]) lines_[i]->text = DebugText[i];
}

void DebugLine(const std::string& text, std::string_view logLine) {
  if (!logLine.empty()) ff::log::info(logLine);
  if (DebugManager::instance) DebugManager::instance->GetData(text);
}
