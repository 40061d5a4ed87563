#pragma once
// A small deterministic synthesiser for sounds made at start-up: oscillators, envelopes, pitch and
// filter sweeps, mixing into float buffers, a step sequencer for seamless loops, and conversion to
// 16-bit samples and WAV bytes. The same inputs give the same samples on every run; noise comes from
// a generator of its own, so making sounds never moves the game's random sequence.
//
// Contents:
//   Wave, Noise           oscillator shapes and the noise generator
//   Envelope              attack, decay, sustain, release (seconds)
//   Filter                state-variable low/high/band pass with an optional cutoff sweep
//   Tone                  one note: shape, pitch (sweep, vibrato, arpeggio), envelope, filter
//   addTone, addToneAt    render a tone into a buffer
//   Note, Track, Pattern  the step sequencer; renderLoop
//   parseSteps            "C4 - . E4" step notation
//   buffer helpers        peak, gain, echo, DC blocking, 16-bit conversion, WAV bytes
//   measures              BS.1770 loudness (K-weighted, gated) and the 4x oversampled true peak
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ff::synth {

enum class Wave : std::uint8_t { Sine, Square, Triangle, Saw, Noise };

// xorshift32: tiny, fast and the same everywhere.
class Noise {
 public:
  explicit Noise(std::uint32_t seed = 1) : state_(seed != 0 ? seed : 0x9e3779b9u) {}
  float next() {  // -1 .. 1
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(static_cast<std::int32_t>(state_)) * (1.0f / 2147483648.0f);
  }

 private:
  std::uint32_t state_;
};

struct Envelope {
  float attack = 0.005f;  // 0 → 1
  float decay = 0.05f;    // 1 → sustain
  float sustain = 0.7f;   // level while the note is held
  float release = 0.05f;  // level at the gate's end → 0

  // The level at t seconds into a note held for gate seconds; exactly 0 from gate + release on.
  float level(float t, float gate) const;
  float length(float gate) const { return gate + release; }
};

struct Filter {
  enum class Kind : std::uint8_t { None, Lowpass, Highpass, Bandpass };
  Kind kind = Kind::None;
  float cutoff = 1000;     // Hz at the note's start
  float cutoffEnd = 0;     // Hz at the end of the sweep; 0 keeps the cutoff
  float sweepTime = 0;     // seconds the sweep takes; 0: the whole note
  float resonance = 0.2f;  // 0 (none) .. 0.95 (ringing)
};

struct Tone {
  Wave wave = Wave::Square;
  float frequency = 440;        // Hz at the start (for Noise: how often a new value is drawn)
  float sweepTo = 0;            // Hz at the end of the sweep; 0 keeps the pitch
  float sweepTime = 0;          // seconds the sweep takes; 0: the whole note
  float duty = 0.5f;            // share of the period a square spends high
  float vibratoHz = 0;          // pitch wobble rate
  float vibratoDepth = 0;       // in semitones
  float vibratoDelay = 0;       // seconds before the wobble sets in
  int arpeggio[3] = {0, 0, 0};  // semitone offsets cycled at arpeggioHz (the chip-chord)
  float arpeggioHz = 0;
  Envelope envelope;
  float gate = 0.1f;  // seconds held before the release
  float volume = 1;
  Filter filter;
  std::uint32_t seed = 1;  // for Noise

  // Samples the tone fills at this rate, its release included.
  std::size_t samples(int rate) const;
};

// Adds the tone into out from sample `start` on; whatever does not fit is cut.
void addTone(std::span<float> out, int rate, std::size_t start, const Tone& tone);
// Adds the tone at the given time, growing the buffer to hold all of it.
void addToneAt(std::vector<float>& buffer, int rate, float atSeconds, const Tone& tone);

// Equal temperament, A4 (note 69) = 440 Hz.
float noteHz(float midiNote);

// ---- Step sequencer ----

struct Note {
  int step = 0;    // first step
  int length = 1;  // steps held
  int midi = -1;   // note number; -1 plays the instrument's own frequency (drums)
  float velocity = 1;
};

struct Track {
  Tone instrument;          // everything but the pitch and the gate comes from here
  float gateShare = 0.85f;  // part of a note's length held before its release
  float volume = 1;
  std::vector<Note> notes;
};

struct Pattern {
  float bpm = 120;
  int stepsPerBeat = 4;
  int steps = 64;  // the loop's length
  std::vector<Track> tracks;

  double stepSeconds() const { return 60.0 / (static_cast<double>(bpm) * stepsPerBeat); }
  std::size_t loopSamples(int rate) const;
};

// The loop, exactly loopSamples long. Sound that rings past the end is folded back onto the start,
// so playing the buffer over and over is the same as one endless performance.
std::vector<float> renderLoop(const Pattern& pattern, int rate);

// One token per step, separated by spaces ("|" is ignored, for bar lines): a note name such as "C4",
// "F#3" or "Bb5" starts a note, "x" starts a hit at the instrument's own pitch, "-" holds the note
// before, "." is a rest. Steps are counted from firstStep; transpose shifts every named note.
// Throws std::invalid_argument on a token it does not know.
std::vector<Note> parseSteps(std::string_view steps, int firstStep = 0, int transpose = 0);
// Number of step tokens in the notation.
int countSteps(std::string_view steps);

// ---- Buffers ----

float peak(std::span<const float> samples);
float dbToGain(float db);
float gainToDb(float gain);
void applyGain(std::span<float> samples, float gain);
// Scales so that the loudest sample is exactly `target` (a silent buffer stays silent).
void scaleToPeak(std::span<float> samples, float target);
// Adds src into dst at offset, times gain; dst grows to fit.
void mixInto(std::vector<float>& dst, std::span<const float> src, std::size_t offset, float gain = 1);
// Repeats of the buffer, each delaySamples later and feedback times softer; the buffer grows to
// hold the last one.
void addEcho(std::vector<float>& samples, std::size_t delaySamples, float feedback, int repeats);
// A first-order high-pass at `hz` run over the buffer (grown by 40 ms, over which what the filter
// still rings fades to silence): what a pulse's envelope or a filtered noise leaves off zero is
// taken away, without the step that subtracting the mean would leave at both ends.
void blockDc(std::vector<float>& samples, int rate, float hz = 12);
// The mean of the samples: what a clip carries off zero.
float dcOffset(std::span<const float> samples);

// ---- Measures ----

// Loudness of a mono clip played on both channels of a stereo mix, in LUFS (BS.1770-4: K-weighted,
// 400 ms blocks overlapping by 75 %, gated at -70 LUFS and 10 LU under the ungated level). A clip
// shorter than a block is measured as one block holding it. A loop is measured as it plays over and
// over: the filters run in over one pass and the blocks wrap at its end. -100 for silence.
float loudness(std::span<const float> mono, int rate, bool loop = false);
// The loudest 400 ms of the clip (its highest momentary loudness), in LUFS as above: the level a
// short effect is heard at.
float momentaryMax(std::span<const float> mono, int rate);

// Interpolates four points per sample period (windowed sinc, 16 taps a phase): what the waveform
// reaches between its samples, as a converter or a meter sees it.
class Oversampler {
 public:
  static constexpr int kTaps = 16;
  static constexpr int kPhases = 4;
  // Values at n + k/4 for k = 1..3, from the samples n-7 .. n+8 (history[0] is n-7).
  static void between(const float* history, float out[kPhases - 1]);
};
// The highest absolute level of the samples and of the points four times between them (a loop
// wraps at its end); 1 is full scale.
float truePeak(std::span<const float> samples, bool loop = false);

// Scales the clip so that it measures `lufs` (its momentary maximum for an effect, its integrated
// loudness for a loop), but never so far that its true peak passes `ceilingDb`. Returns the gain.
float normalizeLoudness(std::span<float> samples, int rate, bool loop, float lufs, float ceilingDb);

// Rounded and limited to ±32767.
std::vector<std::int16_t> toPcm16(std::span<const float> samples);
// A complete RIFF/WAVE file: 16-bit PCM, one channel.
std::string wavBytes(std::span<const std::int16_t> samples, int rate);

}  // namespace ff::synth
