/*
 * Turns a typed path into a checked folder and makes a usable one the place to sign in. LookAt()
 * goes through its checks in order, and the first that fails decides the Found value: the text and
 * its shape, creation if asked for, existence, kind, write access. Choose() relies on the
 * normalised path from that look when it compares it with the folder in use. FolderField() builds
 * the input box and holds it to the same length limit.
 */
#include "flow/services_choice.hpp"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/files.hpp"
#include "platform/game_services.hpp"
#include "record/gpc_save_load.hpp"

namespace services_choice {

namespace fs = std::filesystem;

namespace {
// Texts of what was found.
constexpr int kFoundServices = 1853, kFoundEmpty = 1854, kNotFull = 1855, kMissing = 1856, kNotFolder = 1857,
              kReadOnly = 1858;
}  // namespace

std::string OwnFolder(ff::Engine& engine) {
  const std::string& profile = engine.device().profileDir;
  return profile.empty() ? std::string() : (fs::path(profile) / "services").lexically_normal().string();
}

Look LookAt(const std::string& typed, bool make) {
  Look look;
  // Printable UTF-8 of a sensible length, and a full path: nothing relative to wherever the game
  // was started from.
  if (!ff::services_bounds::Printable(typed, kMaxPath)) return look;
  fs::path path;
  if (typed.starts_with("~/") || typed == "~") {
    const char* home = std::getenv("HOME");
    if (!home || *home != '/') return look;
    // "~/games" drops two characters and a lone "~" drops one, which leaves the home folder
    // itself.
    path = fs::path(home) / typed.substr(typed.size() > 1 ? 2 : 1);
  } else if (typed.front() == '/') {
    path = typed;
  } else {
    return look;
  }
  path = path.lexically_normal();
  look.folder = path.string();
  // Without its closing slash a folder has one spelling, which Choose() needs for its comparison;
  // the root "/" keeps it.
  if (look.folder.size() > 1 && look.folder.back() == '/') look.folder.pop_back();
  std::error_code ec;
  if (make && !fs::exists(path, ec)) {
    try {
      ff::makePrivateFolder(path);
    } catch (const std::exception&) {
      look.found = Found::ReadOnly;
      return look;
    }
  }
  const fs::file_status st = fs::status(path, ec);
  // A path that cannot be examined counts as missing too.
  if (ec || !fs::exists(st)) {
    look.found = Found::Missing;
    return look;
  }
  if (!fs::is_directory(st)) {
    look.found = Found::NotFolder;
    return look;
  }
  // Creating a file in a folder takes both write and search permission.
  if (::access(look.folder.c_str(), W_OK | X_OK) != 0) {
    look.found = Found::ReadOnly;
    return look;
  }
  look.found = fs::exists(path / ff::ServicesFolder::kFileName, ec) ? Found::Services : Found::Empty;
  return look;
}

int TextOf(Found found) {
  switch (found) {
    case Found::Services: return kFoundServices;
    case Found::Empty: return kFoundEmpty;
    case Found::NotFull: return kNotFull;
    case Found::Missing: return kMissing;
    case Found::NotFolder: return kNotFolder;
    case Found::ReadOnly: return kReadOnly;
  }
  // Reached only by a value outside the enum.
  return kNotFull;
}

void Choose(ff::Engine& engine, const Look& look) {
  if (!look.usable()) return;
  auto& prefs = engine.prefs();
  GPC_SaveLoad& gpc = GPC_SaveLoad::Instance();
  // Signing out comes before the new folder is stored; a player already signed in at this same
  // folder stays signed in.
  if (gpc.IsLogined() && ff::gameServices().Folder() != look.folder) gpc.SignOut();
  prefs.setString(services_pref::Folder, look.folder);
  // A name already stored is kept. Otherwise the login name is taken if it passes as a player
  // name, else "Player".
  if (prefs.getString(services_pref::Name).empty()) {
    const char* login = std::getenv("USER");
    prefs.setString(services_pref::Name, login && ff::services_bounds::PlayerName(login) ? login : "Player");
  }
  // Asked afresh because of the sign-out above, and only once folder and name are stored.
  if (!gpc.IsLogined()) SocialManager::Instance().Login_Go();
}

ff::TextField& FolderField(ff::Engine& engine, ff::Object& parent, const FieldLook& look,
                           std::function<void()> onEnter) {
  auto& field = engine.createUI("Field_Folder", &parent);
  field.position = look.at;
  field.add<ff::Panel>(look.size, ff::Color::rgb(0x0d0a10), look.depth);
  field.add<ff::Collider>(look.size, look.colliderOrder);
  auto& text = engine.createUI("Label", &field);
  text.position = {look.textX, 0};
  auto& label = text.add<ff::Label>("", static_cast<float>(look.fontSize), ff::Align::Left);
  label.color = ff::colors::white;
  // One layer above the panel, so the text is not hidden by the box.
  label.depth = look.depth + 1;
  label.font = 0;  // a path is drawn in the Latin font whatever the language
  label.box(look.textWidth);
  label.minScale = 0.6f;
  auto& textField = field.add<ff::TextField>();
  textField.label = &label;
  textField.hint = "/…";
  textField.maxBytes = kMaxPath;
  textField.onEnter = std::move(onEnter);
  return textField;
}

}  // namespace services_choice
