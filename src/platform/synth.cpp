/*
 * Renders notes to float samples, then levels and packs them. addTone does the synthesis block by
 * block and adds into a caller's buffer; addToneAt and renderLoop size that buffer and choose
 * start and pitch, the latter from notes such as parseSteps returns. Oscillator, filter and noise
 * state live inside one call, so tones don't influence one another and overlap by plain addition.
 * The measuring half feeds normalizeLoudness, which compares loudness with true peak before
 * applying one gain. Levelling belongs before toPcm16, which clips at full scale, and wavBytes
 * takes that function's output.
 */
#include "platform/synth.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ff::synth {

namespace {

constexpr float kPi = 3.14159265358979f;
// Pitch bends and filter sweeps are updated once per block of this many samples.
constexpr std::size_t kBlock = 32;

// An offset as a frequency ratio: 12 gives 2, -12 gives 0.5.
float semitones(float s) { return std::exp2(s / 12.0f); }

// sin(2πp) for p in [0, 1), to within 0.1 %: a parabola and one refinement. The error only adds
// faint overtones far below a square wave's own.
inline float sine01(float p) {
  // Folding the phase around 0 lets one odd formula serve both halves: p = 0.75 becomes q = -0.25,
  // y = -2 + 1 = -1, and the refinement leaves that peak at -1.
  const float q = p < 0.5f ? p : p - 1.0f;  // -0.5 .. 0.5
  const float y = 8.0f * q - 16.0f * q * std::fabs(q);
  return 0.225f * (y * std::fabs(y) - y) + y;
}

// The two-sample polynomial step that band-limits a jump of 2 at phase 0 (PolyBLEP): added at every
// edge of a square or saw, it takes off most of what a hard edge folds back below the Nyquist
// frequency. dt is the phase step per sample.
inline float polyBlep(float p, float dt) {
  // Just after the edge the correction climbs from -1 to 0; just before it, from 0 to 1. Added to
  // a rise from -1 to 1, it makes the wave pass through 0 at the edge. A dt of 0 enters neither
  // branch, so nothing is divided by it.
  if (p < dt) {
    const float x = p / dt;
    return x + x - x * x - 1;
  }
  if (p > 1 - dt) {
    const float x = (p - 1) / dt;
    return x * x + x + x + 1;
  }
  return 0;
}

// Envelope::level with the divisions done once per note.
class Shape {
 public:
  // A stage of zero length gets an inverse of 0, but held() and at() skip such a stage by their
  // time tests, so that 0 isn't used as a slope.
  Shape(const Envelope& e, float gate)
      : attack_(e.attack),
        invAttack_(e.attack > 0 ? 1 / e.attack : 0),
        decayEnd_(e.attack + e.decay),
        invDecay_(e.decay > 0 ? 1 / e.decay : 0),
        sustain_(e.sustain),
        gate_(gate),
        end_(gate + e.release),
        invRelease_(e.release > 0 ? 1 / e.release : 0),
        atGate_(gate > 0 ? held(gate) : 0) {}

  // The release starts from the level actually reached, not from sustain: with an attack of 0.1 s
  // and a gate of 0.05 s the note falls from 0.5. The end test precedes the release formula, so a
  // release of 0 cuts straight to silence.
  float at(float t) const {
    if (t < 0) return 0;
    if (t < gate_) return held(t);
    if (t >= end_) return 0;
    const float x = (end_ - t) * invRelease_;
    return atGate_ * x * x;
  }

 private:
  // The decay follows a square, quick at first and flat on arrival: with sustain 0.5, halfway
  // through it stands at 0.5 + 0.5 * 0.25 = 0.625.
  float held(float t) const {
    if (t < attack_) return t * invAttack_;
    if (t < decayEnd_) {
      const float x = (decayEnd_ - t) * invDecay_;
      return sustain_ + (1 - sustain_) * x * x;
    }
    return sustain_;
  }

  // Members are initialised in this order, and atGate_ calls held(), which reads attack_ through
  // sustain_. Keep atGate_ after them.
  float attack_, invAttack_, decayEnd_, invDecay_, sustain_, gate_, end_, invRelease_, atGate_;
};

// Zero-delay state-variable filter: stays stable at any cutoff, which matters when a sweep runs
// close to the top of the band.
class StateVariable {
 public:
  // k_ is the damping, which falls as resonance rises: 0.2 gives 1.6 and 0.95 gives 0.1. The floor
  // of 0.1 holds for higher settings too, so the damping can't reach zero and let the filter ring
  // on without end.
  StateVariable(Filter::Kind kind, float resonance) : kind_(kind), k_(std::max(0.1f, 2.0f * (1.0f - resonance))) {}

  // Call this before the first process(), because the coefficients start at 0. It leaves the
  // integrator state alone, so the cutoff can move in mid-note without restarting the filter.
  void setCutoff(float hz, int rate) {
    // The tangent below runs to infinity at half the sample rate; stopping at 0.45 of the rate
    // (9922.5 Hz at 22050) keeps g finite.
    const float limit = 0.45f * static_cast<float>(rate);
    const float g = std::tan(kPi * std::clamp(hz, 10.0f, limit) / static_cast<float>(rate));
    a1_ = 1.0f / (1.0f + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }

  // One input gives the band output v1 and the low output v2 together; the high output is what
  // remains of the input after both. The two integrator states advance before the kind is looked
  // at, so calls must follow sample order.
  float process(float v0) {
    const float v3 = v0 - ic2_;
    const float v1 = a1_ * ic1_ + a2_ * v3;
    const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    switch (kind_) {
      case Filter::Kind::Lowpass: return v2;
      case Filter::Kind::Bandpass: return v1;
      case Filter::Kind::Highpass: return v0 - k_ * v1 - v2;
      case Filter::Kind::None: break;
    }
    return v0;
  }

 private:
  Filter::Kind kind_;
  float k_;
  float a1_ = 0, a2_ = 0, a3_ = 0;
  float ic1_ = 0, ic2_ = 0;
};

// Exponential glide from `from` to `to` over `seconds` (0: over the whole span), as a per-sample factor.
struct Glide {
  float factor = 1;
  std::size_t samples = 0;
  Glide(float from, float to, float seconds, float wholeSpan, int rate) {
    // Ratios need positive ends, so a target of 0 leaves factor 1 and samples 0, which callers
    // read as no glide.
    if (to <= 0 || from <= 0 || to == from) return;
    const float span = seconds > 0 ? seconds : wholeSpan;
    // At least one sample keeps the exponent below finite; a span shorter than that becomes a jump
    // in one step. Going from 440 to 880 over 1000 samples, the factor is 2^(1/1000), and 1000
    // multiplications arrive at 880.
    samples = std::max<std::size_t>(1, static_cast<std::size_t>(span * static_cast<float>(rate)));
    factor = std::pow(to / from, 1.0f / static_cast<float>(samples));
  }
};

}  // namespace

float Envelope::level(float t, float gate) const { return Shape(*this, gate).at(t); }

std::size_t Tone::samples(int rate) const {
  // One whole sample past the release's end, so the last sample is silent whatever the rounding.
  return static_cast<std::size_t>(std::floor(envelope.length(gate) * static_cast<float>(rate))) + 2;
}

float noteHz(float midiNote) { return 440.0f * std::exp2((midiNote - 69.0f) / 12.0f); }

// Each block of up to 32 samples goes through the same stages: bend and cutoff are updated, the
// oscillator fills a small array, the filter reworks it in place, and envelope and volume scale it
// into out. Frequency, phase, the held noise value and the filter state carry over between blocks,
// so block edges leave no break in the wave.
void addTone(std::span<float> out, int rate, std::size_t start, const Tone& tone) {
  if (start >= out.size() || rate <= 0) return;
  const std::size_t n = std::min(tone.samples(rate), out.size() - start);
  const float invRate = 1.0f / static_cast<float>(rate);
  const float length = tone.envelope.length(tone.gate);
  const Shape env(tone.envelope, tone.gate);

  Glide pitch(tone.frequency, tone.sweepTo, tone.sweepTime, length, rate);
  float freq = tone.frequency;

  const bool filtered = tone.filter.kind != Filter::Kind::None;
  StateVariable filter(tone.filter.kind, tone.filter.resonance);
  Glide cutoffGlide(tone.filter.cutoff, tone.filter.cutoffEnd, tone.filter.sweepTime, length, rate);
  float cutoff = tone.filter.cutoff;
  if (filtered) filter.setCutoff(cutoff, rate);
  // The cutoff moves once per block, so the per-sample factor is raised to the block's length.
  const float blockCutoff = std::pow(cutoffGlide.factor, static_cast<float>(kBlock));

  const bool arp = tone.arpeggioHz > 0;
  const float arpRatio[3] = {semitones(static_cast<float>(tone.arpeggio[0])),
                             semitones(static_cast<float>(tone.arpeggio[1])),
                             semitones(static_cast<float>(tone.arpeggio[2]))};
  const bool vibrato = tone.vibratoDepth > 0 && tone.vibratoHz > 0;
  // Small depths: 2^(d/12) ≈ 1 + d·ln2/12, without a power per sample.
  const float vibratoScale = tone.vibratoDepth * 0.0577623f;

  Noise noise(tone.seed);
  // Drawn before the loop so that noise sounds from its first sample instead of waiting for the
  // phase to wrap.
  float held = noise.next();
  float phase = 0;
  float* dst = out.data() + start;

  for (std::size_t b = 0; b < n; b += kBlock) {
    const std::size_t e = std::min(n, b + kBlock);
    const float tb = static_cast<float>(b) * invRate;
    // Vibrato, arpeggio and filter sweeps move slowly next to the block (1.5 ms at 22 kHz).
    float bend = 1;
    // At 50 Hz an offset lasts 20 ms: tb = 0.05 s gives 2.5, cut to 2, the third offset. The count
    // restarts with the tone, so a chord begins on its first offset.
    if (arp) bend *= arpRatio[static_cast<std::size_t>(tb * tone.arpeggioHz) % 3];
    if (vibrato && tb >= tone.vibratoDelay)
      bend *= 1 + vibratoScale * sine01(std::fmod(tone.vibratoHz * (tb - tone.vibratoDelay), 1.0f));
    // Block 0 keeps the starting cutoff set above. A sweep of 100 samples steps at 32, 64 and 96,
    // so it halts just short of its end value and doesn't overshoot it.
    if (filtered && b > 0 && b < cutoffGlide.samples) {
      cutoff *= blockCutoff;
      filter.setCutoff(cutoff, rate);
    }
    // One pass per stage over the block keeps each loop small and free of the others' branches.
    const std::size_t m = e - b;
    float block[kBlock];
    const float step = bend * invRate;
    // The shape is a parameter so that the waveform is chosen once per block and not per sample.
    // It works on copies of frequency and phase, which must be written back at the end for the
    // next block to go on from.
    auto run = [&](auto shape) {
      float f = freq, ph = phase;
      // How many samples of this block still glide: for a glide of 40, the first block has 32, the
      // second 8, later ones 0. Testing samples > b first keeps the unsigned subtraction from
      // wrapping.
      const std::size_t gliding = pitch.samples > b ? std::min(m, pitch.samples - b) : 0;
      const float factor = pitch.factor;
      for (std::size_t k = 0; k < m; ++k) {
        if (k < gliding) f *= factor;
        // The cap keeps polyBlep's two ranges from overlapping. The phase itself still advances by
        // the full step.
        const float dt = std::min(f * step, 0.5f);
        block[k] = shape(ph, dt);
        ph += f * step;
        // A step may span several periods, so the whole part is removed, not just 1; sine01 and
        // polyBlep rely on a phase below 1.
        if (ph >= 1) ph -= std::floor(ph);
      }
      freq = f;
      phase = ph;
    };
    switch (tone.wave) {
      case Wave::Sine: run([](float p, float) { return sine01(p); }); break;
      case Wave::Square: {
        // A pulse of duty d spends d of its period at +1: its mean, 2d - 1, is taken off.
        const float d = std::clamp(tone.duty, 0.01f, 0.99f);
        // q is the phase since the falling edge at d. That jump goes down, hence the minus on its
        // correction. At duty 0.25 the mean is -0.5, so the levels become 1.5 and -0.5 and average
        // to 0 over the period.
        run([d, dc = 2 * d - 1](float p, float dt) {
          float q = p - d;
          if (q < 0) q += 1;
          return (p < d ? 1.0f : -1.0f) + polyBlep(p, dt) - polyBlep(q, dt) - dc;
        });
        break;
      }
      // Runs from -1 at phase 0 to 1 at 0.5 and back. It has corners but no jumps, so it takes no
      // polyBlep.
      case Wave::Triangle: run([](float p, float) { return 1 - 4 * std::fabs(p - 0.5f); }); break;
      // The wrap drops from 1 to -1, so the correction is subtracted.
      case Wave::Saw: run([](float p, float dt) { return 2 * p - 1 - polyBlep(p, dt); }); break;
      // Sample and hold: a value stays until the phase wraps. At 441 Hz and a rate of 22050 it
      // lasts 50 samples; at or above the sample rate a new one is drawn per sample.
      case Wave::Noise:
        for (std::size_t k = 0; k < m; ++k) {
          if (b + k < pitch.samples) freq *= pitch.factor;
          block[k] = held;
          phase += freq * step;
          if (phase >= 1) {
            phase -= std::floor(phase);
            held = noise.next();
          }
        }
        break;
    }
    // Filtering before the envelope means the release also closes whatever the filter is still
    // ringing with.
    if (filtered)
      for (std::size_t k = 0; k < m; ++k) block[k] = filter.process(block[k]);
    for (std::size_t k = 0; k < m; ++k)
      dst[b + k] += block[k] * env.at(static_cast<float>(b + k) * invRate) * tone.volume;
  }
}

// A negative time counts as 0. The buffer grows with zeros first, since addTone cuts what doesn't
// fit.
void addToneAt(std::vector<float>& buffer, int rate, float atSeconds, const Tone& tone) {
  const auto start = static_cast<std::size_t>(std::lround(std::max(0.0f, atSeconds) * static_cast<float>(rate)));
  const std::size_t end = start + tone.samples(rate);
  if (buffer.size() < end) buffer.resize(end, 0.0f);
  addTone(buffer, rate, start, tone);
}

// ---- Step sequencer ----

std::size_t Pattern::loopSamples(int rate) const {
  // Rounded once for the whole loop, not per step, so the error stays within half a sample: 64
  // steps of 0.125 s at 22050 make 176400.
  return static_cast<std::size_t>(std::llround(steps * stepSeconds() * rate));
}

std::vector<float> renderLoop(const Pattern& pattern, int rate) {
  const std::size_t loop = pattern.loopSamples(rate);
  // With a positive tempo, a pattern of no steps leaves here, before the remainder by
  // pattern.steps below would divide by zero.
  if (loop == 0) return {};
  const double stepSec = pattern.stepSeconds();
  std::vector<float> scratch(loop, 0.0f);
  struct Rendered {
    int midi, length;
    float velocity;
    std::vector<float> samples;
  };
  // The lookup key holds pitch, length and velocity but not the instrument, so entries mustn't
  // outlive their track.
  std::vector<Rendered> cache;
  for (const Track& track : pattern.tracks) {
    const Tone& base = track.instrument;
    // A note sounds the same wherever it falls, and loops repeat themselves a lot: each distinct
    // note of a track is rendered once and mixed in at every place it plays.
    cache.clear();
    for (const Note& note : track.notes) {
      auto it = std::find_if(cache.begin(), cache.end(), [&](const Rendered& r) {
        return r.midi == note.midi && r.length == note.length && r.velocity == note.velocity;
      });
      if (it == cache.end()) {
        Tone tone = base;
        if (note.midi >= 0) {
          tone.frequency = noteHz(static_cast<float>(note.midi));
          // The sweep's target moves with the note to keep its interval: an instrument going from
          // 200 to 100 Hz, played at 400, goes to 200. This needs a base frequency other than 0.
          // Filter cutoffs aren't transposed.
          if (base.sweepTo > 0) tone.sweepTo = base.sweepTo * tone.frequency / base.frequency;
        }
        // Four steps of 0.125 s at a share of 0.85 are held for 0.425 s; the release comes after
        // that and may run into the next note.
        tone.gate = static_cast<float>(note.length * stepSec) * track.gateShare;
        tone.volume = base.volume * track.volume * note.velocity;
        std::vector<float> samples(tone.samples(rate), 0.0f);
        addTone(samples, rate, 0, tone);
        // The insertion can move the stored entries, so the iterator must be taken from its
        // result.
        it = cache.insert(cache.end(), Rendered{note.midi, note.length, note.velocity, std::move(samples)});
      }
      // Steps outside the loop wrap into it, negative ones too: of 64 steps, 66 becomes 2, and -1
      // becomes -1 + 64 = 63.
      const int step = ((note.step % pattern.steps) + pattern.steps) % pattern.steps;
      // The position is worked out from the step number, so rounding doesn't add up along the
      // loop. scratch grows when a tail passes its end.
      mixInto(scratch, it->samples, static_cast<std::size_t>(std::llround(step * stepSec * rate)));
    }
  }
  std::vector<float> out(scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(loop));
  // Sample loop + 5 lands on 5. The remainder also handles a tail longer than the loop, which
  // wraps several times.
  for (std::size_t i = loop; i < scratch.size(); ++i) out[i % loop] += scratch[i];
  return out;
}

namespace {

// Tokens are views into text, valid as long as it is. Empty ones are not passed on, so callers may
// read token[0] unchecked.
template <typename F>
void forEachToken(std::string_view text, F&& f) {
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\n' || text[i] == '\t' || text[i] == '|')) ++i;
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '\n' && text[j] != '\t' && text[j] != '|') ++j;
    if (j > i) f(text.substr(i, j - i));
    i = j;
  }
}

// The first character must be A to G, as it indexes the table directly; parseSteps checks that.
// "C4" gives (4 + 1) * 12 + 0 = 60 and "Bb5" gives 72 + 11 - 1 = 82. Repeated accidentals add up.
int parseNoteName(std::string_view token) {
  static constexpr int kLetters[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const char letter = token[0];
  int semis = kLetters[letter - 'A'];
  std::size_t i = 1;
  for (; i < token.size() && (token[i] == '#' || token[i] == 'b'); ++i) semis += token[i] == '#' ? 1 : -1;
  bool negative = false;
  if (i < token.size() && token[i] == '-') {
    negative = true;
    ++i;
  }
  // Tested after the sign, so "C-" is rejected as well as "C".
  if (i >= token.size()) throw std::invalid_argument("note without an octave: " + std::string(token));
  int octave = 0;
  for (; i < token.size(); ++i) {
    if (token[i] < '0' || token[i] > '9') throw std::invalid_argument("bad note: " + std::string(token));
    octave = octave * 10 + (token[i] - '0');
  }
  if (negative) octave = -octave;
  return (octave + 1) * 12 + semis;
}

}  // namespace

// holding is true from a note or hit until a rest, which guarantees that notes.back() exists when
// "-" lengthens it. "C4 - . E4" yields note 60 at step 0 with length 2 and note 64 at step 3. Each
// call starts with nothing held, so a string can't open with "-" to prolong a note from an earlier
// one.
std::vector<Note> parseSteps(std::string_view steps, int firstStep, int transpose) {
  std::vector<Note> notes;
  int step = firstStep;
  bool holding = false;
  forEachToken(steps, [&](std::string_view token) {
    if (token == ".") {
      holding = false;
    } else if (token == "-") {
      if (!holding) throw std::invalid_argument("\"-\" holds nothing at step " + std::to_string(step));
      ++notes.back().length;
    } else if (token == "x" || token == "o") {
      // "o" is a hit at half velocity. Transposition skips hits, because -1 marks the instrument's
      // own pitch.
      notes.push_back({step, 1, -1, token == "x" ? 1.0f : 0.5f});
      holding = true;
    } else if (token[0] >= 'A' && token[0] <= 'G') {
      notes.push_back({step, 1, parseNoteName(token) + transpose, 1.0f});
      holding = true;
    } else {
      throw std::invalid_argument("unknown step \"" + std::string(token) + "\"");
    }
    ++step;
  });
  return notes;
}

// Uses the same splitting as parseSteps, so the two agree on length, but doesn't check that tokens
// are known.
int countSteps(std::string_view steps) {
  int n = 0;
  forEachToken(steps, [&](std::string_view) { ++n; });
  return n;
}

// ---- Buffers ----

float peak(std::span<const float> samples) {
  float p = 0;
  for (float s : samples) p = std::max(p, std::fabs(s));
  return p;
}

float dbToGain(float db) { return std::pow(10.0f, db / 20.0f); }
// -1000 stands in for minus infinity; dbToGain turns it back into 0, as 10^-50 is too small for a
// float.
float gainToDb(float gain) { return gain > 0 ? 20.0f * std::log10(gain) : -1000.0f; }

void applyGain(std::span<float> samples, float gain) {
  for (float& s : samples) s *= gain;
}

void scaleToPeak(std::span<float> samples, float target) {
  const float p = peak(samples);
  if (p > 0) applyGain(samples, target / p);
}

// src must not view dst itself: growing dst can move its storage and leave src dangling.
void mixInto(std::vector<float>& dst, std::span<const float> src, std::size_t offset, float gain) {
  if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
  for (std::size_t i = 0; i < src.size(); ++i) dst[offset + i] += src[i] * gain;
}

void addEcho(std::vector<float>& samples, std::size_t delaySamples, float feedback, int repeats) {
  if (delaySamples == 0 || repeats <= 0) return;
  // Repeats are mixed from this untouched copy; reading samples instead would echo the echoes.
  // With feedback 0.5 the gains are 0.5, 0.25, 0.125, and 1000 samples with a delay of 100 and 3
  // repeats grow to 1300.
  const std::vector<float> dry = samples;
  float gain = 1;
  for (int r = 1; r <= repeats; ++r) {
    gain *= feedback;
    mixInto(samples, dry, delaySamples * static_cast<std::size_t>(r), gain);
  }
}

std::vector<std::int16_t> toPcm16(std::span<const float> samples) {
  std::vector<std::int16_t> out(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Clamping comes before the cast, which couldn't hold larger values. Both signs scale by
    // 32767, so -32768 doesn't occur.
    const float v = std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f;
    out[i] = static_cast<std::int16_t>(v + (v >= 0 ? 0.5f : -0.5f));  // to nearest, halves away from 0
  }
  return out;
}

// Bytes are written low end first by shifting, whatever the host's byte order. 100 samples make
// 200 data bytes, a RIFF size of 236 (the file less its first 8 bytes) and 244 bytes in total.
std::string wavBytes(std::span<const std::int16_t> samples, int rate) {
  std::string out;
  const auto data = static_cast<std::uint32_t>(samples.size() * 2);
  out.reserve(44 + data);
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  auto u16 = [&](std::uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
  };
  out += "RIFF";
  u32(36 + data);
  out += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  out += "data";
  u32(data);
  for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
  return out;
}

}  // namespace ff::synth

namespace ff::synth {

void blockDc(std::vector<float>& samples, int rate, float hz) {
  if (samples.empty() || rate <= 0) return;
  // y[n] = x[n] - x[n-1] + r·y[n-1]: a zero at DC, a pole just inside it.
  const float r = std::exp(-2 * kPi * hz / static_cast<float>(rate));
  const std::size_t tail = static_cast<std::size_t>(rate / 25), end = samples.size();
  samples.resize(end + tail, 0.0f);
  // Doubles, because r lies so close to 1 (about 0.9966 for 12 Hz at 22050) that rounding errors
  // would linger in the feedback.
  double x1 = 0, y1 = 0;
  for (float& s : samples) {
    const double y = s - x1 + r * y1;
    // The input has to be saved before s is overwritten with the output.
    x1 = s;
    y1 = y;
    s = static_cast<float>(y);
  }
  // What is left of the filter's ring fades to nothing over the tail: the clip ends on silence.
  for (std::size_t i = 0; i < tail; ++i) {
    const float k = 1 - static_cast<float>(i + 1) / static_cast<float>(tail);
    samples[end + i] *= k * k;
  }
}

float dcOffset(std::span<const float> samples) {
  if (samples.empty()) return 0;
  double sum = 0;
  for (float s : samples) sum += s;
  return static_cast<float>(sum / static_cast<double>(samples.size()));
}

namespace {

// The K-weighting of BS.1770: a high shelf (+4 dB over about 1.5 kHz, the head) and a high-pass
// (about 38 Hz), worked out for any rate from their analogue prototypes.
class KWeighting {
 public:
  // Both stages are divided through by a0, so that coefficient isn't stored. The tangent places
  // each corner at its intended frequency for this rate.
  explicit KWeighting(int rate) {
    const double fs = rate;
    {
      const double f0 = 1681.974450955533, g = 3.999843853973347, q = 0.7071752369554196;
      const double k = std::tan(3.14159265358979323846 * f0 / fs);
      const double vh = std::pow(10.0, g / 20), vb = std::pow(vh, 0.4996667741545416);
      const double a0 = 1 + k / q + k * k;
      b_[0] = (vh + vb * k / q + k * k) / a0;
      b_[1] = 2 * (k * k - vh) / a0;
      b_[2] = (vh - vb * k / q + k * k) / a0;
      a_[0] = 2 * (k * k - 1) / a0;
      a_[1] = (1 - k / q + k * k) / a0;
    }
    {
      const double f0 = 38.13547087602444, q = 0.5003270373238773;
      const double k = std::tan(3.14159265358979323846 * f0 / fs);
      const double a0 = 1 + k / q + k * k;
      c_[0] = 2 * (k * k - 1) / a0;
      c_[1] = (1 - k / q + k * k) / a0;
    }
  }
  // Two second-order stages in series, the shelf feeding the high-pass. The first delay of each
  // must be updated before the second, whose old value it needs. State persists between calls, so
  // one object serves one signal, in order.
  double operator()(double x) {
    const double y = b_[0] * x + s1_;
    s1_ = b_[1] * x - a_[0] * y + s2_;
    s2_ = b_[2] * x - a_[1] * y;
    const double z = y + t1_;  // high-pass: 1, -2, 1 over the poles
    t1_ = -2 * y - c_[0] * z + t2_;
    t2_ = y - c_[1] * z;
    return z;
  }

 private:
  double b_[3] = {}, a_[2] = {}, c_[2] = {};
  double s1_ = 0, s2_ = 0, t1_ = 0, t2_ = 0;
};

constexpr double kDualMono = 2.0;  // a mono clip on two channels: twice the power of one

double toLufs(double meanSquare) { return meanSquare > 0 ? -0.691 + 10 * std::log10(kDualMono * meanSquare) : -100.0; }

// Mean squares of the K-weighted signal over 400 ms blocks every 100 ms.
std::vector<double> blockPowers(std::span<const float> mono, int rate, bool loop) {
  const std::size_t n = mono.size();
  const auto block = static_cast<std::size_t>(rate * 4 / 10), hop = static_cast<std::size_t>(rate / 10);
  std::vector<double> sq;
  KWeighting k(rate);
  if (loop) {
    // The outputs are dropped; only the filter state they leave behind matters.
    for (float s : mono) k(s);  // one pass to settle the filters at the loop's own wrap
    sq.resize(n);
    for (std::size_t i = 0; i < n; ++i) sq[i] = std::pow(k(mono[i]), 2);
  } else {
    // The clip with silence after it, at least one block long, so its tail is heard.
    sq.resize(std::max(n + hop, block), 0.0);
    // Zeros go through the filter too, so its ring after the last sample counts.
    for (std::size_t i = 0; i < sq.size(); ++i) sq[i] = std::pow(k(i < n ? mono[i] : 0.0f), 2);
  }
  std::vector<double> powers;
  // An empty loop ends here, before the remainder by n.
  if (sq.empty()) return powers;
  if (loop) {
    // Blocks start all round the loop and wrap, so 1 s gives 10 of them, while a 1 s clip with its
    // added 100 ms gives 8. A loop shorter than a block is read more than once.
    for (std::size_t start = 0; start < n; start += hop) {
      double sum = 0;
      for (std::size_t i = 0; i < block; ++i) sum += sq[(start + i) % n];
      powers.push_back(sum / static_cast<double>(block));
    }
  } else {
    for (std::size_t start = 0; start + block <= sq.size(); start += hop) {
      double sum = 0;
      for (std::size_t i = 0; i < block; ++i) sum += sq[start + i];
      powers.push_back(sum / static_cast<double>(block));
    }
  }
  return powers;
}

}  // namespace

float loudness(std::span<const float> mono, int rate, bool loop) {
  if (rate <= 0) return -100;
  const std::vector<double> powers = blockPowers(mono, rate, loop);
  // Averages powers, not decibels. It runs twice: the mean of blocks above -70 sets the second
  // gate, so a mean of -20 drops blocks at or below -30. With no block left it returns 0, reported
  // as -100.
  auto gatedMean = [&](double gateLufs) {
    double sum = 0;
    std::size_t count = 0;
    for (double p : powers)
      if (toLufs(p) > gateLufs) {
        sum += p;
        ++count;
      }
    return count ? sum / static_cast<double>(count) : 0.0;
  };
  const double absolute = gatedMean(-70);
  if (absolute <= 0) return -100;
  return static_cast<float>(toLufs(gatedMean(toLufs(absolute) - 10)));
}

float momentaryMax(std::span<const float> mono, int rate) {
  if (rate <= 0) return -100;
  double top = 0;
  for (double p : blockPowers(mono, rate, false)) top = std::max(top, p);
  return static_cast<float>(toLufs(top));
}

namespace {

struct OversamplerTaps {
  float h[Oversampler::kPhases - 1][Oversampler::kTaps];
  OversamplerTaps() {
    for (int k = 1; k < Oversampler::kPhases; ++k) {
      const double frac = static_cast<double>(k) / Oversampler::kPhases;
      double sum = 0;
      for (int j = 0; j < Oversampler::kTaps; ++j) {
        const double u = (j - 7) - frac;  // tap j holds sample n-7+j; the point is n + frac
        const double x = 3.14159265358979323846 * u;
        const double sinc = std::fabs(u) < 1e-9 ? 1 : std::sin(x) / x;
        const double w = 0.5 * (1 + std::cos(3.14159265358979323846 * u / 8.5));  // Hann over ±8.5
        h[k - 1][j] = static_cast<float>(sinc * w);
        sum += sinc * w;
      }
      // Dividing by the sum makes the taps add up to 1, so a constant level passes through
      // unchanged.
      for (float& v : h[k - 1]) v = static_cast<float>(v / sum);
    }
  }
};
const OversamplerTaps kTapsTable;

}  // namespace

// history must offer kTaps readable samples; the original points aren't repeated in out.
void Oversampler::between(const float* history, float out[kPhases - 1]) {
  for (int k = 0; k < kPhases - 1; ++k) {
    float acc = 0;
    for (int j = 0; j < kTaps; ++j) acc += kTapsTable.h[k][j] * history[j];
    out[k] = acc;
  }
}

float truePeak(std::span<const float> samples, bool loop) {
  const std::size_t n = samples.size();
  if (n == 0) return 0;
  // The samples with 7 before and 8 after: silence, or the loop's other end.
  std::vector<float> padded(n + Oversampler::kTaps - 1, 0.0f);
  std::copy(samples.begin(), samples.end(), padded.begin() + 7);
  // Adding n * 8 before taking 7 off keeps the unsigned index from going below zero even when n is
  // 1.
  if (loop)
    for (std::size_t j = 0; j < 7; ++j) padded[j] = samples[(n * 8 - 7 + j) % n];
  if (loop)
    for (std::size_t j = 0; j < 8; ++j) padded[7 + n + j] = samples[j % n];
  float top = peak(samples);
  float mid[Oversampler::kPhases - 1];
  for (std::size_t i = 0; i < n; ++i) {
    // padded is shifted by 7, so its element i is sample i - 7, just where the history for sample
    // i begins.
    Oversampler::between(&padded[i], mid);
    for (float v : mid) top = std::max(top, std::fabs(v));
  }
  return top;
}

float normalizeLoudness(std::span<float> samples, int rate, bool loop, float lufs, float ceilingDb) {
  const float now = loop ? loudness(samples, rate, true) : momentaryMax(samples, rate);
  // Silence has no loudness to scale from, so the samples stay as they are.
  if (now <= -99) return 1;
  float gain = dbToGain(lufs - now);
  const float tp = truePeak(samples, loop);
  // The smaller gain wins. From -20 to -14 LUFS asks for about 2.0, but a true peak of 0.8 under a
  // -1 dB ceiling allows 0.891 / 0.8 = 1.11, and the clip then ends up quieter than lufs.
  if (tp > 0) gain = std::min(gain, dbToGain(ceilingDb) / tp);
  applyGain(samples, gain);
  return gain;
}

}  // namespace ff::synth
