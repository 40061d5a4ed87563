#pragma once
// Choosing the services folder in the game: the game's own folder beside the profile, or one the
// player types (a folder a sync tool or a network share keeps in step). The choice is looked at
// once, when it is made, and kept as the sign-in setting; the path is only ever a folder for the
// services database, never handed to a shell.
#include <functional>
#include <string>

#include "platform/engine.hpp"
#include "platform/widgets.hpp"

namespace services_choice {

// What a look at a folder found.
enum class Found {
  Services,   // a services database is there: signing in joins it
  Empty,      // a folder the game can write, without one yet: signing in makes it
  NotFull,    // not a full path (it must start with "/" or "~/")
  Missing,    // no such folder
  NotFolder,  // something else is there
  ReadOnly,   // the game may not write there
};

struct Look {
  Found found = Found::NotFull;
  std::string folder;  // the full, normalised path looked at
  bool usable() const { return found == Found::Services || found == Found::Empty; }
};

// The longest folder path taken.
inline constexpr std::size_t kMaxPath = 1024;

// The game's own services folder: "services" in the profile folder; empty without a profile.
std::string OwnFolder(ff::Engine& engine);
// Looks at a typed folder ("~/" is the home folder). `make` creates a missing folder first (the
// game's own one), private to this user.
Look LookAt(const std::string& typed, bool make = false);
// The language text that says what was found.
int TextOf(Found found);
// Keeps a usable folder as the sign-in setting and signs in there (signing out of another first);
// the sign-in answers through the page's CloudOutcome.
void Choose(ff::Engine& engine, const Look& look);

// The field a folder is typed into, as the lobby's panel and the options page draw it: a dark
// box of `size` at `at` under `parent`, its text left-aligned in `fontSize`; Enter runs `onEnter`.
struct FieldLook {
  ff::Vec2 at, size;
  int depth = 0, colliderOrder = 0;
  int fontSize = 20;
  float textX = 0, textWidth = 0;
};
ff::TextField& FolderField(ff::Engine& engine, ff::Object& parent, const FieldLook& look,
                           std::function<void()> onEnter);

}  // namespace services_choice
