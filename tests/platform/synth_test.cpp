#include "platform/synth.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace ff::synth;

namespace {

// Half this rate, 11025 Hz, is the highest pitch the samples can carry; the tones below stay under
// it.
constexpr int kRate = 22050;

// Rising zero crossings per second over [from, to) seconds: the pitch of a plain wave.
float pitchBetween(const std::vector<float>& s, float from, float to) {
  const auto a = static_cast<std::size_t>(from * kRate), b = static_cast<std::size_t>(to * kRate);
  int crossings = 0;
  // Starts at a + 1 because each step looks back one sample. Zero counts as non-negative, so a
  // wave that touches 0 on its way up is counted once. The buffer must reach at least `to`
  // seconds.
  for (std::size_t i = a + 1; i < b; ++i)
    if (s[i - 1] < 0 && s[i] >= 0) ++crossings;
  return static_cast<float>(crossings) / (to - from);
}

// Sums in double so that long buffers lose no precision. The span must not be empty, or the
// division is 0/0.
float rms(std::span<const float> s) {
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

// Noise, sweep, vibrato, arpeggio, filter and seed together, so the repeatability test covers all
// of them in one render.
Tone busyTone() {
  Tone t;
  t.wave = Wave::Noise;
  t.frequency = 9000;
  t.sweepTo = 2000;
  t.vibratoHz = 6;
  t.vibratoDepth = 0.5f;
  t.arpeggio[1] = 4;
  t.arpeggio[2] = 7;
  t.arpeggioHz = 30;
  t.gate = 0.2f;
  t.filter = {Filter::Kind::Bandpass, 300, 3000, 0, 0.6f};
  t.seed = 77;
  return t;
}

std::vector<float> render(const Tone& t) {
  std::vector<float> out;
  // The buffer starts empty and is grown to fit the tone.
  addToneAt(out, kRate, 0, t);
  return out;
}

}  // namespace

TEST(Synth, SameInputsGiveTheSameSamples) {
  EXPECT_EQ(render(busyTone()), render(busyTone()));
  Tone other = busyTone();
  other.seed = 78;
  // The seed alone differs, so the noise itself must depend on it.
  EXPECT_NE(render(busyTone()), render(other));

  Pattern p;
  p.steps = 16;
  p.tracks.push_back({busyTone(), 0.8f, 1, parseSteps("x . o . x - . . x . . . o . . .")});
  EXPECT_EQ(renderLoop(p, kRate), renderLoop(p, kRate));
}

TEST(Synth, EnvelopeRisesHoldsAndFallsToZero) {
  const Envelope e{0.01f, 0.02f, 0.5f, 0.1f};
  struct Case {
    float t, gate, level;
  } cases[] = {
      {0, 1, 0},
      {0.005f, 1, 0.5f},
      {0.01f, 1, 1},
      {0.03f, 1, 0.5f},
      {0.5f, 1, 0.5f},
      {1.05f, 1, 0.125f},  // halfway through the release: (1/2)² of the held level
      {1.1f, 1, 0},
      {5, 1, 0},
      {0.105f, 0.005f, 0},  // released in the attack: falls from where it was, never jumps
      {0.055f, 0.005f, 0.125f},
  };
  for (const auto& c : cases) EXPECT_NEAR(e.level(c.t, c.gate), c.level, 1e-4f) << "t " << c.t << " gate " << c.gate;
}

TEST(Synth, ToneStartsAndEndsInSilenceAndStaysInItsSpan) {
  for (Wave w : {Wave::Sine, Wave::Square, Wave::Triangle, Wave::Saw, Wave::Noise}) {
    Tone t;
    t.wave = w;
    t.frequency = 330;
    t.gate = 0.05f;
    t.filter = {Filter::Kind::Lowpass, 3000};
    // 50 samples of margin on each side of the tone show any write outside its span.
    std::vector<float> out(t.samples(kRate) + 100, 0.0f);
    addTone(out, kRate, 50, t);
    EXPECT_EQ(out[50], 0.0f) << static_cast<int>(w);
    EXPECT_EQ(out[50 + t.samples(kRate) - 1], 0.0f) << static_cast<int>(w);
    for (std::size_t i = 0; i < 50; ++i) ASSERT_EQ(out[i], 0.0f);
    for (std::size_t i = 50 + t.samples(kRate); i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f);
    // Without this a tone that rendered nothing would pass the silence checks.
    EXPECT_GT(peak(out), 0.3f);
  }
  // A buffer too short for the tone is filled to its end and not beyond.
  Tone t;
  std::vector<float> shortBuffer(10, 0.0f);
  // Five samples of room here, and none at offset 10, which is the buffer's very end.
  addTone(shortBuffer, kRate, 5, t);
  addTone(shortBuffer, kRate, 10, t);
  SUCCEED();
}

TEST(Synth, PitchFollowsFrequencySweepAndNoteNumbers) {
  Tone t;
  t.wave = Wave::Sine;
  t.frequency = 441;
  t.envelope = {0.001f, 0, 1, 0.001f};
  t.gate = 1;
  EXPECT_NEAR(pitchBetween(render(t), 0.1f, 0.9f), 441, 3);

  t.wave = Wave::Square;
  t.frequency = 200;
  t.sweepTo = 800;
  t.sweepTime = 0.5f;
  const auto swept = render(t);
  EXPECT_NEAR(pitchBetween(swept, 0.0f, 0.2f), 267, 8);   // exponential: 200 · 4^(t/0.5) averages 267 Hz here
  EXPECT_NEAR(pitchBetween(swept, 0.6f, 0.95f), 800, 8);  // and then holds

  EXPECT_NEAR(noteHz(69), 440, 1e-3);
  EXPECT_NEAR(noteHz(60), 261.626f, 1e-2);
  EXPECT_EQ(parseSteps("A4 C4 Bb3 C#5").at(3).midi, 73);
}

TEST(Synth, FiltersPassTheirBandAndStopTheRest) {
  struct Case {
    Filter::Kind kind;
    float cutoff, toneHz;
    bool passes;
  } cases[] = {
      {Filter::Kind::Lowpass, 500, 100, true},    {Filter::Kind::Lowpass, 500, 5000, false},
      {Filter::Kind::Highpass, 3000, 8000, true}, {Filter::Kind::Highpass, 3000, 200, false},
      {Filter::Kind::Bandpass, 1000, 1000, true}, {Filter::Kind::Bandpass, 1000, 8000, false},
      {Filter::Kind::Bandpass, 1000, 60, false},
  };
  for (const auto& c : cases) {
    Tone t;
    t.wave = Wave::Sine;
    t.frequency = c.toneHz;
    t.envelope = {0.001f, 0, 1, 0.001f};
    t.gate = 0.3f;
    t.filter = {c.kind, c.cutoff, 0, 0, 0.2f};
    const auto out = render(t);
    // Measures from 0.1 s to 0.2 s, after the filter has settled and before the gate ends at 0.3
    // s. The test pitches are multiples of 10 Hz, so the window holds whole cycles. The factor √2
    // turns a sine's RMS into its amplitude.
    const float level = rms(std::span<const float>(out).subspan(kRate / 10, kRate / 10)) * std::sqrt(2.0f);
    if (c.passes) {
      EXPECT_GT(level, 0.5f) << static_cast<int>(c.kind) << " " << c.toneHz;
    } else {
      EXPECT_LT(level, 0.2f) << static_cast<int>(c.kind) << " " << c.toneHz;
    }
  }
}

TEST(Synth, StepNotationReadsNotesHoldsRestsAndHits) {
  const auto notes = parseSteps("C4 - - . | E4 x o F#3", 8, 2);
  ASSERT_EQ(notes.size(), 5u);
  EXPECT_EQ(notes[0].step, 8);
  EXPECT_EQ(notes[0].length, 3);
  EXPECT_EQ(notes[0].midi, 62);
  EXPECT_EQ(notes[1].step, 12);
  EXPECT_EQ(notes[1].midi, 66);
  EXPECT_EQ(notes[2].midi, -1);  // hits keep the instrument's own pitch, untransposed
  EXPECT_EQ(notes[2].velocity, 1.0f);
  EXPECT_EQ(notes[3].velocity, 0.5f);
  EXPECT_EQ(notes[3].step, 14);
  EXPECT_EQ(notes[4].midi, 56);
  EXPECT_EQ(countSteps("C4 - - . | E4 x o F#3"), 8);
  for (const char* bad : {"- C4", "C4 . -", "H3", "C", "Cx4", "?"})
    EXPECT_THROW(parseSteps(bad), std::invalid_argument) << bad;
}

// Playing a loop twice must sound exactly like one performance of twice its length: notes ringing
// over the end come back at the start, so the join has no seam.
TEST(Synth, LoopsJoinWithoutASeam) {
  Tone lead;
  lead.wave = Wave::Saw;
  // At 0.1 s a step, the last E5 is held to the loop's end and its release rings three steps into
  // the start.
  lead.envelope = {0.005f, 0.05f, 0.6f, 0.3f};  // long release: rings well past the loop's end
  lead.filter = {Filter::Kind::Lowpass, 2000};
  const char* tune = "C5 - E5 G5 . . A4 - - - C5 . E5 - - -";
  Pattern once;
  once.bpm = 150;
  once.steps = 16;
  once.tracks.push_back({lead, 0.9f, 1, parseSteps(tune)});
  Pattern twice = once;
  twice.steps = 32;
  // The same tune again from step 16, giving the straight performance to compare with.
  auto second = parseSteps(tune, 16);
  twice.tracks[0].notes.insert(twice.tracks[0].notes.end(), second.begin(), second.end());

  const auto a = renderLoop(once, kRate);
  const auto b = renderLoop(twice, kRate);
  ASSERT_EQ(a.size(), once.loopSamples(kRate));
  EXPECT_EQ(a.size(), static_cast<std::size_t>(std::llround(16 * 0.1 * kRate)));
  ASSERT_EQ(b.size(), 2 * a.size());
  EXPECT_GT(std::fabs(a.front()), 0.01f);  // the last note's tail really is there
  // A step is exactly 2205 samples, so both passes start their notes at matching samples and can
  // be compared one by one.
  for (std::size_t i = 0; i < b.size(); ++i) ASSERT_NEAR(b[i], a[i % a.size()], 1e-5f) << i;
}

TEST(Synth, BufferHelpers) {
  std::vector<float> s = {0.0f, 0.25f, -0.5f};
  // The largest magnitude, 0.5 from the negative sample, sets the factor 0.8 / 0.5 = 1.6, so 0.25
  // becomes 0.4.
  scaleToPeak(s, 0.8f);
  EXPECT_FLOAT_EQ(peak(s), 0.8f);
  EXPECT_FLOAT_EQ(s[1], 0.4f);
  std::vector<float> silent(4, 0.0f);
  // Silence has no peak to divide by and must stay silent.
  scaleToPeak(silent, 0.8f);
  EXPECT_EQ(peak(silent), 0.0f);
  EXPECT_NEAR(gainToDb(dbToGain(-12)), -12, 1e-4);

  std::vector<float> echo = {1.0f, 0.0f};
  // Two repeats, 3 samples apart, each half as loud as the one before; the buffer grows from 2 to
  // 2 + 2 · 3 = 8 samples.
  addEcho(echo, 3, 0.5f, 2);
  EXPECT_EQ(echo, (std::vector<float>{1, 0, 0, 0.5f, 0, 0, 0.25f, 0}));

  const auto pcm = toPcm16(std::vector<float>{0, 0.5f, -0.5f, 1, -1, 1.7f, -3, 1e-5f});
  // Full scale is 32767 both ways, so 0.5 gives 16383.5, rounded to 16384, and values beyond ±1
  // are clamped instead of wrapping.
  EXPECT_EQ(pcm, (std::vector<std::int16_t>{0, 16384, -16384, 32767, -32767, 32767, -32767, 0}));
}

TEST(Synth, WavBytesAreAMonoSixteenBitFile) {
  const std::vector<std::int16_t> samples = {0, 1, -2, 0x1234};
  const std::string w = wavBytes(samples, 22050);
  ASSERT_EQ(w.size(), 44u + 8u);
  auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(w[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(w[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(w[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(w[at + 3])) << 24;
  };
  auto u16 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(w[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(w[at + 1])) << 8;
  };
  EXPECT_EQ(w.substr(0, 4), "RIFF");
  EXPECT_EQ(u32(4), 36u + 8u);
  EXPECT_EQ(w.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(u32(16), 16u);
  EXPECT_EQ(u16(20), 1u);  // PCM
  EXPECT_EQ(u16(22), 1u);  // mono
  EXPECT_EQ(u32(24), 22050u);
  EXPECT_EQ(u32(28), 44100u);
  EXPECT_EQ(u16(32), 2u);
  EXPECT_EQ(u16(34), 16u);
  EXPECT_EQ(w.substr(36, 4), "data");
  EXPECT_EQ(u32(40), 8u);
  EXPECT_EQ(u16(46), 1u);
  EXPECT_EQ(u16(48), 0xfffeu);  // -2, little-endian two's complement
  EXPECT_EQ(u16(50), 0x1234u);
}

namespace {

// Energy of the wave off the harmonics of f0 that fit under the Nyquist frequency, against all of
// it, in dB: what aliasing adds, in all and below 8 kHz (where a filter after the oscillator no
// longer hides it). The harmonics are fitted over whole periods (a plain projection on sines and
// cosines); f0 must not divide the rate, or every alias would fall on a harmonic.
struct Alias {
  float all, below8k;
};
Alias aliasDb(const std::vector<float>& s, int rate, float f0, std::size_t from, std::size_t n) {
  std::vector<double> rest(s.begin() + static_cast<std::ptrdiff_t>(from),
                           s.begin() + static_cast<std::ptrdiff_t>(from + n));
  double total = 0, mean = 0;
  for (double v : rest) {
    total += v * v;
    mean += v;
  }
  mean /= static_cast<double>(n);
  for (double& v : rest) v -= mean;
  // The cosine and sine walk round as a rotating phasor, one multiplication a sample.
  auto project = [&](double hz, bool remove) {
    const double w = 2 * 3.14159265358979 * hz / rate, cw = std::cos(w), sw = std::sin(w);
    double c = 0, d = 0, re = 1, im = 0;
    for (std::size_t i = 0; i < n; ++i) {
      c += rest[i] * re;
      d += rest[i] * im;
      const double r = re * cw - im * sw;
      im = re * sw + im * cw;
      re = r;
    }
    c *= 2.0 / static_cast<double>(n);
    d *= 2.0 / static_cast<double>(n);
    if (remove) {
      re = 1;
      im = 0;
      for (std::size_t i = 0; i < n; ++i) {
        rest[i] -= c * re + d * im;
        const double r = re * cw - im * sw;
        im = re * sw + im * cw;
        re = r;
      }
    }
    return (c * c + d * d) * static_cast<double>(n) / 2;
  };
  for (int h = 1; static_cast<float>(h) * f0 < static_cast<float>(rate) / 2; ++h) project(h * f0, true);
  double left = 0;
  for (double v : rest) left += v * v;
  // Below 8 kHz: every 10th bin of the window's spacing, scaled up.
  const double spacing = static_cast<double>(rate) / static_cast<double>(n);
  double low = 0;
  for (double hz = 10 * spacing; hz < 8000; hz += 10 * spacing) low += 10 * project(hz, false);
  return {static_cast<float>(10 * std::log10(left / total)), static_cast<float>(10 * std::log10(low / total))};
}

}  // namespace

TEST(Synth, SquaresPulsesAndSawsAreBandLimitedAndCentred) {
  constexpr int rate = 44100;
  // 988 Hz (about B5): 494 whole periods in half a second, 44.6 samples each.
  constexpr float f0 = 988;
  constexpr std::size_t from = 4410, n = 22050;
  struct Case {
    Wave wave;
    float duty;
  };
  for (const Case c :
       {Case{Wave::Square, 0.5f}, Case{Wave::Square, 0.25f}, Case{Wave::Square, 0.125f}, Case{Wave::Saw, 0.5f}}) {
    Tone t;
    t.wave = c.wave;
    t.duty = c.duty;
    t.frequency = f0;
    t.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
    t.gate = 0.7f;
    std::vector<float> s;
    addToneAt(s, rate, 0, t);
    EXPECT_LT(std::fabs(dcOffset(std::span<const float>(s.data() + from, n))), 0.002f) << "duty " << c.duty;
    const Alias a = aliasDb(s, rate, f0, from, n);
    EXPECT_LT(a.all, -27.0f) << "duty " << c.duty;      // a hard edge: -17
    EXPECT_LT(a.below8k, -45.0f) << "duty " << c.duty;  // a hard edge: -22
  }
  // The measure sees a hard edge's aliasing.
  std::vector<float> hard(from + n);
  double ph = 0;
  for (float& v : hard) {
    v = ph < 0.25 ? 1.0f : -1.0f;
    ph += f0 / rate;
    if (ph >= 1) ph -= 1;
  }
  EXPECT_GT(aliasDb(hard, rate, f0, from, n).below8k, -30.0f);
}

TEST(Synth, LoudnessAndTruePeakMeasureAsTheStandardDoes) {
  constexpr int rate = 44100;
  // A 1 kHz sine at full scale on both channels measures 0 LUFS; at a tenth, -20.
  std::vector<float> sine(rate * 3);
  for (std::size_t i = 0; i < sine.size(); ++i)
    sine[i] = static_cast<float>(std::sin(2 * 3.14159265358979 * 1000 * static_cast<double>(i) / rate));
  EXPECT_NEAR(loudness(sine, rate), 0.0f, 0.1f);
  applyGain(sine, 0.1f);
  EXPECT_NEAR(loudness(sine, rate), -20.0f, 0.1f);
  EXPECT_NEAR(momentaryMax(sine, rate), -20.0f, 0.1f);
  // Silence gated away: a second of tone and two of silence is as loud as the tone.
  std::vector<float> gap(sine.begin(), sine.begin() + rate);
  gap.resize(rate * 3, 0.0f);
  EXPECT_NEAR(loudness(gap, rate), -20.0f, 1.0f);  // ungated, the silence would take it to -24.8
  EXPECT_EQ(loudness(std::vector<float>(rate, 0.0f), rate), -100.0f);

  // A quarter-rate sine a half step off its samples: they reach 0.707, the wave 1.
  std::vector<float> q(4000);
  for (std::size_t i = 0; i < q.size(); ++i)
    q[i] = static_cast<float>(std::sin(3.14159265358979 / 2 * static_cast<double>(i) + 3.14159265358979 / 4));
  EXPECT_NEAR(peak(q), 0.7071f, 0.001f);
  EXPECT_NEAR(gainToDb(truePeak(q, true)), 0.0f, 0.2f);

  // Normalising an effect to -20 LUFS takes it there unless its peak would pass the ceiling.
  std::vector<float> e(sine.begin(), sine.begin() + rate / 5);
  normalizeLoudness(e, rate, false, -20, -1);
  EXPECT_NEAR(momentaryMax(e, rate), -20.0f, 0.1f);
  normalizeLoudness(e, rate, false, 0, -1);
  EXPECT_NEAR(gainToDb(truePeak(e)), -1.0f, 0.05f);
}
