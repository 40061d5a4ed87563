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
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/services.hpp"
#include "record/pref_vault.hpp"

namespace record {

inline constexpr int kRestorePoints = 5;

struct RestorePoint {
  std::int64_t number = 0;
  std::int64_t time = 0;
  StoredCopy copy;
};

// The restore points in the store, newest first.
std::vector<RestorePoint> restorePoints(const ff::PrefStore& store, const SlotKeys& slot);

// The writes that keep `stored` (with its checksum) as a new restore point at `time`, and delete
// the points beyond the newest kRestorePoints.
std::vector<ff::PrefStore::Write> restorePointWrites(const ff::PrefStore& store, const SlotKeys& slot, const StoredCopy& stored,
                                                     std::int64_t time);

// Stores `newStored` as the record (as commitStored does) and, in the same transaction, keeps the
// record it replaces as a restore point (none when no record is stored yet).
void commitWithRestorePoint(ff::PrefStore& store, const SlotKeys& slot, const std::string& newStored, std::int64_t time);

}  // namespace record
