#pragma once
// A preference store that answers reads from memory and hands every write to persist().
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

 protected:
  // Makes the writes durable, all or none; throws on failure (the cache is then left alone).
  virtual void persist(std::span<const Write> writes, bool clearFirst) = 0;
  void load(std::vector<Entry> entries);

 private:
  std::map<std::string, Entry, std::less<>> values_;
};

// For tests and simulations: nothing reaches the disk.
class MemoryStore final : public CachedStore {
 protected:
  void persist(std::span<const Write>, bool) override {}
};

}  // namespace ff
