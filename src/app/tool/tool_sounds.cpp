// fivefold-tool sounds: the synthesised clips, listed or written out as WAV files for listening.
#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/tool/tool.hpp"
#include "flow/sound_bank.hpp"
#include "platform/synth.hpp"

namespace ff {

namespace {

// CLI11 writes these fields while it parses the export options, and the export callback reads them
// afterwards. An empty `only` stands for every clip.
struct SoundArgs {
  std::string dir;
  std::vector<std::string> only;
};

// std::to_chars ignores the locale, so the decimal mark is a point everywhere. It writes no
// terminator, so the string ends at r.ptr: fixed(1.5, 3) gives "1.500".
std::string fixed(double v, int decimals) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  return std::string(buf, r.ptr);
}

// Widening to int before std::abs matters for -32768, whose positive value does not fit 16 bits.
// That sample gives 32768 / 32767, a hair above 1; an empty clip gives 0.
float peakOf(const std::vector<std::int16_t>& samples) {
  int p = 0;
  for (std::int16_t s : samples) p = std::max(p, std::abs(static_cast<int>(s)));
  return static_cast<float>(p) / 32767.0f;
}

// "AudioSound_ 0, AudioSound_Click 0": where the scenes' numbered lists point at the clip.
std::string usedBy(std::string_view clip) {
  std::string out;
  for (const SoundList& list : GameSoundLists()) {
    std::string numbers;
    // The scan goes on after a match, since one list may hold the clip at several indices: hits at
    // 0 and 3 read "0,3".
    for (std::size_t i = 0; i < list.clips.size(); ++i) {
      if (list.clips[i] != clip) continue;
      if (!numbers.empty()) numbers += ",";
      numbers += std::to_string(i);
    }
    if (numbers.empty()) continue;
    if (!out.empty()) out += "; ";
    out.append(list.name).append(" ").append(numbers);
  }
  return out.empty() ? "-" : out;
}

// No names returns the whole bank in its own order; otherwise the result follows the order of the
// names. A picked clip leaves the pool, so each name can be matched once.
std::vector<GameSound> chosen(const std::vector<std::string>& only) {
  auto all = SynthesizeGameSounds();
  if (only.empty()) return all;
  std::vector<GameSound> picked;
  for (const std::string& name : only) {
    auto it = std::find_if(all.begin(), all.end(), [&](const GameSound& s) { return s.name == name; });
    if (it == all.end()) throw ToolError("no sound \"" + printable(name) + "\" (see: fivefold-tool sounds list)");
    picked.push_back(std::move(*it));
    all.erase(it);
  }
  return picked;
}

}  // namespace

void addSoundCommands(CLI::App& tool) {
  // The callback runs after this function has returned, and the options are bound to fields of
  // this object. The export callback's copy of the pointer keeps it alive until then.
  auto args = std::make_shared<SoundArgs>();
  auto* sounds = tool.add_subcommand("sounds", "The game's synthesised sound effects and music: list, export");
  sounds->require_subcommand(1);

  auto* list = sounds->add_subcommand(
      "list",
      "Every clip: name, kind, length, loudness (a loop's integrated, an effect's loudest 400 ms, "
      "as heard on both channels), true peak, sample peak, DC offset and the numbered lists that play it");
  list->callback([] {
    for (const GameSound& s : SynthesizeGameSounds()) {
      const double seconds = static_cast<double>(s.samples.size()) / kSoundRate;
      std::vector<float> f(s.samples.size());
      for (std::size_t i = 0; i < f.size(); ++i) f[i] = static_cast<float>(s.samples[i]) / 32767.0f;
      const float lufs = s.music ? synth::loudness(f, kSoundRate, true) : synth::momentaryMax(f, kSoundRate);
      // A DC offset smaller than 0.00005 either way is printed as plain zero; otherwise -0.00003
      // at four decimals would show as "-0.0000".
      std::cout << s.name << '\t' << (s.music ? "music" : "effect") << '\t' << fixed(seconds, 3) << " s\t"
                << fixed(lufs, 1) << (s.music ? " LUFS-I\t" : " LUFS-M\t")
                << fixed(synth::gainToDb(synth::truePeak(f, s.music)), 1) << " dBTP\t"
                << fixed(synth::gainToDb(peakOf(s.samples)), 1) << " dBFS\t"
                << fixed(std::fabs(synth::dcOffset(f)) < 5e-5f ? 0.0f : synth::dcOffset(f), 4) << " DC\t"
                << usedBy(s.name) << '\n';
    }
  });

  auto* exp =
      sounds->add_subcommand("export", "Write clips as 16-bit mono WAV files NAME.wav into DIR (made if missing)");
  exp->add_option("DIR", args->dir, "Folder for the WAV files")->required();
  exp->add_option("--clip", args->only, "Only this clip (repeatable)");
  exp->callback([args] {
    const std::filesystem::path dir(args->dir);
    std::error_code ec;
    // The error code overload keeps a failure from throwing here. The folder test below decides
    // instead, so a folder that already exists passes too.
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir)) throw ToolError("cannot make the folder " + dir.string());
    // All names are looked up before the first file is opened, so an unknown clip stops the export
    // with no WAV written.
    for (const GameSound& s : chosen(args->only)) {
      const auto file = dir / (s.name + ".wav");
      const std::string bytes = synth::wavBytes(s.samples, kSoundRate);
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      // Closing flushes the buffered bytes, so the one test after it covers a failed open, write
      // or flush.
      out.close();
      if (!out) throw ToolError("cannot write " + file.string());
      std::cout << file.string() << '\n';
    }
  });
}

}  // namespace ff
