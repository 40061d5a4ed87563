// fivefold-tool save: look into, back up and mend the stored player record.
#include <CLI/CLI.hpp>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>

#include "app/paths.hpp"
#include "app/profile_lock.hpp"
#include "app/tool/tool.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/store/sqlite_pages.hpp"
#include "platform/store/sqlite_store.hpp"
#include "record/data_manager.hpp"
#include "record/passphrase.hpp"
#include "record/pref_vault.hpp"
#include "record/record_limits.hpp"
#include "record/restore_points.hpp"

namespace ff {

namespace {
using record::RecordError;
using Write = PrefStore::Write;

// One instance holds the arguments of the whole save group: addSaveCommands creates it, the
// options write into its fields while the command line is parsed, and the callback of the chosen
// subcommand reads them. Zero in point or daily means the option was not given, and zero in count
// means no limit.
struct SaveArgs {
  std::string profile, passphrase, file, name;
  long long count = 0;
  long long point = 0;
  long long daily = 0;
  bool rebirths = false;
};

// Narrows the half-open range [b, e) from both ends. For " ab\n", b stops at 1 and e at 3, so
// substr(1, 2) gives "ab". Text made up of blanks ends with b equal to e and gives an empty
// string.
std::string trimmed(std::string s) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  std::size_t b = 0, e = s.size();
  while (b < e && space(s[b])) ++b;
  while (e > b && space(s[e - 1])) --e;
  return s.substr(b, e - b);
}

std::string readAll(std::istream& in) { return readBoundedStream(in, kMaxRecordFileBytes, "standard input"); }

// The JSON text of a stored copy after its checksum, cipher and members check out.
std::string readable(const record::StoredCopy& c, const char* what) {
  // The checksum is tested before the cipher runs, so a changed value is reported as damage and
  // not as a decoding failure, which a wrong passphrase could cause too.
  if (!c.verifies()) throw ToolError(std::string(what) + " is damaged: its checksum does not match");
  try {
    // The text is parsed into a GameData for the checks alone and the object is dropped. Callers
    // get the decoded text itself, not a rewritten form.
    std::string json = PrefVaultPro2::Decode(c.value);
    (void)record::fromJson<GameData>(json);
    return json;
  } catch (const RecordError& e) {
    // Both kinds of failure leave here as ToolError, so salvage, the restore-point list and
    // Session::json can handle an unreadable copy with a single catch.
    throw ToolError(std::string(what) + " does not decode: " + e.what());
  }
}

// How a command opens the profile's store: to look (a damaged store is read, not mended), or
// to write (a damaged store is mended first; a write that fails is an error).
enum class Use { Look, Write };

// Exactly one of the two flags is set: Look gives readOnly without strict, Write gives strict
// without readOnly.
SqliteStore::Options storeOptions(Use use) {
  SqliteStore::Options o;
  o.readOnly = use == Use::Look;
  o.strict = use == Use::Write;
  return o;
}

// Holds what a command needs while it works on a profile: the opened store, the record's slot
// keys, and the vault scope with its passphrase set. Commands that write take the profile lock
// before they create one; commands that look create it with Use::Look and take no lock.
class Session {
 public:
  // A look opens the database inside look_, a copy made together with the counter file, while a
  // write opens the profile's own file through preparedStoreFile. The choice between them reads
  // look_, so look_ has to be initialized before store_.
  explicit Session(const SaveArgs& a, Use use = Use::Write)
      : dir_(resolveProfileDir(a.profile)),
        file_(storeFile(dir_)),
        look_(use == Use::Look ? std::make_optional<LookCopy>(
                                     file_, std::vector<std::string>{counterFile(file_).filename().string()})
                               : std::nullopt),
        store_(look_ ? look_->database() : preparedStoreFile(dir_), storeOptions(use)),
        slot_(record::slotKeys(DataManager::kRecordKey)) {
    // The members are complete by now, so vault_ is already in force, which keeps the same order
    // of Scope and then Init as in encode, decode and salvage. An empty option falls back to
    // configuredPassphrase().
    PrefVaultPro2::Init(a.passphrase.empty() ? record::configuredPassphrase() : a.passphrase);
    // The store's own messages (the damage it mended, where the damaged file went) as warnings.
    store_.setListener([](const std::string& line) { std::cerr << "fivefold-tool: warning: " << line << '\n'; });
  }
  // vault_ was built with the address of store_, so a copied session would hold a scope tied to
  // the other object's store.
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  SqliteStore& store() { return store_; }
  const record::SlotKeys& slot() const { return slot_; }
  // Reads the store anew at each call, so a copy obtained before a commit does not change with it.
  // An absent record is reported through the copy's present flag, which need() turns into an
  // error.
  record::StoredCopy current() const { return record::readCopy(store_, slot_.value, slot_.checksum); }
  record::StoredCopy backup() const { return record::readCopy(store_, slot_.backup, slot_.backupChecksum); }
  // Passes a present copy straight through, so calls can be nested. For an absent one the message
  // depends on the store: with damage recorded it points to salvage, otherwise it names the folder
  // that holds no such copy. Presence is the one thing tested here; checksum and contents are left
  // to json().
  record::StoredCopy need(record::StoredCopy c, const char* what) const {
    if (c.present) return c;
    if (!store_.damage().empty())
      throw ToolError(std::string("no ") + what + " could be read: the save file " + file_.string() +
                      " was found damaged (" + store_.damage() +
                      "); fivefold-tool save salvage may find an earlier copy in it");
    throw ToolError(std::string("no ") + what + " in " + dir_.string());
  }
  // The JSON text of a copy, or an error that says when the save file is damaged.
  std::string json(const record::StoredCopy& c, const char* what) const {
    try {
      return readable(c, what);
    } catch (const ToolError& e) {
      // With no damage recorded for the store, the bare throw passes on the original error
      // unchanged.
      if (store_.damage().empty()) throw;
      throw ToolError(std::string(e.what()) + " (the save file was found damaged: " + store_.damage() +
                      "; fivefold-tool save salvage may find an earlier copy)");
    }
  }
  // After a look into a damaged save file: a warning that it is damaged (and left as it is).
  void warnIfDamaged() const {
    // Goes to standard error, so piped output of show or export holds nothing but the record.
    if (!store_.damage().empty())
      std::cerr << "fivefold-tool: warning: the save file " << file_.string() << " is damaged (" << store_.damage()
                << "); this is what could be read of it, and the game mends it when it starts\n";
  }

 private:
  // The declaration order matters, because members are initialized in it and destroyed in reverse:
  // the paths come first, then the copy, then the store opened on that copy. On the way out the
  // store is closed before the copy it reads is dropped.
  std::filesystem::path dir_;
  std::filesystem::path file_;
  std::optional<LookCopy> look_;  // the copy a look opens, leaving the profile as it is
  SqliteStore store_;
  record::SlotKeys slot_;
  // Declared last, so the scope starts after store_ exists and ends before store_ is destroyed.
  PrefVaultPro2::Scope vault_{&store_};
};

// The options keep references to the fields of a, so a must live until the command line has been
// parsed. The shared pointer held by the callbacks sees to that.
void commonOptions(CLI::App* cmd, SaveArgs& a) {
  cmd->add_option("--profile", a.profile, "Profile folder");
  cmd->add_option("--passphrase", a.passphrase,
                  "Passphrase of the record cipher (default: $FIVEFOLD_PASSPHRASE, else the built-in one)");
}

// A database file to salvage, whole: a regular file of a size a save file can have.
std::string readDatabase(const std::filesystem::path& p, bool mayBeMissing) {
  // 256 shifted left by 20 is 268435456 bytes, or 256 MiB. A file of exactly that size is still
  // accepted.
  constexpr std::uintmax_t kMaxBytes = 256u << 20;
  // The overloads that take an error code report failure through their result instead of throwing,
  // so the checks below can turn it into a ToolError that names the path.
  std::error_code ec;
  const auto status = std::filesystem::status(p, ec);
  if (mayBeMissing && !std::filesystem::exists(status)) return {};
  if (!std::filesystem::is_regular_file(status)) throw ToolError("cannot read " + p.string() + ": not a regular file");
  // On failure file_size returns the largest uintmax_t value, so a file whose size cannot be found
  // is refused by this same comparison.
  if (std::filesystem::file_size(p, ec) > kMaxBytes)
    throw ToolError("cannot read " + p.string() + ": larger than any save file");
  std::ifstream in(p, std::ios::binary);
  if (!in) throw ToolError("cannot read " + p.string());
  // Stream buffer iterators copy raw bytes and skip no whitespace. Together with binary mode this
  // keeps the offsets of the database pages exact.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The states a damaged database still holds, newest first, named for the player.
std::vector<PrefStore::EarlierState> salvageStates(const std::string& file) {
  // The database itself must exist, while its write-ahead log may be missing and then counts as
  // empty.
  const pages::Reading r = pages::read(readDatabase(file, false), readDatabase(file + "-wal", true));
  // The commit number of the state SQLite itself would open is the zero point for the "writes
  // earlier" labels.
  const int opened = r.states[r.sqliteState].commit;
  std::vector<PrefStore::EarlierState> out;
  // Counts down with an unsigned index: the test compares before the decrement, so three states
  // are visited as 2, 1, 0 and the loop ends without wrapping into the body.
  for (std::size_t i = r.states.size(); i-- > 0;) {
    const pages::State& st = r.states[i];
    std::string label = file;
    // With opened at 7, a state of commit 5 is labelled "as it was 2 writes earlier" and one of
    // commit 6 "1 write earlier". The state SQLite would open keeps the bare file name, unless it
    // lies beyond the damage, which is tested first.
    if (st.beyondDamage)
      label += " as its damaged log goes on";
    else if (i != r.sqliteState)
      label += " as it was " + std::to_string(opened - st.commit) + (opened - st.commit == 1 ? " write" : " writes") +
               " earlier";
    out.push_back({std::move(label), st.rows});
  }
  return out;
}

// fivefold-tool save salvage FILE: the newest copy of the record that reads, of all a damaged
// database holds, becomes the profile's record.
void addSalvageCommand(CLI::App* save, const std::shared_ptr<SaveArgs>& a) {
  auto* salvage = save->add_subcommand("salvage",
                                       "Import the newest player record that reads from a damaged database FILE (its "
                                       "record, its backup, the earlier states its log holds)");
  salvage->add_option("FILE", a->file)->required();
  commonOptions(salvage, *a);
  salvage->callback([a] {
    // FILE is read completely before the lock and the session. A session opened for writing mends
    // a damaged store, and FILE may be the profile's own database, whose earlier states have to be
    // collected before that. A salvage that finds nothing also leaves the profile untouched.
    const auto copies = record::recordCopies(salvageStates(a->file), record::slotKeys(DataManager::kRecordKey));
    std::optional<record::FoundCopy> best;
    {
      // This scope has no store behind it and serves just to decode the candidates. The block ends
      // it before the Session below sets up its own; the chosen copy lives on in best.
      PrefVaultPro2::Scope vault;
      PrefVaultPro2::Init(a->passphrase.empty() ? record::configuredPassphrase() : a->passphrase);
      for (const auto& c : copies) {
        try {
          (void)readable(c.copy, "the copy");
        } catch (const ToolError&) {
          continue;
        }
        // The first copy that reads wins, so the order given by recordCopies decides which one is
        // imported.
        best = c;
        break;
      }
    }
    // No copies at all means no row held a record. Copies without a readable one may be a matter
    // of the passphrase, so that case gets its own message with their count.
    if (copies.empty()) throw ToolError("no player record in " + a->file + ": none of the rows that read holds one");
    if (!best)
      throw ToolError("no copy of the player record in " + a->file + " reads (" + std::to_string(copies.size()) +
                      " found; under another passphrase they may)");
    // Declared before the session, so the lock is released after the session has closed the store.
    const ProfileLock lock = lockProfileForTool(a->profile);
    Session s(*a);
    // The stored value is committed as it was found, not encoded again. It has just been decoded
    // with the passphrase this session uses.
    record::commitStored(s.store(), s.slot(), best->copy.value);
    std::cout << "imported " << best->where << '\n';
  });
}

// A stored value from a file holding either a stored value or a record's JSON.
// The stored value of an import, refused (naming the member) when the game would have to clamp
// what it holds, or when it is larger than the game reads.
std::string storedFromInput(const std::string& text) {
  // An opening brace cannot occur in Base64, so the first character is enough to tell the two
  // forms apart. This relies on the caller having trimmed the text: a blank before the brace would
  // send JSON down the stored-value branch.
  const bool json = !text.empty() && text.front() == '{';
  const GameData g =
      json ? record::fromJson<GameData>(text) : PrefVaultPro2::GetClass_String<GameData>(DataManager::kRecordKey, text);
  // Checked on the parsed record, so both input forms meet the same limits. The import callback
  // turns this RecordError into a message that names the file.
  if (auto problem = record::OutOfRange(g)) throw RecordError("the game cannot use " + *problem);
  // JSON input is written out again from the parsed record before it is encoded, whereas a stored
  // value is kept byte for byte.
  std::string stored = json ? PrefVaultPro2::Encode(record::toJson(g)) : text;
  // The limit applies to the encoded form. Base64 uses four characters for three bytes, so JSON
  // that is shorter than the limit can still end up above it.
  if (stored.size() > record::kMaxStoredValue)
    throw RecordError(ff::cat("its stored value has ", stored.size(), " bytes, more than the ", record::kMaxStoredValue,
                              " the game reads"));
  return stored;
}
// A restore point's time as the local date and time.
std::string localTime(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&t, &local);
  // The format yields text such as "2001-02-03 04:05:06", 19 characters and a terminating zero,
  // which fits well within the buffer.
  char stamp[64];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  return stamp;
}

// An amount as a whole number, as the record holds it.
std::string whole(double v) {
  // Fixed notation with no decimals keeps large amounts readable: 1234567 prints as "1234567",
  // where the stream's default would give "1.23457e+06". A fraction is rounded, so 1234567.6
  // prints as "1234568".
  std::ostringstream out;
  out.setf(std::ios::fixed);
  out.precision(0);
  out << v;
  return out.str();
}

// fivefold-tool save restore-points: one line per point, newest first, the rebirths' and then the
// days' (numbered "d1", "d2", ...).
void listRestorePoints(Session& s) {
  const auto points = record::restorePoints(s.store(), s.slot());
  const auto days = record::dailyPoints(s.store(), s.slot());
  if (points.empty() && days.empty()) {
    std::cout << "no restore points\n";
    return;
  }
  std::cout << "point\ttime\twave\tgold\tkeys\thonor\n";
  // The pairs hold pointers, so neither list is copied. The mark goes in front of the number,
  // which makes daily point 2 appear as "d2".
  for (const auto& [list, mark] : {std::pair{&points, ""}, std::pair{&days, "d"}}) {
    for (const auto& p : *list) {
      std::cout << mark << p.number << '\t' << localTime(p.time) << '\t';
      // The number and time are already printed, and the try covers a single point. A damaged one
      // therefore still gets its line, with the reason in place of the amounts, and the list goes
      // on.
      try {
        const GameData g = record::fromJson<GameData>(readable(p.copy, "the restore point"));
        std::cout << g.ClearStage << '\t' << whole(g.gold) << '\t' << whole(g.key) << '\t' << whole(g.Honer) << '\n';
      } catch (const ToolError& e) {
        std::cout << "damaged: " << e.what() << '\n';
      }
    }
  }
}

// Restore point n (daily point n when `daily`) becomes the record; the current record becomes the backup.
void restorePoint(Session& s, long long n, bool daily) {
  // The temporary list lives until the loop ends, so p stays valid through the commit. The chosen
  // point is checked before anything is written, so a damaged one throws and leaves the record as
  // it was.
  for (const auto& p : daily ? record::dailyPoints(s.store(), s.slot()) : record::restorePoints(s.store(), s.slot())) {
    if (p.number != n) continue;
    (void)readable(p.copy, "the restore point");
    record::commitStored(s.store(), s.slot(), p.copy.value);
    return;
  }
  throw ToolError(std::string("no restore point ") + (daily ? "d" : "") + std::to_string(n) +
                  " (fivefold-tool save restore-points lists them)");
}

}  // namespace

void addSaveCommands(CLI::App& tool) {
  // Each callback that uses the arguments captures this pointer by value, so they outlive this
  // function, which returns before anything is parsed.
  auto a = std::make_shared<SaveArgs>();
  auto* save = tool.add_subcommand(
      "save", "The stored player record: show, export, import, restore, restore-points, salvage, encode, decode, key");
  save->require_subcommand(1);

  auto* show = save->add_subcommand("show", "The stored player record as its JSON text, one line");
  commonOptions(show, *a);
  show->callback([a] {
    Session s(*a, Use::Look);
    std::cout << s.json(s.need(s.current(), "player record"), "the player record") << '\n';
    s.warnIfDamaged();
  });

  auto* exp = save->add_subcommand("export", "The stored value (Base64) of the player record, one line");
  commonOptions(exp, *a);
  exp->callback([a] {
    Session s(*a, Use::Look);
    // Tests presence and nothing more: the value is printed as stored, without checking its
    // checksum or decoding it.
    std::cout << s.need(s.current(), "player record").value << '\n';
    s.warnIfDamaged();
  });

  auto* imp = save->add_subcommand(
      "import",
      "Replace the player record with FILE (a stored value or a record's JSON); the current one becomes the backup");
  imp->add_option("FILE", a->file)->required();
  commonOptions(imp, *a);
  imp->callback([a] {
    // Read before the lock is taken, so a wrong path fails without holding up the profile.
    const std::string text = trimmed(readRecordFile(a->file));
    const ProfileLock lock = lockProfileForTool(a->profile);
    Session s(*a);
    std::string stored;
    try {
      // Has to come after the session is created, because decoding and encoding depend on the
      // passphrase its constructor sets.
      stored = storedFromInput(text);
    } catch (const RecordError& e) {
      throw ToolError(a->file + " is not a player record: " + e.what());
    }
    record::commitStored(s.store(), s.slot(), stored);
  });

  auto* restore = save->add_subcommand(
      "restore", "Put the backup record back (or restore point N); the current one becomes the backup");
  restore->add_option("--point", a->point, "The restore point to put back, by its number in restore-points")
      ->check(CLI::PositiveNumber);
  restore->add_option("--daily", a->daily, "The daily point to put back, by its number in restore-points (dN)")
      ->check(CLI::PositiveNumber)
      ->excludes("--point");
  commonOptions(restore, *a);
  restore->callback([a] {
    const ProfileLock lock = lockProfileForTool(a->profile);
    Session s(*a);
    // The option checks refuse zero and negative numbers, so a value above zero means the option
    // was given, and excludes() keeps the two from being set together.
    if (a->point > 0 || a->daily > 0) {
      restorePoint(s, a->point > 0 ? a->point : a->daily, a->daily > 0);
      return;
    }
    // The backup must be present and must decode before a single write is prepared; otherwise the
    // command ends here and both copies stay in place.
    const record::StoredCopy back = s.need(s.backup(), "backup record");
    (void)s.json(back, "the backup record");
    const record::StoredCopy cur = s.current();
    const auto& k = s.slot();
    std::vector<Write> writes{Write::text(k.value, back.value), Write::text(k.checksum, record::sha256Hex(back.value))};
    // The current record becomes the backup without being checked. It takes its own checksum
    // along, or the old backup checksum is removed if it had none, so a damaged record does not
    // gain a matching one by moving.
    if (cur.present) {
      writes.push_back(Write::text(k.backup, cur.value));
      writes.push_back(cur.checksum ? Write::text(k.backupChecksum, *cur.checksum) : Write::remove(k.backupChecksum));
    } else {
      // Without a current record there is nothing to put in the backup's place, so the backup rows
      // are removed and the restored value is the one copy left.
      writes.push_back(Write::remove(k.backup));
      writes.push_back(Write::remove(k.backupChecksum));
    }
    // The two copies keep their numbers as they change places.
    const auto serial = s.store().entry(k.serial), backupSerial = s.store().entry(k.backupSerial);
    // With numbers 12 for the record and 11 for the backup, the record ends with 11 and the backup
    // with 12. Both were read before any write; a number that is missing on one side is removed on
    // the other.
    writes.push_back(backupSerial ? Write::integer(k.serial, backupSerial->i) : Write::remove(k.serial));
    writes.push_back(serial && cur.present ? Write::integer(k.backupSerial, serial->i) : Write::remove(k.backupSerial));
    // Value, checksum and number of both copies, six writes in either case, go to the store in one
    // call.
    s.store().apply(writes);
  });

  auto* points = save->add_subcommand("restore-points",
                                      "The restore points kept before each rebirth and at each day's first save: "
                                      "number, time, wave, gold, keys, honor");
  commonOptions(points, *a);
  points->callback([a] {
    Session s(*a, Use::Look);
    listRestorePoints(s);
    s.warnIfDamaged();
  });

  auto* enc =
      save->add_subcommand("encode", "A record's JSON on standard input to its stored value on standard output");
  enc->add_option("--passphrase", a->passphrase,
                  "Passphrase of the record cipher (default: $FIVEFOLD_PASSPHRASE, else the built-in one)");
  enc->callback([a] {
    // Works without a profile, so there is no Session to set up the vault, and a scope without a
    // store is enough for the cipher.
    PrefVaultPro2::Scope vault;
    PrefVaultPro2::Init(a->passphrase.empty() ? record::configuredPassphrase() : a->passphrase);
    const std::string text = trimmed(readAll(std::cin));
    // Asks for a JSON object, not for a valid record. The trimmed text is encoded as it came,
    // without passing through GameData.
    if (!record::isJsonObject(text)) throw ToolError("standard input is not a JSON object");
    std::cout << PrefVaultPro2::Encode(text) << '\n';
  });

  auto* dec =
      save->add_subcommand("decode", "A stored value on standard input to the record's JSON on standard output");
  dec->add_option("--passphrase", a->passphrase,
                  "Passphrase of the record cipher (default: $FIVEFOLD_PASSPHRASE, else the built-in one)");
  dec->callback([a] {
    PrefVaultPro2::Scope vault;
    PrefVaultPro2::Init(a->passphrase.empty() ? record::configuredPassphrase() : a->passphrase);
    try {
      // The value is parsed into a GameData and written out again, so the output has the form
      // toJson gives it, unlike show, which prints the decoded text unchanged.
      std::cout << record::toJson(
                       PrefVaultPro2::GetClass_String<GameData>(DataManager::kRecordKey, trimmed(readAll(std::cin))))
                << '\n';
    } catch (const RecordError& e) {
      throw ToolError(std::string("standard input is not a stored record: ") + e.what());
    }
  });

  addSalvageCommand(save, a);

  auto* key =
      save->add_subcommand("key", "The storage key of a logical key, as its UTF-8 bytes in lowercase hexadecimal");
  key->add_option("NAME", a->name)->required();
  key->callback([a] { std::cout << record::toHex(record::storageKey(a->name)) << '\n'; });

  // For the kill test: saves the record in a loop, printing each amount once it is durable.
  auto* stress = save->add_subcommand("stress", "Save in a loop (for crash tests)");
  // An empty group name keeps the command out of the help while it can still be called.
  stress->group("");
  stress->add_option("--count", a->count, "Saves to make (0: until killed)");
  stress->add_flag(
      "--rebirths", a->rebirths,
      "Each round reaches wave 50 and is saved, then a rebirth is saved with its restore point as the game saves one");
  commonOptions(stress, *a);
  stress->callback([a] {
    const ProfileLock lock = lockProfileForTool(a->profile);
    Session s(*a);
    const record::StoredCopy cur = s.current();
    GameData g = cur.present ? record::fromJson<GameData>(readable(cur, "the player record")) : GameData{};
    if (a->rebirths) {
      for (long long i = 0; a->count == 0 || i < a->count; ++i) {
        g.ClearStage = 50;
        // The amount tells the rounds apart: with 3 rebirths so far it is 3007. The printed line
        // carries the same rebirth count, so a record found after a kill can be matched to its
        // round.
        g.gold = static_cast<double>(g.MAX_REBIRTH) * 1000 + 7;
        PrefVaultPro2::SetClass(DataManager::kRecordKey, g);
        // std::endl flushes, so the line leaves the process before the next save begins. A reader
        // that has seen it knows SetClass had returned.
        std::cout << "run " << g.MAX_REBIRTH << std::endl;
        g.ClearStage = 0;
        g.gold = 0;
        g.key += 4;
        g.MAX_REBIRTH += 1;
        // As the game's rebirth does: the record, its restore point and the rebirth screen's
        // keys (the honor key names the rebirth) in one transaction.
        using W = ff::PrefStore::Write;
        // g already describes the state after the rebirth, so HONER_INS gets the raised count, and
        // the 4 keys match what was added to g.key above.
        std::vector<W> with{W::integer("REBIRTHSTAGE", 50), W::integer("HONER_INS", g.MAX_REBIRTH),
                            W::integer("KEY_INS", 4), W::text("KEY_STRING_INS", "4")};
        // Read after SetClass and before the commit, so the copy handed to restorePointWrites is
        // the wave 50 record saved in this round.
        if (const record::StoredCopy old = record::readCopy(s.store(), s.slot().value, s.slot().checksum);
            old.present) {
          const std::vector<W> point = record::restorePointWrites(s.store(), s.slot(), old, i);
          with.insert(with.end(), point.begin(), point.end());
        }
        record::commitStored(s.store(), s.slot(), PrefVaultPro2::GetStringData(DataManager::kRecordKey, g), with);
        std::cout << "rebirth " << g.MAX_REBIRTH << std::endl;
      }
      return;
    }
    for (long long i = 0; a->count == 0 || i < a->count; ++i) {
      g.gold += 1;
      g.MAX_KILLMONSTER += 3;
      // The remainder walks through the heroes in turn: with five levels, round 7 raises index 2.
      // The test for an empty list avoids a division by zero.
      if (!g.HeroLv.empty()) g.HeroLv[static_cast<std::size_t>(i) % g.HeroLv.size()] += 1;
      if (!g.BuffTime.empty())
        g.BuffTime[static_cast<std::size_t>(i) % g.BuffTime.size()] = static_cast<float>(i) * 0.1f;
      PrefVaultPro2::SetClass(DataManager::kRecordKey, g);
      std::cout << "saved " << static_cast<long long>(g.gold) << std::endl;
    }
  });
}

}  // namespace ff
