// fivefold-tool pref: the plain settings of the preference store.
#include <CLI/CLI.hpp>
#include <charconv>
#include <iostream>
#include <memory>

#include "app/paths.hpp"
#include "app/profile_lock.hpp"
#include "app/tool/tool.hpp"
#include "platform/store/sqlite_store.hpp"

namespace ff {

namespace {
// One set of arguments serves all four subcommands, since a run executes just one of them. The
// callbacks share its ownership because they run after addPrefCommands has returned.
struct PrefArgs {
  std::string profile, key, value;
};

std::string show(const PrefStore::Entry& e) {
  switch (e.kind) {
    case PrefStore::Kind::Int: return std::to_string(e.i);
    case PrefStore::Kind::Float: {
      char buf[32];
      // Without a precision, to_chars writes the shortest digits that read back as the same float.
      // The cast matters: 0.1f formatted as a double would print 0.10000000149011612 instead of
      // 0.1.
      auto r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(e.f));
      return std::string(buf, r.ptr);
    }
    case PrefStore::Kind::Text: return printable(e.s);
  }
  return {};
}
const char* kindName(PrefStore::Kind k) {
  // Whatever is neither int nor float is named text.
  return k == PrefStore::Kind::Int ? "int" : k == PrefStore::Kind::Float ? "float" : "text";
}
}  // namespace

void addPrefCommands(CLI::App& tool) {
  auto args = std::make_shared<PrefArgs>();
  auto* pref = tool.add_subcommand("pref", "Plain settings of the preference store: list, get, set, delete");
  pref->require_subcommand(1);
  // Strict: a write the disk refuses is an error here, not a value kept in memory as in the game.
  auto open = [args] {
    return std::make_unique<SqliteStore>(preparedStoreFile(resolveProfileDir(args->profile)),
                                         SqliteStore::Options{.strict = true});
  };
  // A look opens a copy for reading only: the profile stays as it is, byte for byte.
  auto look = [args](auto show) {
    const auto file = storeFile(resolveProfileDir(args->profile));
    // The copy is declared before the store, so the store closes before the copy's folder is
    // removed. The counter file goes along so that the copy is opened with the same companions as
    // the original.
    const LookCopy copy(file, {counterFile(file).filename().string()});
    SqliteStore store(copy.database(), SqliteStore::Options{.readOnly = true});
    show(store);
    // Asked after show has run, and sent to stderr, so the listed values on stdout stay free of
    // the warning.
    if (!store.damage().empty())
      std::cerr << "fivefold-tool: warning: the save file " << file.string() << " is damaged (" << store.damage()
                << "); this is what could be read of it, and the game mends it when it starts\n";
  };

  auto* list = pref->add_subcommand("list", "Every key with its kind and value");
  list->add_option("--profile", args->profile, "Profile folder");
  list->callback([look] {
    look([](SqliteStore& store) {
      for (const auto& e : store.entries())
        std::cout << printable(e.key) << '\t' << kindName(e.kind) << '\t' << show(e) << '\n';
    });
  });

  auto* get = pref->add_subcommand("get", "The value of one key");
  get->add_option("KEY", args->key)->required();
  get->add_option("--profile", args->profile, "Profile folder");
  get->callback([look, args] {
    look([&](SqliteStore& store) {
      auto e = store.entry(args->key);
      // Thrown inside look, so the copy is still removed on the way out.
      if (!e) throw ToolError("no key \"" + printable(args->key) + "\"");
      std::cout << show(*e) << '\n';
    });
  });

  auto* set =
      pref->add_subcommand("set", "Set a key: a VALUE with a \".\" is a float, an integer is an integer, else a text");
  set->add_option("KEY", args->key)->required();
  set->add_option("VALUE", args->value)->required();
  set->add_option("--profile", args->profile, "Profile folder");
  set->callback([open, args] {
    // Taken before the store opens and, being declared first, released after it closes; no part of
    // the write happens outside the lock.
    const ProfileLock lock = lockProfileForTool(args->profile);
    auto store = open();
    const std::string& v = args->value;
    const char* b = v.data();
    const char* e = b + v.size();
    // The dot alone picks the number type to try: 1.5 is a float and 15 an integer, while 1e5 has
    // no dot, stops the integer parse at the e and ends up as text.
    if (v.find('.') != std::string::npos) {
      float f = 0;
      auto r = std::from_chars(b, e, f);
      // The parse must use up the whole value, so 1.5x is kept as text and not cut to 1.5.
      if (r.ec == std::errc{} && r.ptr == e) {
        store->setFloat(args->key, f);
        return;
      }
    } else {
      int i = 0;
      auto r = std::from_chars(b, e, i);
      // An integer too large for int, such as 3000000000, fails here with a range error and is
      // stored as text.
      if (r.ec == std::errc{} && r.ptr == e) {
        store->setInt(args->key, i);
        return;
      }
    }
    store->setString(args->key, v);
  });

  auto* del = pref->add_subcommand("delete", "Delete one key");
  del->add_option("KEY", args->key)->required();
  del->add_option("--profile", args->profile, "Profile folder");
  del->callback([open, args] {
    const ProfileLock lock = lockProfileForTool(args->profile);
    auto store = open();
    // A missing key is an error, so a mistyped name does not pass for a successful delete.
    if (!store->hasKey(args->key)) throw ToolError("no key \"" + printable(args->key) + "\"");
    store->deleteKey(args->key);
  });
}

}  // namespace ff
