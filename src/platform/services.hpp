#pragma once
// The narrow interfaces the game calls besides the scene engine: preference store, audio, device facts.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ff {

// Key-value settings. Keys are byte strings of any content (NUL and U+FFFD included).
// Reading a key with the wrong kind, or an absent key, gives the default: 0, 0.0 or "".
class PrefStore {
 public:
  enum class Kind { Int, Float, Text };
  struct Entry {
    std::string key;
    Kind kind = Kind::Int;
    std::int64_t i = 0;
    double f = 0;
    std::string s;
  };
  // One write of a batch: a value to set, or (erase) a key to delete.
  struct Write {
    std::string key;
    Kind kind = Kind::Text;
    std::int64_t i = 0;
    double f = 0;
    std::string s;
    bool erase = false;
    static Write text(std::string k, std::string v) { return {std::move(k), Kind::Text, 0, 0, std::move(v), false}; }
    static Write integer(std::string k, std::int64_t v) { return {std::move(k), Kind::Int, v, 0, {}, false}; }
    static Write number(std::string k, double v) { return {std::move(k), Kind::Float, 0, v, {}, false}; }
    static Write remove(std::string k) { return {std::move(k), Kind::Int, 0, 0, {}, true}; }
  };

  // An earlier state of the store that its files still hold (the transactions of its log, the
  // database file before them).
  struct EarlierState {
    std::string label;
    std::vector<Entry> entries;
  };
  using Listener = std::function<void(const std::string&)>;

  virtual ~PrefStore() = default;
  virtual int getInt(std::string_view key, int defaultValue = 0) const = 0;
  virtual float getFloat(std::string_view key, float defaultValue = 0) const = 0;
  virtual std::string getString(std::string_view key, std::string_view defaultValue = {}) const = 0;
  virtual void setInt(std::string_view key, int value) = 0;
  virtual void setFloat(std::string_view key, float value) = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;
  virtual bool hasKey(std::string_view key) const = 0;
  virtual void deleteKey(std::string_view key) = 0;
  virtual void deleteAll() = 0;
  // A batch lands whole or not at all; every write is durable when the call returns, unless
  // writing fails (see durable()).
  virtual void apply(std::span<const Write> writes) = 0;
  virtual std::optional<Entry> entry(std::string_view key) const = 0;
  virtual std::vector<Entry> entries() const = 0;

  // A write that fails (a full disk, a file that cannot be written) does not throw: the value is
  // kept in memory, the listener hears once that saving fails, and each later write tries again
  // with every value still unsaved. durable() says whether the disk has all that memory has.
  virtual bool durable() const = 0;
  // Where the store's messages for the player go: damage found and mended when it opened, a
  // rollback, saving that fails and works again. Messages from before a listener waits for it.
  virtual void setListener(Listener listener) = 0;
  // Why the store was found damaged when it opened; empty when it was sound.
  virtual std::string damage() const = 0;
  // Keeps a copy of the store as it is now, for a record that fails to read: returns where it
  // is (for the player to hear), or nothing when it could not be kept.
  virtual std::optional<std::string> keepDamagedCopy() = 0;
  // The earlier states the store's files hold, newest first (none for a store in memory); the
  // last of them is the copy kept outside the store (see keepOutside), labelled kOutsideLabel.
  virtual std::vector<EarlierState> earlierStates() const = 0;
  // Keeps these rows in a small file of their own beside the store, in place of the last such
  // copy, so a store lost or damaged whole still gives them back among its earlier states.
  // False when they could not be kept, or the store keeps no such copy (one in memory).
  virtual bool keepOutside(std::span<const Entry> rows) {
    (void)rows;
    return false;
  }
  // The same, off the caller's thread where the store can: the copy is written whole after the
  // caller's last commit and before its next one, and a reader of the copy in this process waits
  // for it. False when the store keeps no such copy.
  virtual bool keepOutsideLater(std::vector<Entry> rows) { return keepOutside(rows); }
  static constexpr const char* kOutsideLabel = "the copy kept beside the save file";
};

// Audio playback: one-shot effects and one looping music track that can be muted, each with the
// player's volume.
class AudioPlayer {
 public:
  virtual ~AudioPlayer() = default;
  // Registers 16-bit mono samples under a name (sounds synthesised at start-up).
  virtual void addClip(std::string_view name, std::vector<std::int16_t> samples, int rate) = 0;
  virtual bool hasClip(std::string_view name) const = 0;
  virtual void playEffect(std::string_view name, float volume = 1.0f) = 0;
  virtual void playMusic(std::string_view name) = 0;
  virtual void stopMusic() = 0;
  virtual void setMusicMuted(bool muted) = 0;
  virtual bool musicMuted() const = 0;
  virtual std::string currentMusic() const = 0;
  // 0 (silent) .. 1 (as made); applied at once to what plays and to what plays later.
  virtual void setMusicVolume(float volume) = 0;
  virtual void setEffectVolume(float volume) = 0;
  virtual float musicVolume() const = 0;
  virtual float effectVolume() const = 0;
};

// What the game may know of the device. Every field can be overridden from the command line.
struct DeviceInfo {
  std::string uniqueId;  // generated once, kept in the profile
  std::string language = "English";
  std::string model;
  std::string os;
  int screenWidth = 720;
  int screenHeight = 1280;
  std::string countryCode;  // mobile network country; empty without one
  std::string groupSeparator = ",";
  std::string profileDir;  // the profile folder; empty when the game keeps none (a test)
};

}  // namespace ff
