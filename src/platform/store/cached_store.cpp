/*
 * Answers lookups from a sorted map and turns each set or delete into a Write that goes through
 * apply(). A normal store changes memory first and, when persist() throws, records the keys in
 * unsaved_, from which flush() later rebuilds one batch out of the current values. A strict store
 * persists first and lets the exception through. failure_ holds the last reason and decides when
 * the player is told.
 */
#include "platform/store/cached_store.hpp"

#include <exception>

namespace ff {

int CachedStore::getInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  // A key stored under another kind counts as missing: after setFloat("a", 1), getInt("a", 5)
  // returns 5.
  return it != values_.end() && it->second.kind == Kind::Int ? static_cast<int>(it->second.i) : defaultValue;
}

float CachedStore::getFloat(std::string_view key, float defaultValue) const {
  auto it = values_.find(key);
  return it != values_.end() && it->second.kind == Kind::Float ? static_cast<float>(it->second.f) : defaultValue;
}

std::string CachedStore::getString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  return it != values_.end() && it->second.kind == Kind::Text ? it->second.s : std::string(defaultValue);
}

void CachedStore::setInt(std::string_view key, int value) {
  const Write w = Write::integer(std::string(key), value);
  apply({&w, 1});
}

void CachedStore::setFloat(std::string_view key, float value) {
  const Write w = Write::number(std::string(key), static_cast<double>(value));
  apply({&w, 1});
}

void CachedStore::setString(std::string_view key, std::string_view value) {
  const Write w = Write::text(std::string(key), std::string(value));
  apply({&w, 1});
}

bool CachedStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void CachedStore::deleteKey(std::string_view key) {
  const Write w = Write::remove(std::string(key));
  apply({&w, 1});
}

void CachedStore::deleteAll() {
  if (strict_) {
    persist({}, true);
    values_.clear();
    return;
  }
  // The pending clear covers older unsaved keys, so they are dropped. Setting clearUnsaved_ also
  // makes durable() false, without which flush() could return early.
  values_.clear();
  unsaved_.clear();
  clearUnsaved_ = true;
  flush();
}

void CachedStore::apply(std::span<const Write> writes) {
  if (strict_) {
    persist(writes, false);
    remember(writes);
    return;
  }
  // Memory comes first because a persist() that mends the file writes entries() rather than this
  // batch.
  remember(writes);
  if (durable() && failure_.empty()) {
    try {
      persist(writes, false);
      return;
    } catch (const std::exception& e) {
      for (const Write& w : writes) unsaved_.insert_or_assign(w.key, w.erase);
      failed(e);
      return;
    }
  }
  // With a backlog, or after startUnsaved(), new keys join it: if "a" failed earlier, setting "b"
  // sends both.
  for (const Write& w : writes) unsaved_.insert_or_assign(w.key, w.erase);
  flush();
}

void CachedStore::flush() {
  if (durable() && failure_.empty()) return;
  std::vector<Write> batch;
  batch.reserve(unsaved_.size());
  for (const auto& [key, erased] : unsaved_) {
    // Only keys are queued, so a key set to 1 and then 2 while saving fails is written once, as 2.
    auto it = values_.find(key);
    if (erased || it == values_.end()) {
      batch.push_back(Write::remove(key));
      continue;
    }
    const Entry& e = it->second;
    batch.push_back({e.key, e.kind, e.i, e.f, e.s, false});
  }
  try {
    persist(batch, clearUnsaved_);
  } catch (const std::exception& e) {
    failed(e);
    return;
  }
  // Reached only when persist() did not throw, so a failed batch stays queued in full.
  unsaved_.clear();
  clearUnsaved_ = false;
  if (!failure_.empty()) {
    failure_.clear();
    notify("Saving works again.");
  }
}

void CachedStore::failed(const std::exception& e) {
  // Read before failure_ is overwritten, so repeated failures update the reason but notify once.
  const bool first = failure_.empty();
  failure_ = e.what();
  if (first) notify("The game cannot be saved (" + failure_ + "); it plays on and saves again as soon as it can.");
}

void CachedStore::startUnsaved(std::string reason) {
  // A reason with nothing unsaved still steers the next apply() into flush(), which announces the
  // recovery.
  failure_ = std::move(reason);
  notify("The save file cannot be written (" + failure_ + "); the game plays on without saving until it can.");
}

void CachedStore::remember(std::span<const Write> writes) {
  for (const Write& w : writes) {
    if (w.erase) {
      if (auto it = values_.find(w.key); it != values_.end()) values_.erase(it);
      continue;
    }
    Entry& e = values_[w.key];
    e = Entry{w.key, w.kind, w.i, w.f, w.s};
  }
}

std::optional<PrefStore::Entry> CachedStore::entry(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::vector<PrefStore::Entry> CachedStore::entries() const {
  std::vector<Entry> out;
  out.reserve(values_.size());
  for (const auto& [_, e] : values_) out.push_back(e);
  return out;
}

void CachedStore::setListener(Listener listener) {
  listener_ = std::move(listener);
  if (!listener_) return;
  std::vector<std::string> lines;
  // Emptied before the calls, so a listener that calls back cannot change the list being walked.
  lines.swap(waiting_);
  for (const std::string& line : lines) listener_(line);
}

void CachedStore::notify(std::string line) {
  if (listener_)
    listener_(line);
  else
    waiting_.push_back(std::move(line));
}

std::optional<std::string> CachedStore::keepDamagedCopy() {
  kept_.push_back(entries());
  return "copy " + std::to_string(kept_.size()) + " in memory";
}

void CachedStore::load(std::vector<Entry> entries) {
  values_.clear();
  for (auto& e : entries) {
    // The key is copied because the entry, moved next, must keep its own. Of duplicate keys the
    // first stays.
    std::string k = e.key;
    values_.emplace(std::move(k), std::move(e));
  }
}

}  // namespace ff
