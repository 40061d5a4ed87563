#pragma once
// Restore points of the player record: the record as it was before a step that throws a run
// away (a rebirth), kept under keys of their own so a player can go back to it.
//
// Each point is stored beside the record's slot, in the same transaction as the save that
// replaces the record:
//   <logical key>.restore.<n>          the stored value as it was (Base64 of the cipher text)
//   <logical key>.restore.<n>.sha256   its checksum, as the record's own
//   <logical key>.restore.<n>.time     when it was kept, seconds since 1970 (for a person to read)
// n counts up from 1 and is never reused; the newest kRestorePoints are kept and the older ones
// are deleted in the transaction that adds a new one.
//
// Daily points are kept the same way under <logical key>.daily.<n> (with .sha256, .time and
// .day, the local date as yyyymmdd): the first save of each day keeps the record it replaces,
// so the player can go back to how a day began; the newest kDailyPoints are kept.
// <logical key>.daily.day is the day whose first save has been made.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/services.hpp"
#include "record/pref_vault.hpp"

namespace record {

inline constexpr int kRestorePoints = 5;
inline constexpr int kDailyPoints = 7;

struct RestorePoint {
  std::int64_t number = 0;
  std::int64_t time = 0;
  std::int64_t day = 0;  // daily points only
  StoredCopy copy;
};

// The restore points in the store, newest first.
std::vector<RestorePoint> restorePoints(const ff::PrefStore& store, const SlotKeys& slot);

// The writes that keep `stored` (with its checksum) as a new restore point at `time`, and delete
// the points beyond the newest kRestorePoints.
std::vector<ff::PrefStore::Write> restorePointWrites(const ff::PrefStore& store, const SlotKeys& slot,
                                                     const StoredCopy& stored, std::int64_t time);

// Stores `newStored` as the record (as commitStored does) and, in the same transaction, keeps the
// record it replaces as a restore point (none when no record is stored yet).
void commitWithRestorePoint(ff::PrefStore& store, const SlotKeys& slot, const std::string& newStored,
                            std::int64_t time);

// The daily points in the store, newest first.
std::vector<RestorePoint> dailyPoints(const ff::PrefStore& store, const SlotKeys& slot);

// The local date of a time (seconds since 1970) as yyyymmdd.
std::int64_t localDay(std::int64_t time);

// The writes that a save at `time` adds to its transaction for the daily points: none when the
// day's first save is made; else the marking of this day, and the stored record (when there is
// one) kept as a daily point, the points beyond the newest kDailyPoints deleted.
std::vector<ff::PrefStore::Write> dailyPointWrites(const ff::PrefStore& store, const SlotKeys& slot, std::int64_t time);

}  // namespace record
