#pragma once
#include "platform/services.hpp"
// The statistics page's samples: the highest wave over play time of the current run and the last
// ones, the gold earned in each minute of the last hour of play and how long each rebirth took.
// They live per engine, are kept under a key of their own as one short text and are written only
// with a save of the record, never more often.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ff {
class Engine;
class PrefStore;
}  // namespace ff

namespace stats {

inline constexpr const char* kKey = "PLAY_STATS";
inline constexpr std::size_t kRuns = 5;        // the current run and the four before it
inline constexpr std::size_t kRunPoints = 48;  // a run's points, thinned to half when full
inline constexpr std::size_t kMinutes = 60;    // the last hour of play, a minute each
inline constexpr std::size_t kRebirths = 20;   // the last rebirths' lengths
inline constexpr std::size_t kMaxText = 4096;  // a longer stored text is not read

struct Point {
  float seconds = 0;  // play seconds since the run began
  int wave = 0;
};

struct PlayStats {
  long long waves = 0;                   // waves cleared since the statistics began
  int rebirths = -1;                     // the record's rebirth count the current run began at; -1: none seen
  double runStart = 0;                   // play seconds at the start of the current run
  long long minute = -1;                 // the play minute of the last gold bucket; -1: none yet
  std::vector<double> gold;              // gold earned per minute, oldest first, at most kMinutes
  std::vector<float> rebirthSeconds;     // play seconds each run took, oldest first
  std::vector<std::vector<Point>> runs;  // oldest first; the last is the current run
  bool recording = false;                // a battle that draws keeps them; the sim and tests do not
  bool operator==(const PlayStats& o) const;
};

PlayStats& Of(ff::Engine& engine);

// The compact stored form, and back; a text that does not read gives empty statistics.
std::string Encode(const PlayStats& s);
PlayStats Decode(const std::string& text);

// Reads the stored samples once per engine (later calls keep what is in memory).
PlayStats& Load(ff::Engine& engine);
// The samples as a write for every save of the record, when a battle keeps them.
std::optional<ff::PrefStore::Write> WriteWithRecord(ff::Engine& engine);

// What the battle tells: the wave of the run at a play time, gold earned at a play time, and a
// rebirth that ended the current run (its rebirth count is the record's after it).
void NoteWave(PlayStats& s, double playSeconds, int wave);
void NoteGold(PlayStats& s, double playSeconds, double earned);
void NoteRunStart(PlayStats& s, double playSeconds, int rebirths);

// The gold of the last hour, one value per minute, the latest last (missing minutes are 0).
std::vector<double> GoldLastHour(const PlayStats& s, double playSeconds);

// A plot in a standalone SVG: each line a list of (x, y) points, drawn as steps or bars.
struct SvgLine {
  std::vector<std::pair<double, double>> points;
};
struct SvgPlot {
  std::string title, xLabel, yLabel;
  std::vector<SvgLine> lines;
  bool bars = false;
};
std::string PlotsSvg(const std::vector<SvgPlot>& plots);

}  // namespace stats
