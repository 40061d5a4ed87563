/*
 * Moves enciphered records in and out of the preference store. A save runs Encode and then
 * commitStored, which puts the new value, its checksum and number and the displaced value into one
 * apply; a load takes the stored text through Decode. Both get their key and block memo from
 * state(), which is the thread's innermost open Scope or else the running engine's, and Init must
 * have given that state a key first. recordCopies is a separate reading path that gathers and
 * orders the copies a store still holds.
 */
#include "record/pref_vault.hpp"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <vector>

#include "platform/engine.hpp"

namespace record {

using Write = ff::PrefStore::Write;

SlotKeys slotKeys(std::string_view logicalKey) {
  const std::string k(logicalKey);
  return {k,
          storageKey(logicalKey),
          k + ".sha256",
          k + ".backup",
          k + ".backup.sha256",
          k + ".serial",
          k + ".backup.serial"};
}

bool StoredCopy::verifies() const { return present && (!checksum || *checksum == sha256Hex(value)); }

// Leaves serial empty even when the store has one; recordCopies fills it by its own reading of the
// entries.
StoredCopy readCopy(const ff::PrefStore& store, const std::string& valueKey, const std::string& checksumKey) {
  StoredCopy c;
  c.present = store.hasKey(valueKey);
  if (!c.present) return c;
  c.value = store.getString(valueKey);
  if (store.hasKey(checksumKey)) c.checksum = store.getString(checksumKey);
  return c;
}

void commitStored(ff::PrefStore& store, const SlotKeys& slot, const std::string& stored,
                  std::span<const Write> alongside) {
  std::string sum = sha256Hex(stored);
  std::vector<Write> writes(alongside.begin(), alongside.end());
  writes.reserve(writes.size() + 6);
  const auto serial = store.entry(slot.serial);
  // A row of another kind under this key counts as no number, and the numbering starts again at 1.
  const bool numbered = serial && serial->kind == ff::PrefStore::Kind::Int;
  if (auto old = store.entry(slot.value)) {
    // The checksum must match as well: with a wrong one beside the same value, the full write goes
    // on and stores a fresh one.
    if (old->kind == ff::PrefStore::Kind::Text && old->s == stored && store.getString(slot.checksum) == sum) {
      if (!writes.empty() || !store.durable()) store.apply(writes);  // still unsaved from before: try again
      return;
    }
    // The old row moves as found, whatever its kind: text() sets key and string, then the kind and
    // both numbers are copied over.
    Write w = Write::text(slot.backup, std::move(old->s));
    w.kind = old->kind;
    w.i = old->i;
    w.f = old->f;
    writes.push_back(std::move(w));
    // A checksum left from an earlier backup would not fit the value moving in, so it is removed
    // when the replaced value has none. The number below is treated alike.
    if (store.hasKey(slot.checksum))
      writes.push_back(Write::text(slot.backupChecksum, store.getString(slot.checksum)));
    else
      writes.push_back(Write::remove(slot.backupChecksum));
    writes.push_back(numbered ? Write::integer(slot.backupSerial, serial->i) : Write::remove(slot.backupSerial));
  }
  writes.push_back(Write::text(slot.value, stored));
  writes.push_back(Write::text(slot.checksum, std::move(sum)));
  // A record numbered 7 goes to the backup as 7, and the one replacing it gets 8.
  writes.push_back(Write::integer(slot.serial, (numbered ? serial->i : 0) + 1));
  store.apply(writes);
}

std::vector<FoundCopy> recordCopies(std::span<const ff::PrefStore::EarlierState> states, const SlotKeys& slot) {
  std::vector<FoundCopy> out;
  std::set<std::string, std::less<>> seen;
  // A value with the same checksum as one listed reads the same; with another it may not.
  auto add = [&](std::string where, StoredCopy copy) {
    // The first sighting wins, so the order of the add calls decides which place is named for a
    // repeated copy.
    if (copy.present && seen.insert(copy.value + '\0' + copy.checksum.value_or("-")).second)
      out.push_back({std::move(where), std::move(copy)});
  };
  const std::string aside = slot.logical + ".damaged.";
  // The records of every state before any backup: the record of an earlier state is the newer
  // whenever they differ (the backup is the last record before its state's one).
  for (int backups = 0; backups < 2; ++backups)
    for (const auto& state : states) {
      const std::string& valueKey = backups ? slot.backup : slot.value;
      const std::string& checksumKey = backups ? slot.backupChecksum : slot.checksum;
      const std::string& serialKey = backups ? slot.backupSerial : slot.serial;
      StoredCopy c;
      for (const auto& e : state.entries)
        if (e.key == valueKey && e.kind == ff::PrefStore::Kind::Text) {
          c.present = true;
          c.value = e.s;
        }
      // A pass of its own, because the rows may come in any order and a checksum or number counts
      // only beside a value.
      for (const auto& e : state.entries) {
        if (!c.present) break;
        if (e.key == checksumKey && e.kind == ff::PrefStore::Kind::Text) c.checksum = e.s;
        if (e.key == serialKey && e.kind == ff::PrefStore::Kind::Int) c.serial = e.i;
      }
      const std::string in = state.label.empty() ? "" : " in " + state.label;
      add((backups ? "the save before it" : "the record") + in, std::move(c));
    }
  for (const auto& state : states)
    for (const auto& e : state.entries)
      if (e.key.rfind(aside, 0) == 0 && e.kind == ff::PrefStore::Kind::Text)
        add("the copy kept aside as \"" + e.key + "\"", {true, e.s, std::nullopt, std::nullopt});
  // The sort must be stable: copies with equal numbers, or none, keep the order they were added
  // in. Those without a number count as -1, so 3, none, 4 becomes 4, 3, none.
  std::stable_sort(out.begin(), out.end(), [](const FoundCopy& a, const FoundCopy& b) {
    return a.copy.serial.value_or(-1) > b.copy.serial.value_or(-1);
  });
  return out;
}

std::vector<FoundCopy> recordCopies(const ff::PrefStore& store, const SlotKeys& slot) {
  // The empty label marks the store's own entries, so their places are named without an "in" part.
  std::vector<ff::PrefStore::EarlierState> states{{"", store.entries()}};
  for (auto& s : store.earlierStates()) states.push_back(std::move(s));
  return recordCopies(states, slot);
}

// Looks at the six keys of the slot and not at copies kept aside under ".damaged.".
bool anyRecordRow(const ff::PrefStore& store, const SlotKeys& slot) {
  for (const std::string* k :
       {&slot.value, &slot.checksum, &slot.backup, &slot.backupChecksum, &slot.serial, &slot.backupSerial})
    if (store.hasKey(*k)) return true;
  return false;
}

}  // namespace record

namespace {
// Per thread: a scope is opened and closed by the code that runs on it.
thread_local PrefVaultPro2::Scope* g_innermost = nullptr;

const record::Digest16& key(const VaultState& state) {
  if (!state.secret) throw std::logic_error("the record cipher has no key yet (PrefVaultPro2::Init has not run)");
  return *state.secret;
}
}  // namespace

// Remembers the scope that was innermost, and the destructor puts it back. Closing out of order
// would leave g_innermost on the wrong scope, perhaps one already destroyed.
PrefVaultPro2::Scope::Scope(ff::PrefStore* store) : outer_(g_innermost) {
  state.store = store;
  g_innermost = this;
}
PrefVaultPro2::Scope::~Scope() { g_innermost = outer_; }

VaultState& PrefVaultPro2::state() {
  if (g_innermost) return g_innermost->state;
  if (!ff::Engine::exists())
    throw std::logic_error("the record vault needs a running engine or an open PrefVaultPro2::Scope");
  return ff::Engine::current().context<VaultState>();
}
bool PrefVaultPro2::ScopeOpen() { return g_innermost != nullptr; }

std::string PrefVaultPro2::Encode(std::string_view json) {
  VaultState& s = state();
  return record::base64Encode(s.memo.encrypt(key(s), json));
}
std::string PrefVaultPro2::Decode(std::string_view stored) {
  VaultState& s = state();
  // Fetched before the Base64 step, so a missing key is reported as such even when the text would
  // not decode.
  const record::Digest16& k = key(s);
  return record::jsonText(s.memo.decrypt(k, record::base64Decode(stored)));
}

ff::PrefStore& PrefVaultPro2::store() {
  // A scope opened without a store falls back on the running engine's, so it needs an engine for
  // store operations.
  ff::PrefStore* own = state().store;
  return own ? *own : ff::Engine::current().prefs();
}

bool PrefVaultPro2::HasKey(std::string_view key) { return store().hasKey(record::storageKey(key)); }

void PrefVaultPro2::DeleteKey(std::string_view key) {
  const record::SlotKeys slot = record::slotKeys(key);
  const ff::PrefStore::Write writes[] = {ff::PrefStore::Write::remove(slot.value),
                                         ff::PrefStore::Write::remove(slot.checksum),
                                         ff::PrefStore::Write::remove(slot.serial)};
  store().apply(writes);
}

void PrefVaultPro2::DeleteAll() { store().deleteAll(); }
