/*
 * Plans numbered copies of a stored record as lists of store writes, in two families that differ
 * in key prefix and in how many are kept. Existing points are found by scanning the store's keys
 * and sorted newest first; pointWrites relies on that order for the next number and for choosing
 * what to delete. Only commitWithRestorePoint commits anything; the other functions just read the
 * store or return writes for a caller to commit.
 */
#include "record/restore_points.hpp"

#include <algorithm>
#include <charconv>
#include <ctime>

namespace record {

namespace {

using Write = ff::PrefStore::Write;

std::string prefix(const SlotKeys& slot) { return slot.logical + ".restore."; }
std::string dailyPrefix(const SlotKeys& slot) { return slot.logical + ".daily."; }

// The number of a point's value key ("<prefix><digits>"), or 0 for any other key.
std::int64_t numberOf(const std::string& key, const std::string& pre) {
  // Digits must fill the rest of the key: for "<prefix>3.sha256" parsing stops at the dot, end
  // differs from last, and the result is 0. That keeps a point's side keys, and the daily marker,
  // from being taken for points.
  if (key.size() <= pre.size() || key.compare(0, pre.size(), pre) != 0) return 0;
  std::int64_t n = 0;
  const char* first = key.data() + pre.size();
  const char* last = key.data() + key.size();
  const auto [end, ec] = std::from_chars(first, last, n);
  return ec == std::errc() && end == last && n > 0 ? n : 0;
}

std::vector<RestorePoint> pointsUnder(const ff::PrefStore& store, const std::string& pre) {
  std::vector<RestorePoint> out;
  for (const auto& e : store.entries()) {
    const std::int64_t n = numberOf(e.key, pre);
    if (n == 0 || e.kind != ff::PrefStore::Kind::Text) continue;
    RestorePoint p;
    p.number = n;
    p.copy = readCopy(store, e.key, e.key + ".sha256");
    // The time and day are optional: one that is missing or not an integer leaves the field 0 and
    // the point is still listed.
    if (auto t = store.entry(e.key + ".time"); t && t->kind == ff::PrefStore::Kind::Int) p.time = t->i;
    if (auto d = store.entry(e.key + ".day"); d && d->kind == ff::PrefStore::Kind::Int) p.day = d->i;
    out.push_back(std::move(p));
  }
  // Sorted by number, not by time, so a changed clock cannot alter which point counts as newest.
  std::sort(out.begin(), out.end(), [](const RestorePoint& a, const RestorePoint& b) { return a.number > b.number; });
  return out;
}

// A new point after `points` (newest first) under `pre`, and the deletion of those beyond `keep`.
std::vector<Write> pointWrites(const std::vector<RestorePoint>& points, const std::string& pre, std::size_t keep,
                               const StoredCopy& stored, std::int64_t time) {
  // One above the highest number present, so gaps lower down are not filled.
  const std::int64_t n = points.empty() ? 1 : points.front().number + 1;
  const std::string key = pre + std::to_string(n);
  std::vector<Write> writes{Write::text(key, stored.value), Write::integer(key + ".time", time)};
  // A record written before checksums has none, and its point keeps none.
  writes.push_back(stored.checksum ? Write::text(key + ".sha256", *stored.checksum) : Write::remove(key + ".sha256"));
  // The new point takes one of the keep places, so keep - 1 old ones stay: with keep 5 and points
  // 9, 8, 7, 6, 5, point 10 is added and 5 deleted. keep must be at least 1, as the subtraction is
  // unsigned.
  for (std::size_t i = keep - 1; i < points.size(); ++i) {
    const std::string old = pre + std::to_string(points[i].number);
    for (const char* part : {"", ".sha256", ".time", ".day"}) writes.push_back(Write::remove(old + part));
  }
  return writes;
}

}  // namespace

std::vector<RestorePoint> restorePoints(const ff::PrefStore& store, const SlotKeys& slot) {
  return pointsUnder(store, prefix(slot));
}

std::vector<RestorePoint> dailyPoints(const ff::PrefStore& store, const SlotKeys& slot) {
  return pointsUnder(store, dailyPrefix(slot));
}

std::vector<Write> restorePointWrites(const ff::PrefStore& store, const SlotKeys& slot, const StoredCopy& stored,
                                      std::int64_t time) {
  return pointWrites(restorePoints(store, slot), prefix(slot), kRestorePoints, stored, time);
}

std::int64_t localDay(std::int64_t time) {
  const std::time_t t = static_cast<std::time_t>(time);
  std::tm local{};
  localtime_r(&t, &local);
  // tm_year counts from 1900 and tm_mon from 0: year 100, month 0, day 9 gives 20000109.
  return (local.tm_year + 1900) * 10000LL + (local.tm_mon + 1) * 100LL + local.tm_mday;
}

std::vector<Write> dailyPointWrites(const ff::PrefStore& store, const SlotKeys& slot, std::int64_t time) {
  const std::int64_t day = localDay(time);
  const std::string marker = dailyPrefix(slot) + "day";
  // Tests for equality, not order, so a clock set back to an earlier day also counts as a new day.
  if (auto m = store.entry(marker); m && m->kind == ff::PrefStore::Kind::Int && m->i == day) return {};
  std::vector<Write> writes;
  const StoredCopy old = readCopy(store, slot.value, slot.checksum);
  if (old.present) {
    // The .day key below repeats the numbering in pointWrites from this same list; the two must
    // stay alike, or the day would land under another point's number.
    const std::vector<RestorePoint> points = dailyPoints(store, slot);
    writes = pointWrites(points, dailyPrefix(slot), kDailyPoints, old, time);
    writes.push_back(Write::integer(
        dailyPrefix(slot) + std::to_string(points.empty() ? 1 : points.front().number + 1) + ".day", day));
  }
  // Written even when there was no record to keep, so later saves that day add no daily point
  // either.
  writes.push_back(Write::integer(marker, day));
  return writes;
}

void commitWithRestorePoint(ff::PrefStore& store, const SlotKeys& slot, const std::string& newStored,
                            std::int64_t time) {
  // Read before the commit, which puts the new value in its place.
  const StoredCopy old = readCopy(store, slot.value, slot.checksum);
  if (!old.present) {
    commitStored(store, slot, newStored);
    return;
  }
  commitStored(store, slot, newStored, restorePointWrites(store, slot, old, time));
}

}  // namespace record
