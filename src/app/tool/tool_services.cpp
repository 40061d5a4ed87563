// fivefold-tool services: a look into a game-services folder (the saved-game slots with their
// conflict copies, the leaderboards, the achievements), read only.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/paths.hpp"
#include "app/tool/tool.hpp"
#include "platform/game_services.hpp"
#include "platform/services_folder.hpp"
#include "platform/store/sqlite_store.hpp"

namespace ff {

namespace {

// Shared by the three subcommands, which read the fields they offer options for. Board 0 stands
// for all leaderboards, and an empty player means none was named.
struct ServicesArgs {
  std::string folder, profile, player;
  int board = 0;
};

// The game's leaderboards and achievements by number, as the game reports them.
constexpr const char* kBoardNames[] = {"",          "best floor", "party damage", "dungeon 1", "dungeon 2",
                                       "dungeon 3", "dungeon 4",  "dungeon 5",    "rebirths",  "boss damage"};
// The name table has ten entries with an empty one at index 0, so a board's number from 1 to 9 is
// its index.
constexpr int kBoards = 9;
// Starts at index 0 although the achievements are numbered from 1: number 3 is found at index 2,
// floor 150.
constexpr int kAchievementFloors[] = {50, 100, 150, 200, 250, 500, 1000};
constexpr int kAchievements = 7;

// The folder given, else the one the profile signed in to.
std::filesystem::path folderOf(const ServicesArgs& a) {
  // A folder given on the command line wins, and the profile is then not looked at.
  if (!a.folder.empty()) return a.folder;
  const auto file = storeFile(resolveProfileDir(a.profile));
  std::error_code ec;
  // A missing save file, or an error while asking about it, makes this false and leads to the
  // message at the end instead of an exception from the file system.
  if (std::filesystem::is_regular_file(file, ec)) {
    // The profile is read through a copy, together with its counter file, as a look in the save
    // commands does. The store is declared after the copy and so closes before it.
    const LookCopy copy(file, {counterFile(file).filename().string()});
    SqliteStore store(copy.database(), SqliteStore::Options{.readOnly = true});
    const std::string signedIn = store.getString("GPC_FOLDER");
    // An empty entry is treated like a profile without a save file: there is no folder to use, so
    // the error below tells the user to give one.
    if (!signedIn.empty()) return signedIn;
  }
  throw ToolError("no services folder: give --services-dir DIR (the profile is not signed in to one)");
}

// Runs a read on a copy of the folder's database, which SQLite writes to even to read it; a query
// that fails on a folder that opened (a file changed under us) is one line too. Messages name the
// folder's own file, not the copy.
template <class F>
void reading(const ServicesArgs& a, F f) {
  const std::filesystem::path folder = folderOf(a);
  const std::filesystem::path file = folder / ServicesFolder::kFileName;
  std::error_code ec;
  // Tested before the copy is made, so a wrong folder gets a message of its own.
  if (!std::filesystem::is_directory(folder, ec))
    throw ToolError("cannot read the services folder: " + folder.string() + ": no such folder");
  // Must outlive the opened folder and the callback, both of which work on the copied file.
  const LookCopy copy(file);
  const auto fail = [&](const ServicesError& e) {
    std::string why = e.what();
    const std::string copied = copy.database().string();
    // Replaces each occurrence of the copy's path, as a message may hold it more than once. The
    // lambda returns the error and leaves the throwing to the catch clause.
    for (std::size_t at; (at = why.find(copied)) != std::string::npos;) why.replace(at, copied.size(), file.string());
    return ToolError("cannot read the services folder: " + why);
  };
  try {
    // ServicesFolder is opened by directory, so it gets the one the copy lies in, not the database
    // path.
    ServicesFolder opened(copy.database().parent_path(), ServicesFolder::ReadOnly{});
    // The callback receives the path of the folder's own file besides the opened copy, so show can
    // print where the data really comes from.
    f(opened, file);
  } catch (const ServicesError& e) {
    throw fail(e);
  }
}

// The options are bound to fields of the shared arguments. The callbacks hold the same pointer,
// which keeps those fields alive until parsing is done.
void addFolderOptions(CLI::App* c, const std::shared_ptr<ServicesArgs>& args) {
  c->add_option("--services-dir", args->folder, "Services folder (default: the one the profile signed in to)");
  c->add_option("--profile", args->profile, "Profile folder whose services folder to read");
}

}  // namespace

void addServicesCommands(CLI::App& tool) {
  auto args = std::make_shared<ServicesArgs>();
  auto* services =
      tool.add_subcommand("services", "A game-services folder, read only: show, leaderboard, achievements");
  services->require_subcommand(1);

  auto* show = services->add_subcommand("show", "The database, its saved-game slots and conflict copies");
  addFolderOptions(show, args);
  // Prints tab-separated lines that start with the kind of entry, so players, slots, conflicts and
  // totals can be told apart by their first column.
  show->callback([args] {
    reading(*args, [](ServicesFolder& f, const std::filesystem::path& file) {
      std::cout << "file\t" << printable(file.string()) << '\n';
      for (const std::string& p : f.players()) std::cout << "player\t" << printable(p) << '\n';
      for (const auto& [name, s] : f.slots())
        std::cout << "slot\t" << printable(name) << "\trevision " << s.revision << "\twritten "
                  << LocalTimeText(s.writtenAt) << "\tby " << printable(s.machine) << '\t' << s.bytes << " bytes\n";
      for (const ConflictCopy& c : f.conflicts())
        std::cout << "conflict\t#" << c.id << '\t' << printable(c.player) << '/' << printable(c.slot) << "\twritten "
                  << LocalTimeText(c.writtenAt) << "\tby " << printable(c.machine) << "\tkept "
                  << LocalTimeText(c.keptAt) << '\t' << c.bytes << " bytes\n";
      std::cout << "scores\t" << f.scoreCount() << "\nunlocked\t" << f.unlockCount() << '\n';
      // Asked last, after players, slots and conflicts have been read. The line is left out when
      // the count is zero.
      if (f.skipped() > 0) std::cout << "skipped\t" << f.skipped() << " rows out of bounds\n";
    });
  });

  auto* board = services->add_subcommand("leaderboard", "Each leaderboard's best scores (and a player's place)");
  addFolderOptions(board, args);
  board->add_option("--player", args->player, "Also show this player's place and best");
  // The range check refuses 0 on the command line, which leaves 0 free to mean that no board was
  // chosen.
  board->add_option("--board", args->board, "Only this leaderboard (1-9)")->check(CLI::Range(1, kBoards));
  board->callback([args] {
    reading(*args, [&](ServicesFolder& f, const std::filesystem::path&) {
      for (int n = 1; n <= kBoards; ++n) {
        if (args->board != 0 && n != args->board) continue;
        // Asks for a single id per call and takes the first board of the answer, so the call has
        // to return a board even when it holds no scores; those are handled below.
        const Board b = f.boards(args->player, {LeaderboardId(n)}).front();
        std::cout << b.id << '\t' << kBoardNames[n] << '\n';
        for (std::size_t i = 0; i < b.best.size(); ++i)
          std::cout << "  " << i + 1 << '\t' << printable(b.best[i].player) << '\t' << b.best[i].score << '\t'
                    << LocalTimeText(b.best[i].at) << '\n';
        if (b.best.empty()) std::cout << "  (no scores)\n";
        if (b.skipped > 0) std::cout << "  (" << b.skipped << " rows out of bounds skipped)\n";
        // A rank above zero is a place on the board: rank 3 with a score of 120 prints "#3" and
        // then 120. Zero means the player has no place there. Without --player the line is left
        // out.
        if (!args->player.empty())
          std::cout << "  " << printable(args->player) << '\t'
                    << (b.rank > 0 ? "#" + std::to_string(b.rank) + '\t' + std::to_string(b.own)
                                   : std::string("not on the board"))
                    << '\n';
      }
    });
  });

  auto* ach = services->add_subcommand("achievements", "Each player's achievements, locked or unlocked with the time");
  addFolderOptions(ach, args);
  ach->add_option("--player", args->player, "Only this player");
  ach->callback([args] {
    reading(*args, [&](ServicesFolder& f, const std::filesystem::path&) {
      std::vector<std::string> ids;
      for (int n = 1; n <= kAchievements; ++n) ids.push_back(AchievementId(n));
      // A name given with --player is used as it is, without looking it up among the folder's
      // players. The "(no players)" line can therefore appear only when no name was given.
      const std::vector<std::string> who = args->player.empty() ? f.players() : std::vector<std::string>{args->player};
      if (who.empty()) std::cout << "(no players)\n";
      for (const std::string& p : who) {
        std::cout << printable(p) << '\n';
        const auto list = f.achievements(p, ids);
        // Floors are matched to achievements by position, so the list must come back in the order
        // of ids and with no more than the seven that were asked for.
        for (std::size_t i = 0; i < list.size(); ++i)
          std::cout << "  " << list[i].id << "\tfloor " << kAchievementFloors[i] << '\t'
                    << (list[i].unlocked ? "unlocked " + LocalTimeText(list[i].at) : std::string("locked")) << '\n';
      }
    });
  });
}

}  // namespace ff
