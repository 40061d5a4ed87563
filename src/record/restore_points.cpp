#include "record/restore_points.hpp"

#include <algorithm>
#include <charconv>

namespace record {

namespace {

using Write = ff::PrefStore::Write;

std::string prefix(const SlotKeys& slot) { return slot.logical + ".restore."; }

// The number of a point's value key ("<prefix><digits>"), or 0 for any other key.
std::int64_t numberOf(const std::string& key, const std::string& pre) {
  if (key.size() <= pre.size() || key.compare(0, pre.size(), pre) != 0) return 0;
  std::int64_t n = 0;
  const char* first = key.data() + pre.size();
  const char* last = key.data() + key.size();
  const auto [end, ec] = std::from_chars(first, last, n);
  return ec == std::errc() && end == last && n > 0 ? n : 0;
}

}  // namespace

std::vector<RestorePoint> restorePoints(const ff::PrefStore& store, const SlotKeys& slot) {
  const std::string pre = prefix(slot);
  std::vector<RestorePoint> out;
  for (const auto& e : store.entries()) {
    const std::int64_t n = numberOf(e.key, pre);
    if (n == 0 || e.kind != ff::PrefStore::Kind::Text) continue;
    RestorePoint p;
    p.number = n;
    p.copy = readCopy(store, e.key, e.key + ".sha256");
    if (auto t = store.entry(e.key + ".time"); t && t->kind == ff::PrefStore::Kind::Int) p.time = t->i;
    out.push_back(std::move(p));
  }
  std::sort(out.begin(), out.end(), [](const RestorePoint& a, const RestorePoint& b) { return a.number > b.number; });
  return out;
}

std::vector<Write> restorePointWrites(const ff::PrefStore& store, const SlotKeys& slot, const StoredCopy& stored, std::int64_t time) {
  const std::vector<RestorePoint> points = restorePoints(store, slot);
  const std::int64_t n = points.empty() ? 1 : points.front().number + 1;
  const std::string key = prefix(slot) + std::to_string(n);
  std::vector<Write> writes{Write::text(key, stored.value), Write::integer(key + ".time", time)};
  // A record written before checksums has none, and its point keeps none.
  writes.push_back(stored.checksum ? Write::text(key + ".sha256", *stored.checksum) : Write::remove(key + ".sha256"));
  for (std::size_t i = kRestorePoints - 1; i < points.size(); ++i) {
    const std::string old = prefix(slot) + std::to_string(points[i].number);
    writes.push_back(Write::remove(old));
    writes.push_back(Write::remove(old + ".sha256"));
    writes.push_back(Write::remove(old + ".time"));
  }
  return writes;
}

void commitWithRestorePoint(ff::PrefStore& store, const SlotKeys& slot, const std::string& newStored, std::int64_t time) {
  const StoredCopy old = readCopy(store, slot.value, slot.checksum);
  if (!old.present) {
    commitStored(store, slot, newStored);
    return;
  }
  commitStored(store, slot, newStored, restorePointWrites(store, slot, old, time));
}

}  // namespace record
