/*
 * Makes the game's effects and music loops from computed tones and tells which clip belongs to a
 * numbered slot. An effect recipe places tones by the second in an Effect, whose done() sets the
 * loudness; a music recipe writes figures as text, turns them into notes, collects tracks in a
 * Pattern and ends in finish(). SynthesizeGameSounds() runs the recipes from kRecipes on several
 * threads and RegisterGameSounds() hands the samples to the player. Recipes run at the same time,
 * so they must not share anything that changes.
 */
#include "flow/sound_bank.hpp"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/services.hpp"
#include "platform/synth.hpp"

using namespace ff::synth;

namespace {

constexpr int kRate = kSoundRate;
// Every clip is made to a loudness, not a peak (as heard on both channels, in LUFS): the music
// loops to -18 integrated, the effects to their loudest 400 ms in a band of 6 LU by how often they
// come. What comes many times a second (taps, hits, coins) sits at the bottom, so a burst of them
// does not tire the ear; what happens once in a while (a stage cleared, a rebirth) at the top.
// No clip's own true peak passes -1 dBTP; the mix's limiter keeps their sum there too.
enum class Level : std::uint8_t { Frequent, Normal, Rare };
constexpr float kMusicLufs = -18;
constexpr float levelLufs(Level l) { return l == Level::Frequent ? -20.0f : l == Level::Normal ? -17.0f : -14.0f; }
constexpr float kClipCeilingDb = -1;

// ---------------------------------------------------------------------------------------------
// Building blocks
// ---------------------------------------------------------------------------------------------

Filter lowpass(float hz, float toHz = 0, float resonance = 0.2f) {
  // Callers that only want another resonance pass 0 for toHz, as in lowpass(1100, 0, 0.5f), so 0
  // has to keep meaning that there is no second frequency.
  return {Filter::Kind::Lowpass, hz, toHz, 0, resonance};
}
Filter highpass(float hz, float toHz = 0, float resonance = 0.2f) {
  return {Filter::Kind::Highpass, hz, toHz, 0, resonance};
}
Filter bandpass(float hz, float toHz = 0, float resonance = 0.4f) {
  return {Filter::Kind::Bandpass, hz, toHz, 0, resonance};
}

// Struck: up in `attack`, down to silence over `decay`.
Tone pluck(Wave wave, float hz, float attack, float decay, float volume) {
  Tone t;
  t.wave = wave;
  t.frequency = hz;
  // With a sustain of 0 the sound has already died away when the gate closes, so the 4 ms release
  // is only a formality. The gate must follow both times: 0.001 and 0.022 make 23 ms.
  t.envelope = {attack, decay, 0, 0.004f};
  t.gate = attack + decay;
  t.volume = volume;
  return t;
}

// Held for `gate` at `sustain`, then released.
Tone held(Wave wave, float hz, float attack, float gate, float release, float volume, float sustain = 0.8f) {
  Tone t;
  t.wave = wave;
  t.frequency = hz;
  // The decay is fixed at 50 ms and the gate counts from the start of the note, so a gate shorter
  // than attack plus 0.05 closes before the sustain level is reached. With an attack of 0.003 and
  // a gate of 0.06 it is reached 7 ms before the end.
  t.envelope = {attack, 0.05f, sustain, release};
  t.gate = gate;
  t.volume = volume;
  return t;
}

// This and the helpers below take a copy, set their own fields and return it, so they nest in any
// order and leave the tone passed in unchanged.
Tone sweep(Tone t, float toHz, float seconds = 0) {
  t.sweepTo = toHz;
  t.sweepTime = seconds;
  return t;
}
Tone filtered(Tone t, Filter f) {
  t.filter = f;
  return t;
}
Tone duty(Tone t, float d) {
  t.duty = d;
  return t;
}
Tone vibrato(Tone t, float hz, float semis, float delay = 0) {
  t.vibratoHz = hz;
  t.vibratoDepth = semis;
  t.vibratoDelay = delay;
  return t;
}
// The noises in this bank use different fixed seeds: two bursts in one effect are not copies of
// each other, and a recipe gives the same samples at every run.
Tone seeded(Tone t, std::uint32_t seed) {
  t.seed = seed;
  return t;
}
// Noise at the full rate: white.
Tone noise(float attack, float decay, float volume, std::uint32_t seed) {
  return seeded(pluck(Wave::Noise, static_cast<float>(kRate), attack, decay, volume), seed);
}

// Reads the name as a figure of one step, so it must be a note: a rest would leave the list
// without a front element.
float hz(const char* name) { return noteHz(static_cast<float>(parseSteps(name).front().midi)); }

// Mixes tones into one growing buffer that starts empty. The calls chain: first the tones, then an
// echo if wanted, and done() last, because it moves the buffer out and leaves nothing to add to.
class Effect {
 public:
  Effect& add(float at, const Tone& t) {
    addToneAt(buffer_, kRate, at, t);
    return *this;
  }
  // Works on what the buffer holds at this moment; a tone added later gets no echo.
  Effect& echo(float seconds, float feedback, int repeats) {
    addEcho(buffer_, static_cast<std::size_t>(seconds * kRate), feedback, repeats);
    return *this;
  }
  std::vector<float> done(Level level = Level::Normal) {
    // The offset goes first, since it would use up headroom and shift the peaks that the next step
    // measures against the ceiling.
    blockDc(buffer_, kRate);
    normalizeLoudness(buffer_, kRate, false, levelLufs(level), kClipCeilingDb);
    return std::move(buffer_);
  }

 private:
  std::vector<float> buffer_;
};

// ---------------------------------------------------------------------------------------------
// Effects
// ---------------------------------------------------------------------------------------------

std::vector<float> click() {
  Effect e;
  // The square gives the tap its pitch for 22 ms, and the 6 ms of noise above 3 kHz gives it an
  // edge. Both start at 0 so that they are heard as one sound.
  e.add(0, filtered(pluck(Wave::Square, 1750, 0.001f, 0.022f, 0.8f), lowpass(4500)));
  e.add(0, filtered(noise(0.0005f, 0.006f, 0.35f, 11), highpass(3000)));
  return e.done(Level::Frequent);
}

// The classic pickup: a short low note, then a ringing fourth above.
std::vector<float> gain() {
  Effect e;
  e.add(0, duty(held(Wave::Square, hz("B5"), 0.002f, 0.06f, 0.01f, 0.55f), 0.25f));
  // Enters at 65 ms, while the first note is still in its release (60 to 70 ms), so there is no
  // gap between the two.
  e.add(0.065f, duty(pluck(Wave::Square, hz("E6"), 0.002f, 0.34f, 0.55f), 0.25f));
  e.add(0.065f, pluck(Wave::Sine, hz("E7"), 0.002f, 0.22f, 0.25f));
  return e.done();
}

std::vector<float> levelUp() {
  Effect e;
  const char* notes[] = {"C5", "E5", "G5", "C6", "E6", "G6"};
  float at = 0;
  for (const char* n : notes) {
    // Notes start every 55 ms but are held for 60 and released over 90, so they run into each
    // other. After six of them the top note falls at 0.33 s.
    e.add(at, filtered(held(Wave::Square, hz(n), 0.003f, 0.06f, 0.09f, 0.45f, 0.5f), lowpass(6000)));
    at += 0.055f;
  }
  Tone top = vibrato(held(Wave::Triangle, hz("C7"), 0.01f, 0.22f, 0.25f, 0.6f, 0.7f), 7, 0.25f, 0.05f);
  e.add(at, top);
  e.add(at, duty(filtered(held(Wave::Square, hz("C6"), 0.01f, 0.2f, 0.25f, 0.2f, 0.6f), lowpass(5000)), 0.125f));
  return e.done();
}

// Two detuned low squares beat against each other: an unmistakable "no".
std::vector<float> error() {
  Effect e;
  // The squares lie 6 Hz apart. Each buzz is over after 0.085 + 0.03 = 0.115 s, which leaves 15 ms
  // of silence before the second one and makes it two buzzes rather than a long one.
  for (float at : {0.0f, 0.13f}) {
    e.add(at, filtered(held(Wave::Square, 98, 0.003f, 0.085f, 0.03f, 0.5f, 0.85f), lowpass(1400)));
    e.add(at, filtered(duty(held(Wave::Square, 104, 0.003f, 0.085f, 0.03f, 0.4f, 0.85f), 0.3f), lowpass(1400)));
  }
  return e.done(Level::Normal);
}

std::vector<float> skillCast() {
  Effect e;
  Tone whoosh = noise(0.16f, 0.0f, 0.9f, 23);
  // Replaces the struck envelope from noise() with a held one. The gate has to be replaced with
  // it, as it would otherwise stay at attack plus decay, 0.16 s, and cut the whoosh at its
  // loudest.
  whoosh.envelope = {0.16f, 0.12f, 0.5f, 0.22f};
  whoosh.gate = 0.32f;
  // Heard at every cast: the whoosh opens only to 2.4 kHz and the sparkle rings an octave lower
  // than a chime would, so a fight full of casts stays warm rather than bright.
  whoosh.filter = {Filter::Kind::Bandpass, 300, 2400, 0.36f, 0.5f};
  e.add(0, whoosh);
  // From 330 to 1320 Hz is two octaves up, kept quiet so that it only lends the whoosh a
  // direction.
  e.add(0.02f, filtered(sweep(held(Wave::Square, 330, 0.05f, 0.25f, 0.1f, 0.12f, 0.7f), 1320, 0.3f), lowpass(2000)));
  const char* sparkle[] = {"E6", "G6", "B5", "E7", "G6"};
  float at = 0.16f;
  for (const char* n : sparkle) {
    e.add(at, pluck(Wave::Sine, hz(n), 0.002f, 0.16f, 0.28f));
    at += 0.06f;
  }
  // The sparkle steps by 60 ms and the echo by 90: the first note, at 0.16 s, comes back at 0.25,
  // halfway between two others, and fills the gaps.
  return e.echo(0.09f, 0.35f, 2).done();
}

std::vector<float> chestOpen() {
  Effect e;
  Tone creak = vibrato(sweep(held(Wave::Saw, 85, 0.03f, 0.18f, 0.04f, 0.45f, 0.9f), 150), 19, 1.2f);
  e.add(0, filtered(creak, lowpass(1100, 0, 0.5f)));
  // The creak ends at 0.18 + 0.04 = 0.22 s, so the thud and its noise stand alone at 0.23 before
  // the chime begins at 0.3.
  e.add(0.23f, sweep(pluck(Wave::Sine, 130, 0.001f, 0.14f, 1.0f), 48, 0.1f));
  e.add(0.23f, filtered(noise(0.001f, 0.08f, 0.45f, 5), lowpass(900)));
  const char* chime[] = {"G5", "B5", "D6", "G6", "B6"};
  float at = 0.3f;
  for (const char* n : chime) {
    e.add(at, duty(pluck(Wave::Square, hz(n), 0.002f, 0.22f, 0.3f), 0.25f));
    // The same note an octave higher at half the volume, which adds shine without being heard as a
    // second tune.
    e.add(at, pluck(Wave::Sine, hz(n) * 2, 0.002f, 0.18f, 0.15f));
    at += 0.06f;
  }
  return e.echo(0.11f, 0.3f, 2).done(Level::Rare);
}

// Sine and triangle only: many in a row blend into a glitter instead of a rattle.
std::vector<float> coin() {
  Effect e;
  e.add(0, pluck(Wave::Sine, hz("E6"), 0.0015f, 0.04f, 0.6f));
  // A fifth above the first note, and starting just before that one has faded at 41.5 ms, so the
  // pair is heard as a single rising blink.
  e.add(0.035f, pluck(Wave::Sine, hz("B6"), 0.0015f, 0.09f, 0.7f));
  e.add(0.035f, pluck(Wave::Triangle, hz("B7"), 0.0015f, 0.05f, 0.12f));
  return e.done(Level::Frequent);
}

std::vector<float> hit() {
  Effect e;
  // Tone and noise darken together: the filter closes from 2600 to 500 Hz while the sine drops
  // from 190 to 55, which is heard as weight rather than pitch.
  e.add(0, filtered(noise(0.001f, 0.07f, 0.8f, 31), lowpass(2600, 500)));
  e.add(0, sweep(pluck(Wave::Sine, 190, 0.001f, 0.1f, 0.9f), 55, 0.08f));
  return e.done(Level::Frequent);
}

std::vector<float> hitMagic() {
  Effect e;
  e.add(0, filtered(sweep(pluck(Wave::Square, 1800, 0.001f, 0.16f, 0.35f), 280, 0.15f), lowpass(5000)));
  e.add(0, sweep(pluck(Wave::Sine, 2600, 0.001f, 0.18f, 0.35f), 700, 0.16f));
  e.add(0, filtered(noise(0.001f, 0.05f, 0.4f, 37), bandpass(3200)));
  Tone shimmer = pluck(Wave::Triangle, hz("E6"), 0.002f, 0.2f, 0.2f);
  // Seven and twelve semitones over E6 are B6 and E7. One voice runs through them too fast to
  // follow, which gives a shimmer instead of a chord.
  shimmer.arpeggio[1] = 7;
  shimmer.arpeggio[2] = 12;
  shimmer.arpeggioHz = 45;
  e.add(0.03f, shimmer);
  return e.done(Level::Frequent);
}

std::vector<float> hitCritical() {
  Effect e;
  e.add(0, sweep(pluck(Wave::Sine, 230, 0.001f, 0.17f, 1.0f), 38, 0.15f));
  e.add(0, filtered(noise(0.001f, 0.13f, 0.85f, 41), lowpass(5000, 450)));
  e.add(0, filtered(noise(0.0005f, 0.012f, 0.6f, 43), highpass(3500)));
  e.add(0.015f, pluck(Wave::Sine, 1760, 0.002f, 0.26f, 0.22f));
  e.add(0.015f, pluck(Wave::Sine, 2637, 0.002f, 0.2f, 0.16f));
  // The normal level puts a critical hit at -17 LUFS, 3 LU above the ordinary hits, which use the
  // frequent one.
  return e.done();
}

std::vector<float> monsterDeath() {
  Effect e;
  // The pitch falls a little over three octaves, 440 to 52 Hz, with the filter closing alongside,
  // so the sound sinks as it fades.
  e.add(0, filtered(sweep(pluck(Wave::Square, 440, 0.002f, 0.42f, 0.5f), 52), lowpass(2200, 300)));
  e.add(0.02f, filtered(noise(0.012f, 0.36f, 0.55f, 47), lowpass(1400, 220)));
  return e.done();
}

std::vector<float> heroDeath() {
  Effect e;
  const char* fall[] = {"E4", "C4", "A3"};
  float at = 0;
  for (const char* n : fall) {
    // Held for 0.14 s and released over 0.05, each note ends just as the next one starts 0.19 s
    // later.
    e.add(at, vibrato(held(Wave::Triangle, hz(n), 0.01f, 0.14f, 0.05f, 0.7f), 5, 0.2f));
    at += 0.19f;
  }
  // The slide takes 0.5 s but the gate closes after 0.3, so the pitch goes on falling through most
  // of the release.
  e.add(at, vibrato(sweep(held(Wave::Triangle, hz("A3"), 0.01f, 0.3f, 0.25f, 0.7f), hz("E3"), 0.5f), 5, 0.3f));
  e.add(at, filtered(sweep(held(Wave::Square, hz("A2"), 0.01f, 0.3f, 0.25f, 0.18f), hz("E2"), 0.5f), lowpass(900)));
  return e.done(Level::Rare);
}

std::vector<float> revive() {
  Effect e;
  e.add(0, vibrato(sweep(held(Wave::Sine, 300, 0.1f, 0.45f, 0.12f, 0.45f), 1200, 0.5f), 9, 0.3f));
  const char* up[] = {"C5", "E5", "G5", "C6", "E6", "G6", "C7"};
  float at = 0.2f;
  for (const char* n : up) {
    // Seven notes 50 ms apart from 0.2 s bring the chord to 0.55 s, just as the rising sine under
    // them finishes its release at 0.57.
    e.add(at, duty(pluck(Wave::Square, hz(n), 0.002f, 0.12f, 0.22f), 0.125f));
    at += 0.05f;
  }
  Tone chord = held(Wave::Triangle, hz("C6"), 0.02f, 0.3f, 0.3f, 0.5f, 0.7f);
  // Four and seven semitones make a major chord, C6, E6 and G6, out of a single voice.
  chord.arpeggio[1] = 4;
  chord.arpeggio[2] = 7;
  chord.arpeggioHz = 40;
  e.add(at, chord);
  return e.done(Level::Rare);
}

std::vector<float> heal() {
  Effect e;
  const char* chord[] = {"C6", "E6", "G6"};
  float at = 0;
  for (const char* n : chord) {
    // The entries are staggered by 45 ms like a strum, yet each note is held for 0.28 s, so all
    // three sound together from about 0.09 s on.
    e.add(at, vibrato(held(Wave::Sine, hz(n), 0.05f, 0.28f, 0.26f, 0.4f, 0.6f), 6, 0.15f));
    at += 0.045f;
  }
  // From 620 to 930 Hz is a fifth up, a soft lift under the chord.
  e.add(0, sweep(held(Wave::Triangle, 620, 0.04f, 0.2f, 0.1f, 0.18f, 0.6f), 930));
  return e.done();
}

std::vector<float> potion() {
  Effect e;
  const float bubbles[] = {300, 360, 430, 510};
  float at = 0;
  for (float f : bubbles) {
    // Each bubble rises to 2.3 times its pitch, a little over an octave, within 60 ms; the first
    // goes from 300 to 690 Hz. The quick rise is what makes it sound like a bubble.
    e.add(at, sweep(pluck(Wave::Sine, f, 0.004f, 0.06f, 0.7f), f * 2.3f, 0.06f));
    at += 0.085f;
  }
  e.add(at + 0.02f, pluck(Wave::Sine, hz("E6"), 0.002f, 0.2f, 0.35f));
  e.add(at + 0.02f, pluck(Wave::Sine, hz("B6"), 0.002f, 0.16f, 0.2f));
  return e.done();
}

std::vector<float> rebirth() {
  Effect e;
  Tone rush = noise(0.6f, 0, 0.6f, 53);
  // As in skillCast(), the envelope and the gate are replaced together: noise() would have closed
  // the gate at 0.6 s, right after the swell.
  rush.envelope = {0.6f, 0.3f, 0.6f, 0.45f};
  rush.gate = 1.1f;
  rush.filter = {Filter::Kind::Bandpass, 200, 5200, 1.2f, 0.5f};
  e.add(0, rush);
  // Climbs three octaves in 1.15 s and so arrives just before the chord at 1.2.
  e.add(0, filtered(sweep(held(Wave::Saw, 110, 0.2f, 1.0f, 0.2f, 0.28f), 880, 1.15f), lowpass(2400)));
  float at = 0.1f;
  for (int step = 0; step < 15; ++step) {
    static constexpr int kUp[] = {0, 4, 7};
    // Every three steps climb one octave, and the remainder picks root, third or fifth. Step 0 is
    // note 48, step 7 is 48 + 24 + 4 = 76 and step 14 is 48 + 48 + 7 = 103. The last one starts at
    // 1.08 s, ahead of the chord.
    const float note = 48.0f + 12.0f * static_cast<float>(step / 3) + static_cast<float>(kUp[step % 3]);
    e.add(at, duty(pluck(Wave::Square, noteHz(note), 0.002f, 0.13f, 0.22f), 0.25f));
    at += 0.07f;
  }
  const char* chord[] = {"C5", "E5", "G5", "C6"};
  for (const char* n : chord)
    e.add(1.2f, vibrato(held(Wave::Triangle, hz(n), 0.02f, 0.5f, 0.45f, 0.35f, 0.75f), 5, 0.12f, 0.1f));
  e.add(1.2f, filtered(held(Wave::Square, hz("C3"), 0.02f, 0.5f, 0.45f, 0.3f, 0.75f), lowpass(800)));
  return e.done(Level::Rare);
}

// The heroes' own skill sounds, one each: a blade's swing, a bowstring, an arcane rise, a holy
// chime and a shield's thud.
std::vector<float> skillBlade() {
  Effect e;
  Tone swing = noise(0.05f, 0.12f, 0.8f, 83);
  swing.filter = {Filter::Kind::Bandpass, 500, 1800, 0.12f, 0.45f};
  e.add(0, swing);
  // The two rings are about a fifth apart and wait until 0.1 s, when the noise of the swing is
  // already fading, so the metal is heard after the air.
  e.add(0.1f, pluck(Wave::Sine, 1245, 0.001f, 0.3f, 0.25f));
  e.add(0.1f, pluck(Wave::Sine, 1870, 0.001f, 0.22f, 0.15f));
  return e.done();
}

std::vector<float> skillBow() {
  Effect e;
  // The pitch sags from 260 to 190 Hz like a string losing its tension, and the noise that follows
  // 20 ms later slides down with it.
  e.add(0, filtered(sweep(pluck(Wave::Triangle, 260, 0.001f, 0.16f, 0.9f), 190, 0.12f), lowpass(2200)));
  e.add(0.02f, filtered(noise(0.01f, 0.14f, 0.35f, 89), bandpass(2600, 1200)));
  return e.done();
}

std::vector<float> skillArcane() {
  Effect e;
  e.add(0, vibrato(sweep(held(Wave::Sine, 330, 0.04f, 0.25f, 0.12f, 0.6f), 990, 0.3f), 11, 0.3f));
  Tone glitter = pluck(Wave::Triangle, hz("A5"), 0.003f, 0.3f, 0.3f);
  // A5 with its major third and fifth, turning more slowly than the shimmer of hitMagic(), so the
  // single notes can still be made out.
  glitter.arpeggio[1] = 4;
  glitter.arpeggio[2] = 7;
  glitter.arpeggioHz = 30;
  e.add(0.12f, glitter);
  return e.done();
}

std::vector<float> skillHoly() {
  Effect e;
  float at = 0;
  for (const char* n : {"G5", "C6", "E6"}) {
    // The notes enter 40 ms apart but ring for 0.45 s, so they pile up into a C major chord over
    // the quiet C5 below.
    e.add(at, pluck(Wave::Sine, hz(n), 0.004f, 0.45f, 0.4f));
    at += 0.04f;
  }
  e.add(0, filtered(held(Wave::Triangle, hz("C5"), 0.05f, 0.2f, 0.25f, 0.25f, 0.7f), lowpass(2000)));
  return e.done();
}

std::vector<float> skillShield() {
  Effect e;
  // The falling sine carries the weight and the noise the impact; the 196 Hz square 10 ms later
  // adds a short wooden body.
  e.add(0, sweep(pluck(Wave::Sine, 140, 0.001f, 0.18f, 1.0f), 48, 0.14f));
  e.add(0, filtered(noise(0.001f, 0.1f, 0.6f, 97), lowpass(1600, 300)));
  e.add(0.01f, filtered(pluck(Wave::Square, 196, 0.002f, 0.12f, 0.2f), lowpass(900)));
  return e.done();
}

// The bright crack of steel on rock rings at a few unrelated pitches, like a struck stone.
std::vector<float> mineTap() {
  Effect e;
  e.add(0, filtered(noise(0.0005f, 0.03f, 0.7f, 59), highpass(2500)));
  // The higher a partial, the sooner it fades, 0.12, 0.09 and 0.06 s, as in a real struck object.
  // Equal times would sound like a bell.
  e.add(0, pluck(Wave::Sine, 2350, 0.0005f, 0.12f, 0.45f));
  e.add(0, pluck(Wave::Sine, 3420, 0.0005f, 0.09f, 0.3f));
  e.add(0, pluck(Wave::Sine, 5230, 0.0005f, 0.06f, 0.18f));
  e.add(0, sweep(pluck(Wave::Sine, 150, 0.001f, 0.05f, 0.5f), 80));
  return e.done(Level::Frequent);
}

std::vector<float> fanfare() {
  Effect e;
  const char* lead[] = {"G4", "C5", "E5"};
  float at = 0;
  for (const char* n : lead) {
    // Held for 70 ms and released over 20, the three notes fill their 90 ms steps exactly and lead
    // without a gap into the long chord at 0.27 s.
    e.add(at, filtered(held(Wave::Square, hz(n), 0.003f, 0.07f, 0.02f, 0.5f), lowpass(5000)));
    at += 0.09f;
  }
  e.add(at,
        vibrato(filtered(held(Wave::Square, hz("G5"), 0.004f, 0.5f, 0.2f, 0.5f, 0.7f), lowpass(5000)), 6, 0.2f, 0.12f));
  e.add(at, duty(held(Wave::Square, hz("E5"), 0.004f, 0.5f, 0.2f, 0.3f, 0.7f), 0.25f));
  e.add(at, held(Wave::Triangle, hz("C4"), 0.004f, 0.5f, 0.2f, 0.5f, 0.8f));
  return e.done(Level::Rare);
}

std::vector<float> stageClear() {
  Effect e;
  const char* lead[] = {"C5", "E5", "G5", "C6", "B5", "D6"};
  float at = 0;
  for (const char* n : lead) {
    e.add(at, duty(filtered(held(Wave::Square, hz(n), 0.003f, 0.08f, 0.03f, 0.45f), lowpass(5500)), 0.25f));
    at += 0.1f;
  }
  const char* bass[] = {"C3", "G3", "C4"};
  for (int i = 0; i < 3; ++i)
    e.add(0.2f * static_cast<float>(i), held(Wave::Triangle, hz(bass[i]), 0.003f, 0.16f, 0.03f, 0.6f));
  e.add(at, vibrato(held(Wave::Square, hz("C6"), 0.004f, 0.55f, 0.3f, 0.45f, 0.7f), 6, 0.2f, 0.15f));
  e.add(at, duty(held(Wave::Square, hz("G5"), 0.004f, 0.55f, 0.3f, 0.25f, 0.7f), 0.25f));
  e.add(at, held(Wave::Triangle, hz("C4"), 0.004f, 0.55f, 0.3f, 0.6f, 0.8f));
  return e.done(Level::Rare);
}

std::vector<float> defeat() {
  Effect e;
  const char* fall[] = {"G4", "F#4", "F4"};
  float at = 0;
  for (const char* n : fall) {
    // A half step down every 0.3 s, G4, F#4, F4, and then the long E4 at 0.9 s, with the filter
    // low to keep it dull.
    e.add(at, filtered(held(Wave::Square, hz(n), 0.01f, 0.24f, 0.04f, 0.45f), lowpass(1600)));
    at += 0.3f;
  }
  e.add(at, vibrato(filtered(held(Wave::Square, hz("E4"), 0.01f, 0.7f, 0.4f, 0.45f, 0.75f), lowpass(1600, 500)), 4.5f,
                    0.3f, 0.2f));
  const char* bass[] = {"C3", "B2", "Bb2", "A2"};
  for (int i = 0; i < 4; ++i) {
    // The last bass note takes the gate and release of the lead's final E4, 0.7 and 0.4 s, so both
    // fade out together.
    const float gate = i < 3 ? 0.24f : 0.7f;
    e.add(0.3f * static_cast<float>(i), held(Wave::Triangle, hz(bass[i]), 0.01f, gate, i < 3 ? 0.04f : 0.4f, 0.55f));
  }
  return e.done(Level::Rare);
}

// ---------------------------------------------------------------------------------------------
// Music
// ---------------------------------------------------------------------------------------------

constexpr int kBar = 16;  // sixteenth steps per bar

// The harmony of one bar. A list of these sets how many bars riff() and pad() write, so its length
// times kBar has to match the pattern's steps. {45, true} is A minor over a low A.
struct Chord {
  int root;  // note number of the bass
  bool minor = false;
};

// Chord degrees as semitones: 1 root, 3 third, 5 fifth, 7 minor seventh, 8 octave, 10 third and
// 12 fifth an octave up, L5 the fifth below.
int degree(std::string_view token, bool minor) {
  // Only the third and the tenth depend on the mode: "10" is 15 semitones in minor and 16 in
  // major. The seventh is always the minor one. A misspelt degree throws instead of playing a
  // wrong note.
  const int third = minor ? 3 : 4;
  if (token == "1") return 0;
  if (token == "3") return third;
  if (token == "5") return 7;
  if (token == "7") return 10;
  if (token == "8") return 12;
  if (token == "10") return 12 + third;
  if (token == "12") return 19;
  if (token == "L5") return -5;
  throw std::logic_error("unknown chord degree \"" + std::string(token) + "\"");
}

// A one-bar figure over a chord progression (one chord per bar), with its own figure for the last
// bar so the loop can come to rest before it starts again.
std::vector<Note> riff(std::span<const Chord> chords, std::string_view bar, std::string_view lastBar,
                       int transpose = 0) {
  std::vector<Note> notes;
  for (std::size_t b = 0; b < chords.size(); ++b) {
    // A progression of a single chord uses the last bar's figure straight away.
    const std::string_view figure = b + 1 == chords.size() ? lastBar : bar;
    // A figure of another length would push its remaining notes into the next bar's chord.
    if (countSteps(figure) != kBar) throw std::logic_error("a bar figure needs 16 steps: " + std::string(figure));
    int step = static_cast<int>(b) * kBar;
    // Starts anew in each bar, so a figure cannot open with a hold to prolong the note of the bar
    // before.
    bool holding = false;
    std::size_t i = 0;
    while (i < figure.size()) {
      while (i < figure.size() && (figure[i] == ' ' || figure[i] == '|')) ++i;
      std::size_t j = i;
      while (j < figure.size() && figure[j] != ' ' && figure[j] != '|') ++j;
      // Nothing but spaces or bar lines was left at the end of the figure.
      if (j == i) break;
      const std::string_view token = figure.substr(i, j - i);
      i = j;
      if (token == ".") {
        holding = false;
      } else if (token == "-") {
        if (!holding) throw std::logic_error("a hold with no note in " + std::string(figure));
        // Each "-" adds a sixteenth to the latest note. "1 - . 5" on root 45 gives note 45 at step
        // 0 with length 2, a rest, and note 52 at step 3.
        ++notes.back().length;
      } else {
        // A note starts one step long. "10" in the second bar over {38, true}, raised by 24,
        // becomes 38 + 24 + 15 = 77.
        notes.push_back({step, 1, chords[b].root + transpose + degree(token, chords[b].minor), 1.0f});
        holding = true;
      }
      ++step;
    }
  }
  return notes;
}

// Melodies are written in eighths and played on the sixteenth grid.
std::vector<Note> melody(std::string_view eighths, int transpose = 0) {
  std::string sixteenths;
  std::size_t i = 0;
  while (i < eighths.size()) {
    while (i < eighths.size() && (eighths[i] == ' ' || eighths[i] == '|')) ++i;
    std::size_t j = i;
    while (j < eighths.size() && eighths[j] != ' ' && eighths[j] != '|') ++j;
    if (j == i) break;
    const std::string_view token = eighths.substr(i, j - i);
    // Each eighth becomes two sixteenths: "A4 -" turns into "A4 - - -", and a rest into two rests.
    // The length is not compared with the bars here as it is in riff() and beat(), so every bar
    // has to be written with eight tokens to stay in step with the other tracks.
    sixteenths.append(token).append(token == "." ? " . " : " - ");
    i = j;
  }
  return parseSteps(sixteenths, 0, transpose);
}

// A drum figure repeated for `bars` bars, the last bar with its own figure.
std::vector<Note> beat(std::string_view bar, std::string_view lastBar, int bars) {
  std::string all;
  // The space keeps the last token of one bar from running into the first of the next.
  for (int b = 0; b < bars; ++b) all.append(b + 1 == bars ? lastBar : bar).append(" ");
  // Counted over the whole text: eight bars need 128 steps.
  if (countSteps(all) != bars * kBar) throw std::logic_error("a drum figure needs 16 steps per bar");
  return parseSteps(all);
}

// The share of its length for which a note is held. The default leaves a little air so that
// repeated notes stay apart; the pad takes 1 to join its chords, and a driving bass takes less.
Track track(Tone instrument, float volume, std::vector<Note> notes, float gateShare = 0.85f) {
  Track t;
  t.instrument = instrument;
  t.volume = volume;
  t.notes = std::move(notes);
  t.gateShare = gateShare;
  return t;
}

// Instruments.
Tone leadPulse(float d) {
  // The instruments are built at volume 1, so that their balance is set in one place, by the
  // volume given to track().
  Tone t = duty(filtered(held(Wave::Square, 440, 0.004f, 0.1f, 0.05f, 1, 0.65f), lowpass(4500)), d);
  // Twice the decay that held() sets, for a softer fall to the sustain.
  t.envelope.decay = 0.1f;
  // The vibrato waits 0.15 s. An eighth at 144 beats a minute lasts 0.208 s and stays almost
  // straight, while long notes get time to waver.
  return vibrato(t, 5.5f, 0.12f, 0.15f);
}
Tone leadSaw(float cutoff) {
  Tone t = filtered(held(Wave::Saw, 440, 0.006f, 0.1f, 0.06f, 1, 0.7f), lowpass(cutoff, 0, 0.3f));
  return vibrato(t, 5, 0.15f, 0.18f);
}
Tone softLead() { return vibrato(held(Wave::Triangle, 440, 0.02f, 0.1f, 0.12f, 1, 0.75f), 4.5f, 0.15f, 0.25f); }
Tone arpPulse() { return duty(filtered(held(Wave::Square, 440, 0.002f, 0.1f, 0.03f, 1, 0.3f), lowpass(5000)), 0.125f); }
Tone arpTriangle() { return held(Wave::Triangle, 440, 0.003f, 0.1f, 0.04f, 1, 0.4f); }
Tone arpSine() { return held(Wave::Sine, 440, 0.01f, 0.1f, 0.08f, 1, 0.5f); }
Tone stab() { return duty(filtered(held(Wave::Square, 440, 0.002f, 0.1f, 0.02f, 1, 0.25f), lowpass(3500)), 0.25f); }
Tone bassTriangle() { return held(Wave::Triangle, 110, 0.003f, 0.1f, 0.03f, 1, 0.85f); }
Tone bassPulse(float cutoff) {
  return filtered(held(Wave::Square, 110, 0.003f, 0.1f, 0.03f, 1, 0.8f), lowpass(cutoff, 0, 0.35f));
}
Tone bassSaw(float cutoff) {
  return filtered(held(Wave::Saw, 110, 0.003f, 0.1f, 0.03f, 1, 0.8f), lowpass(cutoff, 0, 0.3f));
}
Tone kick() {
  Tone t = sweep(pluck(Wave::Sine, 150, 0.001f, 0.13f, 1), 42, 0.07f);
  // Longer than the 4 ms from pluck(), since a low tone that stops abruptly clicks.
  t.envelope.release = 0.01f;
  return t;
}
// Only the rattle of the drum. The music adds snareBody() as a second track with the same figure,
// so a changed rhythm has to reach both.
Tone snare() { return filtered(noise(0.001f, 0.14f, 1, 61), bandpass(2000, 0, 0.25f)); }
Tone snareBody() { return sweep(pluck(Wave::Triangle, 200, 0.001f, 0.07f, 1), 150); }
// Band-passed rather than high-passed: the air above 14 kHz only makes a hat hiss.
Tone hat() { return filtered(noise(0.0005f, 0.03f, 1, 67), bandpass(9000, 0, 0.1f)); }
Tone shaker() { return filtered(noise(0.01f, 0.06f, 1, 71), bandpass(7000, 0, 0.1f)); }

// A soft pad holding each bar's chord (root, third, fifth an octave or two above the bass). The last
// bar's chord is held on past the loop's end, into the first bar of the next time round, so the
// loop point never falls silent while the figures rest there.
Track pad(std::span<const Chord> chords, float volume, int transpose = 12) {
  Tone t = filtered(held(Wave::Triangle, 220, 0.12f, 0.1f, 0.35f, 1, 0.85f), lowpass(1400));
  t = vibrato(t, 4.5f, 0.06f, 0.2f);
  std::vector<Note> notes;
  for (std::size_t b = 0; b < chords.size(); ++b) {
    const bool last = b + 1 == chords.size();
    // Over {45, true} with the default octave these are notes 57, 60 and 64. In the last bar they
    // last 22 steps, six of them into the next time round.
    for (const char* d : {"1", "3", "5"})
      notes.push_back({static_cast<int>(b) * kBar, last ? kBar + 6 : kBar,
                       chords[b].root + transpose + degree(d, chords[b].minor), 1.0f});
  }
  return track(t, volume, std::move(notes), 1.0f);
}

std::vector<float> finish(Pattern& p) {
  // The notes are mixed as a loop, so what rings past the end sounds at the beginning instead of
  // being cut off.
  std::vector<float> loop = renderLoop(p, kRate);
  // A loop plays over and over: its mean is what it carries off zero, and taking it away leaves
  // the wrap as it was.
  const float dc = dcOffset(loop);
  for (float& v : loop) v -= dc;
  // Last, so that the loudness and the ceiling hold for the samples as they are returned.
  normalizeLoudness(loop, kRate, true, kMusicLufs, kClipCeilingDb);
  return loop;
}

// Every figure's last bar leaves its final steps empty, so the figures rest at the loop point; the
// pad and the bass carry over it.

std::vector<float> battleOnward() {
  // A minor, F, C, G, then A minor, F, G and E major. The closing E, with the G sharp in the tune,
  // pulls back to the A minor at the start. Eight bars at 144 beats a minute last 13.3 s.
  const Chord chords[] = {{45, true}, {41}, {48}, {43}, {45, true}, {41}, {43}, {40}};
  Pattern p;
  p.bpm = 144;
  p.steps = 8 * kBar;
  p.tracks.push_back(
      track(leadPulse(0.25f), 0.5f,
            melody("E5 - A5 - G5 E5 C5 D5 | E5 - - - C5 - A4 . | G4 - C5 - E5 D5 C5 E5 | D5 - - - B4 - G4 . |"
                   "E5 - A5 - B5 A5 G5 E5 | F5 - E5 - D5 C5 A4 C5 | B4 - D5 - G5 - F5 D5 | E5 - G#5 - B5 - . .")));
  // Two octaves above the bass roots, which keeps the running sixteenths clear of the bass; at
  // this low volume they stay behind the tune.
  p.tracks.push_back(track(arpPulse(), 0.18f,
                           riff(chords, "1 5 8 5 10 5 8 5 1 5 8 5 10 5 8 5", "1 5 8 5 10 5 8 5 1 5 8 5 . . . .", 24)));
  p.tracks.push_back(pad(chords, 0.09f));
  p.tracks.push_back(
      track(bassTriangle(), 0.55f, riff(chords, "1 . 8 . 1 . 8 . 1 . 8 . 5 . 8 .", "1 . 8 . 1 . 8 . 5 . 8 . 5 . . .")));
  p.tracks.push_back(
      track(kick(), 0.8f, beat("x . . . . . . . x . x . . . . .", "x . . . . . . . x . x . . . . .", 8)));
  const char* snares = ". . . . x . . . . . . . x . . .";
  const char* fill = ". . . . x . . . . . x . x x . .";
  // Noise and body share both figures, the fill included, so that they fall together.
  p.tracks.push_back(track(snare(), 0.3f, beat(snares, fill, 8)));
  p.tracks.push_back(track(snareBody(), 0.25f, beat(snares, fill, 8)));
  p.tracks.push_back(
      track(hat(), 0.12f, beat("x . o . x . o . x . o . x . o .", "x . o . x . o . x . o . x . . .", 8)));
  return finish(p);
}

std::vector<float> battleMeadow() {
  // D major throughout, ending on the D chord it starts with, so this loop closes calmly instead
  // of pulling forward.
  const Chord chords[] = {{38}, {43}, {47, true}, {45}, {38}, {43}, {45}, {38}};
  const char* tune =
      "A4 D5 F#5 - E5 D5 E5 F#5 | G5 - F#5 E5 D5 - B4 - | D5 - F#5 - B5 - A5 F#5 | E5 - - C#5 A4 - . . |"
      "A4 D5 F#5 - A5 - F#5 D5 | B5 - A5 G5 F#5 - E5 D5 | C#5 - E5 - A5 - G5 E5 | D5 - - - . . . .";
  Pattern p;
  p.bpm = 132;
  p.steps = 8 * kBar;
  p.tracks.push_back(track(leadPulse(0.5f), 0.42f, melody(tune)));
  // The same tune an octave lower in a soft triangle gives the thin pulse some body. Both read one
  // string, so they cannot drift apart.
  p.tracks.push_back(track(softLead(), 0.3f, melody(tune, -12)));
  // Thirds on steps 2, 6, 10 and 14, halfway between the beats that kick (0 and 8) and snare (4
  // and 12) mark, which gives the piece its bounce.
  p.tracks.push_back(track(
      stab(), 0.16f, riff(chords, ". . 10 . . . 10 . . . 10 . . . 10 .", ". . 10 . . . 10 . . . 10 . . . . .", 12)));
  p.tracks.push_back(pad(chords, 0.09f));
  p.tracks.push_back(
      track(bassTriangle(), 0.55f, riff(chords, "1 . . 5 8 . 5 . 1 . . 5 8 . 5 .", "1 . . 5 8 . 5 . 1 . 5 . 1 . . .")));
  p.tracks.push_back(
      track(kick(), 0.75f, beat("x . . . . . . . x . . . . . . .", "x . . . . . . . x . . . . . . .", 8)));
  const char* snares = ". . . . x . . . . . . . x . . .";
  const char* fill = ". . . . x . . . . . . . x . x .";
  p.tracks.push_back(track(snare(), 0.28f, beat(snares, fill, 8)));
  p.tracks.push_back(track(snareBody(), 0.22f, beat(snares, fill, 8)));
  p.tracks.push_back(track(hat(), 0.1f, beat("o . x . o . x . o . x . o . x .", "o . x . o . x . o . x . o . . .", 8)));
  return finish(p);
}

std::vector<float> battleCrystal() {
  // E minor that closes on B major, whose D sharp in the tune leads back to the opening chord.
  const Chord chords[] = {{40, true}, {48}, {43}, {38}, {40, true}, {48}, {38}, {47}};
  Pattern p;
  p.bpm = 126;
  p.steps = 8 * kBar;
  p.tracks.push_back(
      track(leadSaw(2300), 0.45f,
            melody("B4 - E5 - F#5 G5 F#5 E5 | G5 - - - E5 - C5 - | D5 - G5 - A5 B5 A5 G5 | F#5 - - - D5 - A4 - |"
                   "B4 - E5 - G5 - B5 - | C6 - B5 G5 E5 - G5 - | F#5 - A5 - D6 - C6 A5 | B5 - - - D#5 - . .")));
  // The figure turns round every six steps, 6 + 6 + 4 = 16, so its accents shift against the beat
  // and line up again at each bar.
  p.tracks.push_back(track(arpTriangle(), 0.24f,
                           riff(chords, "1 5 8 12 8 5 1 5 8 12 8 5 8 5 1 5", "1 5 8 12 8 5 1 5 8 12 8 5 . . . .", 24)));
  p.tracks.push_back(pad(chords, 0.09f));
  p.tracks.push_back(
      track(bassPulse(800), 0.45f, riff(chords, "1 - . 1 . . 8 . 1 - . 1 . . 5 .", "1 - . 1 . . 8 . 1 - . 5 . . . .")));
  p.tracks.push_back(
      track(kick(), 0.8f, beat("x . . . . . . x . . x . . . . .", "x . . . . . . x . . x . . . . .", 8)));
  // One stroke in the middle of the bar, at step 8, instead of the usual two: the piece feels half
  // as fast as its tempo.
  p.tracks.push_back(
      track(snare(), 0.32f, beat(". . . . . . . . x . . . . . . .", ". . . . . . . . x . . . . . . .", 8)));
  p.tracks.push_back(
      track(snareBody(), 0.25f, beat(". . . . . . . . x . . . . . . .", ". . . . . . . . x . . . . . . .", 8)));
  p.tracks.push_back(
      track(hat(), 0.09f, beat("o o x o o o x o o o x o o o x o", "o o x o o o x o o o x o o o . .", 8)));
  return finish(p);
}

std::vector<float> bossIronGate() {
  // C minor twice, A flat and B flat, then the same with G major at the end to lead back. At 160
  // beats a minute the eight bars last exactly 12 s.
  const Chord chords[] = {{36, true}, {36, true}, {44}, {46}, {36, true}, {36, true}, {44}, {43}};
  const char* tune =
      "C5 - - G4 C5 D5 Eb5 - | D5 C5 - G4 - - . . | Ab4 - C5 - Eb5 - F5 Eb5 | D5 - - Bb4 - - F4 - |"
      "C5 - Eb5 - G5 - F5 Eb5 | F5 - Eb5 D5 Eb5 - C5 - | Ab5 - G5 F5 Eb5 - C5 Eb5 | D5 - - - B4 - G4 .";
  Pattern p;
  p.bpm = 160;
  p.steps = 8 * kBar;
  p.tracks.push_back(track(leadSaw(3200), 0.42f, melody(tune)));
  p.tracks.push_back(track(leadPulse(0.5f), 0.22f, melody(tune, -12)));
  p.tracks.push_back(pad(chords, 0.09f));
  // A note on nearly every sixteenth, 94 ms each. Holding them for a share of 0.7, about 66 ms,
  // keeps them separate where the default would blur them.
  p.tracks.push_back(track(bassPulse(900), 0.45f,
                           riff(chords, "1 1 8 1 1 1 8 1 1 1 8 1 5 5 7 8", "1 1 8 1 1 1 8 1 1 1 8 1 5 . . ."), 0.7f));
  p.tracks.push_back(
      track(kick(), 0.85f, beat("x . . . x . . . x . . . x . . .", "x . . . x . . . x . . . x . . .", 8)));
  const char* snares = ". . . . x . . . . . . . x . . .";
  const char* fill = ". . . . x . . . x . x x x x . .";
  p.tracks.push_back(track(snare(), 0.32f, beat(snares, fill, 8)));
  p.tracks.push_back(track(snareBody(), 0.25f, beat(snares, fill, 8)));
  p.tracks.push_back(track(hat(), 0.1f, beat("o . x . o . x . o . x . o . x .", "o . x . o . x . o . x . . . . .", 8)));
  return finish(p);
}

std::vector<float> bossRedMoon() {
  // D minor, B flat, G minor and A major, twice over. Both halves end on the A, so the second one
  // and the loop itself are prepared in the same way.
  const Chord chords[] = {{38, true}, {46}, {43, true}, {45}, {38, true}, {46}, {43, true}, {45}};
  Pattern p;
  p.bpm = 150;
  p.steps = 8 * kBar;
  Tone lead = leadPulse(0.25f);
  // Faster and about twice as deep as the lead's own vibrato of 5.5 and 0.12, for an uneasy voice.
  // It changes this copy only.
  lead.vibratoHz = 7.5f;
  lead.vibratoDepth = 0.25f;
  p.tracks.push_back(
      track(lead, 0.5f,
            melody("D5 - A4 - D5 E5 F5 - | F5 E5 D5 - Bb4 - - . | G4 - Bb4 - D5 - G5 F5 | E5 - - C#5 - - A4 - |"
                   "D5 - F5 - A5 - G5 F5 | Bb5 - A5 G5 F5 - D5 - | G5 - F5 E5 D5 - Bb4 - | C#5 - E5 - A5 - . .")));
  p.tracks.push_back(
      track(arpPulse(), 0.17f, riff(chords, "8 5 3 1 8 5 3 1 8 5 3 1 8 5 3 1", "8 5 3 1 8 5 3 1 8 5 3 1 . . . .", 24)));
  p.tracks.push_back(pad(chords, 0.09f));
  p.tracks.push_back(
      track(bassSaw(650), 0.5f, riff(chords, "1 . 1 8 1 . 1 8 1 . 1 8 5 . 7 .", "1 . 1 8 1 . 1 8 5 . 5 . 3 . . .")));
  // Strokes on steps 0, 3, 6, 8, 11 and 14: each half bar is divided 3 + 3 + 2, which pushes
  // against the even snare.
  p.tracks.push_back(
      track(kick(), 0.85f, beat("x . . x . . x . x . . x . . x .", "x . . x . . x . x . . x . . . .", 8)));
  const char* snares = ". . . . x . . . . . . . x . . .";
  // The same figure stands for the last bar as well, so there is no fill here.
  p.tracks.push_back(track(snare(), 0.3f, beat(snares, snares, 8)));
  p.tracks.push_back(track(snareBody(), 0.22f, beat(snares, snares, 8)));
  p.tracks.push_back(
      track(hat(), 0.08f, beat("x o x o x o x o x o x o x o x o", "x o x o x o x o x o x o x o . .", 8)));
  return finish(p);
}

std::vector<float> menuTheme() {
  // F, D minor, B flat and C, which leads back to F. Four bars at 84 beats a minute last 11.4 s,
  // and the step and bar counts below are 4 to match.
  const Chord chords[] = {{41}, {38, true}, {46}, {48}};
  Pattern p;
  p.bpm = 84;
  p.steps = 4 * kBar;
  p.tracks.push_back(track(
      softLead(), 0.55f, melody("C5 - - A4 C5 - F5 - | E5 - D5 - A4 - - - | D5 - - C5 Bb4 - D5 - | C5 - - - - - . .")));
  p.tracks.push_back(
      track(arpSine(), 0.2f,
            riff(chords, "1 5 8 10 12 10 8 5 1 5 8 10 12 10 8 5", "1 5 8 10 12 10 8 5 1 5 8 10 . . . .", 24)));
  p.tracks.push_back(pad(chords, 0.09f));
  p.tracks.push_back(
      track(bassTriangle(), 0.35f, riff(chords, "1 - - - - - - - 5 - - - - - - -", "1 - - - - - - - 5 - - - - - . .")));
  // A quiet shaker on each beat is the only percussion, so the menu stays calm.
  p.tracks.push_back(
      track(shaker(), 0.07f, beat("o . . . o . . . o . . . o . . .", "o . . . o . . . o . . . o . . .", 4)));
  return finish(p);
}

// ---------------------------------------------------------------------------------------------
// Catalogue
// ---------------------------------------------------------------------------------------------

struct Recipe {
  std::string_view name;
  bool music;
  // A plain function without arguments, so a recipe has nowhere to keep state of its own and any
  // thread can call it.
  std::vector<float> (*make)();
};

// The order counts: the work is handed out from the end, so the music has to stay last for the
// long jobs to start first. The finished sounds keep this order.
constexpr Recipe kRecipes[] = {
    {clips::Click, false, click},
    {clips::Gain, false, gain},
    {clips::LevelUp, false, levelUp},
    {clips::Error, false, error},
    {clips::SkillCast, false, skillCast},
    {clips::ChestOpen, false, chestOpen},
    {clips::Coin, false, coin},
    {clips::Hit, false, hit},
    {clips::HitMagic, false, hitMagic},
    {clips::HitCritical, false, hitCritical},
    {clips::MonsterDeath, false, monsterDeath},
    {clips::HeroDeath, false, heroDeath},
    {clips::Revive, false, revive},
    {clips::Heal, false, heal},
    {clips::Potion, false, potion},
    {clips::Rebirth, false, rebirth},
    {clips::MineTap, false, mineTap},
    {clips::Fanfare, false, fanfare},
    {clips::StageClear, false, stageClear},
    {clips::Defeat, false, defeat},
    {clips::SkillHero[0], false, skillBlade},
    {clips::SkillHero[1], false, skillBow},
    {clips::SkillHero[2], false, skillArcane},
    {clips::SkillHero[3], false, skillHoly},
    {clips::SkillHero[4], false, skillShield},
    {clips::BattleMusic[0], true, battleOnward},
    {clips::BattleMusic[1], true, battleMeadow},
    {clips::BattleMusic[2], true, battleCrystal},
    {clips::BossMusic[0], true, bossIronGate},
    {clips::BossMusic[1], true, bossRedMoon},
    {clips::MenuMusic, true, menuTheme},
};

// The position is the number given to EffectSoundClip(), so an entry put in between would move all
// later ones: LevelUp has to stay at 4, MineTap at 6 and Fanfare at 10.
constexpr std::string_view kAudioSound[] = {clips::Click,   clips::Gain, clips::Error, "", clips::LevelUp, "",
                                            clips::MineTap, "",          "",           "", clips::Fanfare};
constexpr std::string_view kAudioSoundClick[] = {clips::Click};
constexpr std::string_view kAudioSoundSuccess[] = {clips::Fanfare};
constexpr std::string_view kAudioSoundError[] = {clips::Error};
constexpr std::string_view kBattleSfx[] = {clips::SkillCast,    clips::Hit,       clips::HitMagic,   clips::HitCritical,
                                           clips::MonsterDeath, clips::ChestOpen, clips::HeroDeath,  clips::Revive,
                                           clips::Heal,         clips::Potion,    clips::StageClear, clips::Defeat,
                                           clips::Rebirth};
constexpr std::string_view kPickupSfx[] = {clips::Coin};
constexpr std::string_view kMenuSfx[] = {clips::Heal, clips::Revive};
constexpr std::string_view kMenuSkillSfx[] = {clips::SkillHero[0], clips::SkillHero[1], clips::SkillHero[2],
                                              clips::SkillHero[3], clips::SkillHero[4]};
// Track 9 leads back to track 0 (wave 101 plays track 0 again), so the last slot takes the loop
// that neither of its neighbours plays.
constexpr std::string_view kGameBgm[] = {
    clips::BattleMusic[0], clips::BattleMusic[1], clips::BattleMusic[2], clips::BattleMusic[0], clips::BattleMusic[1],
    clips::BattleMusic[2], clips::BattleMusic[0], clips::BattleMusic[1], clips::BattleMusic[2], clips::BattleMusic[1]};
// Even tracks take the first loop and odd ones the second. With ten entries the step from track 9
// back to 0 changes the loop as well.
constexpr std::string_view kGameBgmBoss[] = {
    clips::BossMusic[0], clips::BossMusic[1], clips::BossMusic[0], clips::BossMusic[1], clips::BossMusic[0],
    clips::BossMusic[1], clips::BossMusic[0], clips::BossMusic[1], clips::BossMusic[0], clips::BossMusic[1]};
constexpr std::string_view kMenuBgm[] = {clips::MenuMusic};

// Views of the arrays above, which live as long as the program, so the span from GameSoundLists()
// stays valid.
constexpr SoundList kLists[] = {
    {"AudioSound_", kAudioSound},
    {"AudioSound_Click", kAudioSoundClick},
    {"AudioSound_Success", kAudioSoundSuccess},
    {"AudioSound_Error", kAudioSoundError},
    {"Manager_Effect.SFX_EF", kBattleSfx},
    {"Manager_Effect2.SFX_EF", kPickupSfx},
    {"UIEF_W_Script.SFX_EF", kMenuSfx},
    {"UIEF_W_Script.SFX_SKILL", kMenuSkillSfx},
    {"GAME_BGM", kGameBgm},
    {"GAME_BGM_BOSS", kGameBgmBoss},
    {"BGM_MANAGER.thisaudio", kMenuBgm},
};

// The size comes from the array itself, so a longer table needs no change here. The sign is tested
// before the cast, as -1 would become a huge index; a number outside the table gives an empty
// name.
template <std::size_t N>
std::string_view pick(const std::string_view (&list)[N], int n) {
  return n >= 0 && static_cast<std::size_t>(n) < N ? list[n] : std::string_view{};
}

}  // namespace

std::string_view EffectSoundClip(int n) { return pick(kAudioSound, n); }
std::string_view ClickSoundClip(int n) { return pick(kAudioSoundClick, n); }
std::string_view SuccessSoundClip(int n) { return pick(kAudioSoundSuccess, n); }
std::string_view ErrorSoundClip(int n) { return pick(kAudioSoundError, n); }
std::string_view BattleEffectClip(int n) { return pick(kBattleSfx, n); }
std::string_view PickupEffectClip(int n) { return pick(kPickupSfx, n); }
std::string_view MenuEffectClip(int n) { return pick(kMenuSfx, n); }
std::string_view MenuSkillClip(int n) { return pick(kMenuSkillSfx, n); }
std::string_view BattleMusicClip(int track, bool boss) {
  return boss ? pick(kGameBgmBoss, track) : pick(kGameBgm, track);
}

std::span<const SoundList> GameSoundLists() { return kLists; }

std::vector<GameSound> SynthesizeGameSounds(unsigned threads) {
  constexpr std::size_t count = std::size(kRecipes);
  // Full size before any thread starts: nothing is appended later, so the slots cannot move while
  // they are being filled.
  std::vector<GameSound> sounds(count);
  // Every recipe is a pure function of nothing, so a few threads share them out and each fills its
  // own slot: the result does not depend on who made what, and start-up waits for the longest loop
  // rather than for all of them.
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    // The loops sit at the end of the list and take longest: they go first.
    for (std::size_t k; (k = next.fetch_add(1)) < count;) {
      // The counter hands each number to one thread, and the first number past the end stops it.
      // With 31 recipes k = 0 takes slot 30, the menu music, and k = 30 takes slot 0, the click.
      const Recipe& r = kRecipes[count - 1 - k];
      sounds[count - 1 - k] = {std::string(r.name), r.music, toPcm16(r.make())};
    }
  };
  // The library may answer 0 when it does not know the number of cores; that counts as one. More
  // than eight are used only when the caller asks for them.
  if (threads == 0) threads = std::min(std::max(std::thread::hardware_concurrency(), 1u), 8u);
  // The calling thread works too, so eight threads mean seven helpers. No more are started than
  // there are recipes, and the number is at least 1 here, so the subtraction cannot wrap.
  const unsigned helpers = std::min<unsigned>(threads, count) - 1;
  std::vector<std::thread> pool;
  pool.reserve(helpers);
  for (unsigned t = 0; t < helpers; ++t) pool.emplace_back(work);
  work();
  // The helpers refer to the counter and the slots in this function, so all of them must have
  // ended before it returns.
  for (std::thread& t : pool) t.join();
  return sounds;
}

void RegisterGameSounds(ff::AudioPlayer& audio) {
  // Runs after the helpers are done, so the player is called from one thread only. The rate has to
  // be the one the clips were made at, or they would play at the wrong pitch and speed.
  for (GameSound& s : SynthesizeGameSounds()) audio.addClip(s.name, std::move(s.samples), kSoundRate);
}
