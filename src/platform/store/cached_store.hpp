#pragma once
// A preference store that answers reads from memory and hands every write to persist().
//
// A write that persist() fails is kept in memory and tried again, with every other unsaved
// value, at the next write; the listener hears once that saving fails and once that it works
// again. A strict store (the tool's) throws instead and leaves memory as it was.
#include <map>
#include <string>

#include "platform/services.hpp"

namespace ff {

class CachedStore : public PrefStore {
 public:
  int getInt(std::string_view key, int defaultValue = 0) const override;
  float getFloat(std::string_view key, float defaultValue = 0) const override;
  std::string getString(std::string_view key, std::string_view defaultValue = {}) const override;
  void setInt(std::string_view key, int value) override;
  void setFloat(std::string_view key, float value) override;
  void setString(std::string_view key, std::string_view value) override;
  bool hasKey(std::string_view key) const override;
  void deleteKey(std::string_view key) override;
  void deleteAll() override;
  void apply(std::span<const Write> writes) override;
  std::optional<Entry> entry(std::string_view key) const override;
  std::vector<Entry> entries() const override;

  bool durable() const override { return unsaved_.empty() && !clearUnsaved_; }
  // Why the last write failed; empty while writes reach the disk.
  const std::string& writeFailure() const { return failure_; }
  void setListener(Listener listener) override;
  std::string damage() const override { return {}; }
  // Kept in memory: the copies are there for tests to look into.
  std::optional<std::string> keepDamagedCopy() override;
  const std::vector<std::vector<Entry>>& keptCopies() const { return kept_; }
  std::vector<EarlierState> earlierStates() const override { return {}; }

 protected:
  explicit CachedStore(bool strict = false) : strict_(strict) {}
  // Makes the writes durable, all or none (after removing every key first when clearFirst);
  // throws on failure.
  virtual void persist(std::span<const Write> writes, bool clearFirst) = 0;
  void load(std::vector<Entry> entries);
  // A message for the player: to the listener, or kept until one is set.
  void notify(std::string line);
  // Saving fails from the start (the store could not be opened for writing).
  void startUnsaved(std::string reason);
  // Tries again to write what is unsaved.
  void flush();

 private:
  void remember(std::span<const Write> writes);
  void failed(const std::exception& e);
  bool strict_;
  std::map<std::string, Entry, std::less<>> values_;
  std::map<std::string, bool, std::less<>> unsaved_;  // keys not yet on disk; true: deleted
  bool clearUnsaved_ = false;                         // a deleteAll not yet on disk
  std::string failure_;
  Listener listener_;
  std::vector<std::string> waiting_;
  std::vector<std::vector<Entry>> kept_;
};

// For tests and simulations: nothing reaches the disk.
class MemoryStore final : public CachedStore {
 protected:
  void persist(std::span<const Write>, bool) override {}
};

}  // namespace ff
