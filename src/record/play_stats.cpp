/*
 * Keeps the statistics page's samples in memory per engine, turns them to and from one line of
 * text, and draws plots as SVG. Load replaces the held samples with the stored ones once; after
 * that the Note functions change the struct in place, and WriteWithRecord hands its text over as a
 * write. NoteRunStart sets the runStart that NoteWave measures from, and NoteGold sets the minute
 * that GoldLastHour counts back from, so these fields must move together with their lists. The SVG
 * part takes finished plots and touches none of this state.
 */
#include "record/play_stats.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <sstream>

#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/services.hpp"

namespace stats {

namespace {

// Per engine: the samples, and whether the store was read yet.
struct Held {
  PlayStats stats;
  bool loaded = false;
};

// 17 significant digits are enough for a finite double to come back unchanged through strtod; a
// float needs 9.
std::string num(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}
std::string num(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
  return text;
}

// Appends each part in turn (g++ 12 warns falsely on "text" + a temporary once inlined).
template <typename... Parts>
void put(std::string& t, const Parts&... parts) {
  ((t += parts), ...);
}

std::vector<std::string> split(const std::string& text, char by) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, by)) parts.push_back(part);
  // getline gives no empty part after a final separator, so "a|" would yield one part; this adds
  // the second. Encode ends in "|" when there are no runs, and Decode insists on 8 fields.
  if (!text.empty() && text.back() == by) parts.emplace_back();
  return parts;
}

// A number that reads wholly and is finite, else a throw that drops the whole text.
double readNumber(const std::string& s) {
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // strtod stops at the first character it cannot use, so "12x" ends early and throws. It also
  // accepts "inf" and "nan", which the finite test turns away.
  if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v)) throw std::invalid_argument("number");
  return v;
}

template <typename T>
void keepLast(std::vector<T>& v, std::size_t n) {
  // The oldest samples sit in front, so the excess goes from there: 7 runs cut to 5 lose the first
  // 2.
  if (v.size() > n) v.erase(v.begin(), v.end() - static_cast<std::ptrdiff_t>(n));
}

// Every other point, the first and the latest kept: a run's line keeps its shape at half the points.
void thin(std::vector<Point>& run) {
  std::vector<Point> kept;
  for (std::size_t i = 0; i < run.size(); i += 2) kept.push_back(run[i]);
  // With 48 points the loop keeps indices 0 to 46, 24 of them, and misses 47, so an even size
  // needs the latest added: 25 remain. An odd size already ends on a kept index.
  if (run.size() % 2 == 0) kept.push_back(run.back());
  run = std::move(kept);
}

}  // namespace

// The recording flag is left out: it tells whether samples are kept, not what they are. The
// four-iterator std::equal also tells lists of different length apart.
bool PlayStats::operator==(const PlayStats& o) const {
  auto same = [](const std::vector<Point>& a, const std::vector<Point>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Point& x, const Point& y) { return x.seconds == y.seconds && x.wave == y.wave; });
  };
  return waves == o.waves && rebirths == o.rebirths && runStart == o.runStart && minute == o.minute && gold == o.gold &&
         rebirthSeconds == o.rebirthSeconds && std::equal(runs.begin(), runs.end(), o.runs.begin(), o.runs.end(), same);
}

// Hands out the same samples as Load without reading the store. Notes made before the first Load
// are lost, as it replaces them.
PlayStats& Of(ff::Engine& engine) { return engine.context<Held>().stats; }

// Eight fields parted by "|": a leading 1 that Decode insists on, waves, rebirths, runStart,
// minute, gold, rebirth lengths, runs. Within a field "," parts the values, ";" the runs and "/" a
// point's seconds from its wave, as in "0/1,12.5/2".
std::string Encode(const PlayStats& s) {
  std::string t;
  put(t, "1|", std::to_string(s.waves), "|", std::to_string(s.rebirths), "|", num(s.runStart), "|",
      std::to_string(s.minute), "|");
  for (std::size_t i = 0; i < s.gold.size(); ++i) put(t, i ? "," : "", num(s.gold[i]));
  t += "|";
  for (std::size_t i = 0; i < s.rebirthSeconds.size(); ++i) put(t, i ? "," : "", num(s.rebirthSeconds[i]));
  t += "|";
  for (std::size_t r = 0; r < s.runs.size(); ++r) {
    if (r) t += ";";
    for (std::size_t i = 0; i < s.runs[r].size(); ++i)
      put(t, i ? "," : "", num(s.runs[r][i].seconds), "/", std::to_string(s.runs[r][i].wave));
  }
  return t;
}

PlayStats Decode(const std::string& text) {
  PlayStats s;
  if (text.size() > kMaxText) return s;
  try {
    const std::vector<std::string> f = split(text, '|');
    if (f.size() != 8 || f[0] != "1") return s;
    s.waves = std::max(0LL, static_cast<long long>(readNumber(f[1])));
    // Clamped before the cast, because converting a double outside the integer's range is
    // undefined. The lower bound is -1, which stands for none seen.
    s.rebirths = static_cast<int>(std::clamp(readNumber(f[2]), -1.0, 1e9));
    s.runStart = std::max(0.0, readNumber(f[3]));
    s.minute = static_cast<long long>(std::clamp(readNumber(f[4]), -1.0, 1e12));
    if (!f[5].empty())
      for (const std::string& g : split(f[5], ',')) s.gold.push_back(std::max(0.0, readNumber(g)));
    if (!f[6].empty())
      for (const std::string& r : split(f[6], ','))
        s.rebirthSeconds.push_back(static_cast<float>(std::max(0.0, readNumber(r))));
    if (!f[7].empty())
      for (const std::string& run : split(f[7], ';')) {
        std::vector<Point>& points = s.runs.emplace_back();
        // An empty part is a run without points. It keeps its place in the list, since the last
        // run is the current one: "0/1;" gives two runs.
        if (run.empty()) continue;
        for (const std::string& p : split(run, ',')) {
          const std::vector<std::string> xy = split(p, '/');
          if (xy.size() != 2) throw std::invalid_argument("point");
          points.push_back(
              {static_cast<float>(readNumber(xy[0])), static_cast<int>(std::clamp(readNumber(xy[1]), 0.0, 1e9))});
        }
        keepLast(points, kRunPoints);
      }
    // A stored text with longer lists is cut to its latest entries, so the limits hold after a
    // read too.
    keepLast(s.gold, kMinutes);
    keepLast(s.rebirthSeconds, kRebirths);
    keepLast(s.runs, kRuns);
  } catch (const std::exception&) {
    // A new object instead of s, which may be half filled when a later field throws.
    return PlayStats{};
  }
  return s;
}

PlayStats& Load(ff::Engine& engine) {
  Held& h = engine.context<Held>();
  if (!h.loaded) {
    h.loaded = true;
    // The flag is not in the stored text, so the decoded struct has it false; it is carried across
    // the replacement.
    const bool recording = h.stats.recording;
    h.stats = Decode(engine.prefs().getString(kKey, ""));
    h.stats.recording = recording;
  }
  return h.stats;
}

std::optional<ff::PrefStore::Write> WriteWithRecord(ff::Engine& engine) {
  Held& h = engine.context<Held>();
  // Before Load the samples in memory lack the stored history, and writing them would replace it.
  if (!h.stats.recording || !h.loaded) return std::nullopt;
  return ff::PrefStore::Write::text(kKey, Encode(h.stats));
}

void NoteRunStart(PlayStats& s, double playSeconds, int rebirths) {
  // A larger count ends the current run: its length is kept and an empty run opens. With runStart
  // 100 and a call at 160, the ended run took 60 seconds.
  if (s.rebirths >= 0 && rebirths > s.rebirths) {
    s.rebirthSeconds.push_back(static_cast<float>(std::max(0.0, playSeconds - s.runStart)));
    keepLast(s.rebirthSeconds, kRebirths);
    s.runs.emplace_back();
    s.runStart = playSeconds;
  }
  // On the first call, or with no run at hand, time counts from now and no length is noted. An
  // equal or lower count with a run at hand lets that run continue with its runStart.
  if (s.rebirths < 0 || s.runs.empty()) {
    if (s.runs.empty()) s.runs.emplace_back();
    s.runStart = playSeconds;
  }
  s.rebirths = rebirths;
  keepLast(s.runs, kRuns);
}

void NoteWave(PlayStats& s, double playSeconds, int wave) {
  if (s.runs.empty()) s.runs.emplace_back();
  std::vector<Point>& run = s.runs.back();
  // Only a wave above the run's latest adds a point, so repeated calls for one wave cost nothing.
  if (!run.empty() && wave <= run.back().wave) return;
  // Thinning comes before the push, so a full run of 48 drops to 25 and then holds 26. Early parts
  // are thinned more often than late ones.
  if (run.size() >= kRunPoints) thin(run);
  run.push_back({static_cast<float>(std::max(0.0, playSeconds - s.runStart)), wave});
}

void NoteGold(PlayStats& s, double playSeconds, double earned) {
  // Written as a negation so that NaN is refused along with zero and negative amounts.
  if (!(earned > 0)) return;
  const long long minute = static_cast<long long>(std::floor(std::max(0.0, playSeconds) / 60));
  if (s.minute < 0 || s.gold.empty()) {
    s.gold.assign(1, 0);
  } else if (minute > s.minute) {
    // Minutes passed since the last bucket are added as zeros: from minute 10 to 13 three are
    // added, and the last takes the gold. The cap keeps a long gap from building a huge list that
    // keepLast would cut anyway.
    const long long gap = std::min<long long>(minute - s.minute, static_cast<long long>(kMinutes));
    s.gold.insert(s.gold.end(), static_cast<std::size_t>(gap), 0.0);
    keepLast(s.gold, kMinutes);
  }
  // The minute does not go back: gold noted at an earlier time lands in the latest bucket.
  if (minute > s.minute) s.minute = minute;
  s.gold.back() += earned;
}

std::vector<double> GoldLastHour(const PlayStats& s, double playSeconds) {
  std::vector<double> hour(kMinutes, 0.0);
  if (s.minute < 0) return hour;
  const long long now = std::max(s.minute, static_cast<long long>(std::floor(std::max(0.0, playSeconds) / 60)));
  for (std::size_t i = 0; i < s.gold.size(); ++i) {
    // The last bucket belongs to s.minute and the others count back from it: with minute 12 and 3
    // buckets they stand for 10, 11 and 12. If now is 15 they lie 5, 4 and 3 back and land in
    // hour[54], hour[55] and hour[56].
    const long long at = s.minute - static_cast<long long>(s.gold.size() - 1 - i);
    const long long back = now - at;
    if (back >= 0 && back < static_cast<long long>(kMinutes))
      hour[kMinutes - 1 - static_cast<std::size_t>(back)] = s.gold[i];
  }
  return hour;
}

// SVG ---------------------------------------------------------------------------------------------

namespace {

std::string escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

std::string fixed(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

// A round step near a tenth of the span, for the grid's values.
double niceStep(double span) {
  if (!(span > 0)) return 1;
  // Aims at a quarter of the span, rounded up to 1, 2, 5 or 10 times a power of ten: span 130
  // gives raw 32.5, p 10 and step 50, so lines stand at 0, 50 and 100.
  const double raw = span / 4;
  const double p = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (raw <= m * p) return m * p;
  return 10 * p;
}

std::string shortNumber(double v) {
  char text[32];
  const double a = std::fabs(v);
  if (a >= 1e9)
    std::snprintf(text, sizeof text, "%.3gG", v / 1e9);
  else if (a >= 1e6)
    std::snprintf(text, sizeof text, "%.3gM", v / 1e6);
  else if (a >= 1e3)
    std::snprintf(text, sizeof text, "%.3gk", v / 1e3);
  else
    std::snprintf(text, sizeof text, "%.3g", v);
  return text;
}

constexpr const char* kLineColours[] = {"#5aa7ff", "#ffb347", "#7bd87b", "#ff6f91", "#c49bff", "#f4e04d"};

}  // namespace

std::string PlotsSvg(const std::vector<SvgPlot>& plots) {
  constexpr double kW = 720, kH = 300, kLeft = 70, kRight = 20, kTop = 40, kBottom = 50;
  const double height = kH * static_cast<double>(std::max<std::size_t>(1, plots.size()));
  // Starts with the quote that closes the attribute before it and ends inside an open font-size,
  // so the next part must supply the size and its closing quote.
  const char* kSmall = "\" fill=\"#aab4c8\" font-family=\"sans-serif\" font-size=\"";
  std::string t;
  put(t, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"", fixed(kW),
      "\" height=\"", fixed(height), "\" viewBox=\"0 0 ", fixed(kW), " ", fixed(height), "\">\n");
  t += "<rect width=\"100%\" height=\"100%\" fill=\"#1b2233\"/>\n";
  for (std::size_t p = 0; p < plots.size(); ++p) {
    const SvgPlot& plot = plots[p];
    const double top = kH * static_cast<double>(p);
    double maxX = 0, maxY = 0;
    for (const SvgLine& l : plot.lines)
      for (const auto& [x, y] : l.points) {
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
      }
    // A plot without points, or with zeros alone, would make px and py divide by zero.
    if (maxX <= 0) maxX = 1;
    if (maxY <= 0) maxY = 1;
    const double x0 = kLeft, y0 = top + kH - kBottom, w = kW - kLeft - kRight, h = kH - kTop - kBottom;
    auto px = [&](double x) { return x0 + w * x / maxX; };
    // SVG's y grows downwards, so the height is taken off the bottom edge: maxY lands on the
    // frame's top.
    auto py = [&](double y) { return y0 - h * y / maxY; };
    put(t, "<g class=\"plot\">\n<text x=\"", fixed(kW / 2), "\" y=\"", fixed(top + 26),
        "\" fill=\"#f2d27a\" font-family=\"sans-serif\" font-size=\"18\" text-anchor=\"middle\">", escape(plot.title),
        "</text>\n");
    const double stepY = niceStep(maxY);
    // The small allowance lets a line at maxY itself be drawn despite rounding in the repeated
    // addition.
    for (double v = 0; v <= maxY + 1e-9; v += stepY) {
      put(t, "<line x1=\"", fixed(x0), "\" y1=\"", fixed(py(v)), "\" x2=\"", fixed(x0 + w), "\" y2=\"", fixed(py(v)),
          "\" stroke=\"#3a4560\" stroke-width=\"1\"/>\n");
      put(t, "<text x=\"", fixed(x0 - 6), "\" y=\"", fixed(py(v) + 4), kSmall, "11\" text-anchor=\"end\">",
          shortNumber(v), "</text>\n");
    }
    const double stepX = niceStep(maxX);
    for (double v = 0; v <= maxX + 1e-9; v += stepX)
      put(t, "<text x=\"", fixed(px(v)), "\" y=\"", fixed(y0 + 16), kSmall, "11\" text-anchor=\"middle\">",
          shortNumber(v), "</text>\n");
    put(t, "<text x=\"", fixed(x0 + w / 2), "\" y=\"", fixed(y0 + 38), kSmall, "12\" text-anchor=\"middle\">",
        escape(plot.xLabel), "</text>\n");
    const std::string mid = fixed(top + kTop + h / 2);
    put(t, "<text x=\"16\" y=\"", mid, kSmall, "12\" text-anchor=\"middle\" transform=\"rotate(-90 16 ", mid, ")\">",
        escape(plot.yLabel), "</text>\n");
    put(t, "<rect x=\"", fixed(x0), "\" y=\"", fixed(top + kTop), "\" width=\"", fixed(w), "\" height=\"", fixed(h),
        "\" fill=\"none\" stroke=\"#c9a24a\" stroke-width=\"1\"/>\n");
    for (std::size_t i = 0; i < plot.lines.size(); ++i) {
      const SvgLine& l = plot.lines[i];
      const char* colour = kLineColours[i % std::size(kLineColours)];
      if (plot.bars) {
        put(t, "<g class=\"bars\" fill=\"", colour, "\">\n");
        // Each bar takes 0.7 of an equal share of the width, which leaves gaps: 60 points over 630
        // give bars 7.35 wide.
        const double bw = std::max(1.0, w / static_cast<double>(std::max<std::size_t>(1, l.points.size())) * 0.7);
        for (const auto& [x, y] : l.points)
          put(t, "<rect x=\"", fixed(px(x) - bw / 2), "\" y=\"", fixed(py(y)), "\" width=\"", fixed(bw), "\" height=\"",
              fixed(y0 - py(y)), "\"/>\n");
        t += "</g>\n";
        continue;
      }
      put(t, "<polyline class=\"run\" fill=\"none\" stroke=\"", colour, "\" stroke-width=\"2\" points=\"");
      for (std::size_t k = 0; k < l.points.size(); ++k)
        put(t, k ? " " : "", fixed(px(l.points[k].first)), ",", fixed(py(l.points[k].second)));
      t += "\"/>\n";
    }
    t += "</g>\n";
  }
  t += "</svg>\n";
  return t;
}

}  // namespace stats
