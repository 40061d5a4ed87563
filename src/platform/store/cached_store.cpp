#include "platform/store/cached_store.hpp"

namespace ff {

int CachedStore::getInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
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
  persist({}, true);
  values_.clear();
}

void CachedStore::apply(std::span<const Write> writes) {
  persist(writes, false);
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

void CachedStore::load(std::vector<Entry> entries) {
  values_.clear();
  for (auto& e : entries) {
    std::string k = e.key;
    values_.emplace(std::move(k), std::move(e));
  }
}

}  // namespace ff
