#pragma once
// Whole records in the preference store, unreadable to someone browsing it: JSON text,
// enciphered with two-key triple DES (ECB, PKCS #7), kept as Base64 under a storage key made
// from the MD5 digest of the logical key.
//
// Beside each stored value the store keeps, written in the same transaction:
//   <logical key>.sha256          SHA-256 (hex) of the stored value, to notice damage that the
//                                 cipher cannot (ECB only checks the padding of the last block)
//   <logical key>.serial          the number of this write of the record, one more than the last
//   <logical key>.backup          the value that the last write replaced
//   <logical key>.backup.sha256   its checksum
//   <logical key>.backup.serial   its number
// The numbers put the copies found in a damaged store in the order they were written.
// The stored value itself keeps the exact format: cloud copies and older stores rely on it, and
// a value without a checksum (written before checksums existed) is read as it is.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services.hpp"
#include "record/cipher.hpp"
#include "record/record_json.hpp"

namespace record {

// The storage key of a logical key: the 16 digest bytes decoded as UTF-8 with replacement, so
// mostly control characters and U+FFFD (for "gameData" a NUL among them).
std::string storageKey(std::string_view logicalKey);

// The deciphered bytes as the record's text: UTF-8, invalid sequences replaced.
std::string jsonText(std::string plain);

// The keys of one record's slot in the store.
struct SlotKeys {
  std::string logical;
  std::string value;  // the storage key
  std::string checksum;
  std::string backup;
  std::string backupChecksum;
  std::string serial;
  std::string backupSerial;
};
SlotKeys slotKeys(std::string_view logicalKey);

// One stored value as found in the store.
struct StoredCopy {
  bool present = false;
  std::string value;
  std::optional<std::string> checksum;  // absent: written before checksums, read unchecked
  bool verifies() const;                // no checksum, or the one that matches value
  std::optional<std::int64_t> serial;   // absent: written before serials
};
StoredCopy readCopy(const ff::PrefStore& store, const std::string& valueKey, const std::string& checksumKey);

// Writes a stored value into the slot in one transaction; the value it replaces moves to the
// backup with its checksum. Writing the value already there changes nothing, so the backup
// keeps the last value that differed. A store that cannot write keeps it in memory (see
// ff::PrefStore::durable); a strict one throws. `alongside` lands in the same transaction (and
// is written even when the value is already there).
void commitStored(ff::PrefStore& store, const SlotKeys& slot, const std::string& stored,
                  std::span<const ff::PrefStore::Write> alongside = {});

// One copy of a record found in a store, and where it was found (for the player to hear).
struct FoundCopy {
  std::string where;
  StoredCopy copy;
};
// Every copy of the record in states of a store (newest state first), newest first: by their
// serials, and among copies of one serial (or none) the record of each state, then the backup of
// each, then the copies older versions of the game kept aside in the store under
// "<logical key>.damaged.<digits>". A value met before with the same checksum is not listed again.
std::vector<FoundCopy> recordCopies(std::span<const ff::PrefStore::EarlierState> states, const SlotKeys& slot);
// The same for a running store: its own entries, then its earlier states.
std::vector<FoundCopy> recordCopies(const ff::PrefStore& store, const SlotKeys& slot);
// Whether the entries hold any row of the record's slot.
bool anyRecordRow(const ff::PrefStore& store, const SlotKeys& slot);

}  // namespace record

// What the vault works with during one run. A running engine holds one (a new run starts
// without a key); code that runs without an engine opens a PrefVaultPro2::Scope with its own.
struct VaultState {
  std::optional<record::Digest16> secret;  // the cipher key, MD5 of the passphrase; absent until Init
  std::string secretOf;                    // that passphrase: Init with it again keeps the key
  ff::PrefStore* store = nullptr;          // the running engine's store when null
  record::TdesMemo memo;                   // the blocks of this run's saves and loads, never stored
};

class PrefVaultPro2 {
 public:
  // A state of its own for the tool, tests and benchmarks, which run without an engine or must
  // reach another store: while a scope is open the vault uses the innermost one's state instead
  // of the running engine's. Scopes close in the reverse order of opening.
  class Scope {
   public:
    explicit Scope(ff::PrefStore* store = nullptr);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    VaultState state;

   private:
    Scope* outer_;
  };
  // The state in use: the innermost open scope's, else the running engine's. Throws
  // std::logic_error with neither.
  static VaultState& state();
  static bool ScopeOpen();

  // Sets the cipher key of the state in use.
  static void Init(std::string_view passphrase) {
    VaultState& s = state();
    if (s.secret && s.secretOf == passphrase) return;
    s.secret = record::md5(passphrase);
    s.secretOf = passphrase;
  }

  // The stored value of a JSON text and back (Base64, cipher, padding and UTF-8 layers), with
  // the key of the state in use (through its memo of blocks) or one given. Decode throws
  // record::RecordError; both throw std::logic_error before Init.
  static std::string Encode(std::string_view json);
  static std::string Decode(std::string_view stored);
  static std::string Encode(const record::Digest16& key, std::string_view json);
  static std::string Decode(const record::Digest16& key, std::string_view stored);

  // Stores the record under the logical key (with checksum and backup, see above).
  template <class R>
  static void SetClass(std::string_view key, const R& r) {
    record::commitStored(store(), record::slotKeys(key), GetStringData(key, r));
  }
  // The stored record under the logical key; callers check HasKey first. Throws RecordError.
  template <class R>
  static R GetClass(std::string_view key) {
    return GetClass_String<R>(key, store().getString(record::storageKey(key)));
  }
  // The stored value of a record, without writing it (the cloud copy).
  template <class R>
  static std::string GetStringData(std::string_view, const R& r) {
    return Encode(record::toJson(r));
  }
  // A record from a stored value handed in (the cloud copy); the key plays no part.
  template <class R>
  static R GetClass_String(std::string_view, std::string_view stored) {
    return record::fromJson<R>(Decode(stored));
  }

  static bool HasKey(std::string_view key);
  // Removes the record, its checksum and number; the backup stays, so the tool can bring it back.
  static void DeleteKey(std::string_view key);
  // Empties the whole store, plain settings included.
  static void DeleteAll();

  // The store these operations use: the state's, else the running engine's.
  static ff::PrefStore& store();
};
