// Choosing the services folder in the game: what a look at a folder finds, the text field the
// player types it into, and the lobby's sign-in panel that puts them together.
#include "flow/services_choice.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "flow/lobby_script.hpp"
#include "flow/save_watch.hpp"
#include "platform/widgets.hpp"
#include "record/gpc_save_load.hpp"
#include "support/launcher.hpp"
#include "tables/data_table_manager.hpp"

namespace {

namespace fs = std::filesystem;
using services_choice::Found;

class Folders : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    char name[] = "/tmp/fivefold-choice-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir = name;
    fs::create_directories(dir / "empty");
    fs::create_directories(dir / "shared");
    std::ofstream(dir / "shared" / ff::ServicesFolder::kFileName) << "";
    std::ofstream(dir / "a-file") << "x";
  }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(Folders, ALookSaysWhatIsThere) {
  const std::string d = dir.string();
  const struct {
    std::string typed;
    Found found;
  } cases[] = {
      {"", Found::NotFull},
      {"relative/folder", Found::NotFull},  // nothing relative to wherever the game started
      {"./empty", Found::NotFull},
      {d + "/empty\n", Found::NotFull},  // control characters are no path
      {d + "/missing", Found::Missing},
      {d + "/a-file", Found::NotFolder},
      {d + "/empty", Found::Empty},
      {d + "/empty/", Found::Empty},
      {d + "/shared/../empty", Found::Empty},
      {d + "/shared", Found::Services},
      {"/" + std::string(services_choice::kMaxPath, 'a'), Found::NotFull},
  };
  for (const auto& c : cases) EXPECT_EQ(services_choice::LookAt(c.typed).found, c.found) << c.typed;
  EXPECT_EQ(services_choice::LookAt(d + "/shared/../empty/").folder, d + "/empty");
  // Only the game's own folder is made when it is missing, private to the player.
  const auto made = services_choice::LookAt(d + "/own/services", true);
  EXPECT_EQ(made.found, Found::Empty);
  EXPECT_EQ(fs::status(d + "/own/services").permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_FALSE(fs::exists(d + "/missing"));
}

TEST_F(Folders, HomeIsTheHomeFolder) {
  const char* was = std::getenv("HOME");
  const std::string saved = was ? was : "";
  ::setenv("HOME", dir.c_str(), 1);
  EXPECT_EQ(services_choice::LookAt("~/shared").found, Found::Services);
  EXPECT_EQ(services_choice::LookAt("~/shared").folder, (dir / "shared").string());
  ::setenv("HOME", "relative", 1);
  EXPECT_EQ(services_choice::LookAt("~/shared").found, Found::NotFull);
  if (was)
    ::setenv("HOME", saved.c_str(), 1);
  else
    ::unsetenv("HOME");
}

TEST_F(Folders, AFolderTheGameMayNotWriteIsSaidSo) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes everywhere";
  fs::permissions(dir / "empty", fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(services_choice::LookAt((dir / "empty").string()).found, Found::ReadOnly);
  fs::permissions(dir / "empty", fs::perms::owner_all);
}

TEST(TextField, KeepsWholeCharactersOfTextOnly) {
  fftest::GameLauncher game;
  ff::Engine& e = game.start();
  auto& o = e.createUI("Field");
  auto& label = o.add<ff::Label>("", 20);
  auto& field = o.add<ff::TextField>();
  field.label = &label;
  field.maxBytes = 8;
  const struct {
    const char* typed;
    const char* kept;
  } cases[] = {
      {"ab\tc\x7f", "abc"},  // control characters are dropped
      {"\xc3(x", "(x"},      // a broken sequence is dropped, what follows kept
      {"\xe2\x82", ""},      // cut short
      {"\xc0\xaf", ""},      // an overlong "/"
      {"\xed\xa0\x80", ""},  // a surrogate
      {"\xc2\x85", ""},      // a C1 control
      {"h\xc3\xa9h\xc3\xa9", "h\xc3\xa9h\xc3\xa9"},
      {"12345678\xed\x95\x9c", "12345678"},  // over maxBytes: nothing past it
      {"1234567\xed\x95\x9c", "1234567"},    // a character that does not fit whole is left out
  };
  for (const auto& c : cases) {
    field.text.clear();
    field.type(c.typed);
    EXPECT_EQ(field.text, c.kept) << c.typed;
  }
  field.text = "a\xed\x95\x9c\xc3\xa9";
  field.erase(1);
  EXPECT_EQ(field.text, "a\xed\x95\x9c");
  field.erase(5);
  EXPECT_EQ(field.text, "");
}

TEST(TextField, TypingReachesOnlyTheFocusedField) {
  fftest::GameLauncher game;
  ff::Engine& e = game.start();
  auto& o = e.createUI("Field");
  auto& label = o.add<ff::Label>("", 20);
  auto& field = o.add<ff::TextField>();
  field.label = &label;
  int entered = 0;
  field.onEnter = [&] { ++entered; };
  e.typeText("lost");  // no field asks for text: dropped
  game.frames(1);
  EXPECT_EQ(field.text, "");
  field.focus(true);
  EXPECT_TRUE(e.textInput());
  e.typeText("/srv/sync");
  game.frames(1);
  e.eraseKey();
  e.typeText("c");
  e.enterKey();
  game.frames(1);
  EXPECT_EQ(field.text, "/srv/sync");
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(label.text.rfind("/srv/sync", 0), 0u);
  // A second field takes the focus from the first; the first letting go later keeps it on.
  auto& other = e.createUI("Other").add<ff::TextField>();
  other.focus(true);
  EXPECT_FALSE(field.focused());
  field.focus(false);
  EXPECT_TRUE(e.textInput());
  field.focus(true);
  o.setActive(false);  // a hidden field lets go of the text input
  EXPECT_FALSE(e.textInput());
  EXPECT_FALSE(field.focused());
}

class SignInPanel : public Folders {
 protected:
  ff::FolderGameServices services;  // the game's own client, on the folders of the test
  fftest::GameLauncher game;
  void SetUp() override {
    Folders::SetUp();
    ff::setGameServices(&services);
  }
  void TearDown() override {
    game.stop();
    ff::setGameServices(nullptr);
    Folders::TearDown();
  }
  Lobby_Script& open() {
    game.device.profileDir = (dir / "profile").string();
    game.launch("3_Lobby");
    auto& l = *Lobby_Script::instance;
    l.Btn_Lobby_(lobby_state::Option);
    l.Btn_Lobby_(lobby_state::SignIn);
    game.frames(1);
    return l;
  }
  std::string text(int n) { return DataTableManager::instance->GetLanguageData(n); }
  // Frames until the services answer (they answer on another thread).
  void settle() {
    for (int i = 0; i < 600 && !GPC_SaveLoad::Instance().IsLogined(); ++i) {
      game.frames(1);
      ::usleep(1000);
    }
  }
};

TEST_F(SignInPanel, ATypedFolderIsLookedAtAtOnceAndSignedInTo) {
  auto& l = open();
  ASSERT_TRUE(l.UI_GPC->activeSelf());
  ASSERT_NE(l.Field_Folder, nullptr);
  l.Field_Folder->focus(true);
  game.engine->typeText((dir / "missing").string());
  game.engine->enterKey();
  game.frames(1);
  EXPECT_EQ(l.Label_Found->text, text(1856));
  EXPECT_EQ(game.store.getString(services_pref::Folder), "") << "a folder that is not there is not kept";

  l.Field_Folder->setValue((dir / "empty").string());
  l.to_typed_folder();
  EXPECT_EQ(l.Label_Found->text, text(1854));
  EXPECT_EQ(game.store.getString(services_pref::Folder), (dir / "empty").string());
  settle();
  ASSERT_TRUE(GPC_SaveLoad::Instance().IsLogined());
  game.frames(2);
  EXPECT_TRUE(fs::exists(dir / "empty" / ff::ServicesFolder::kFileName));
  EXPECT_EQ(l.Label_Found->text.rfind(text(1503), 0), 0u) << l.Label_Found->text;
  // The same folder again: already signed in there, and said so at once.
  l.to_typed_folder();
  EXPECT_EQ(l.Label_Found->text.rfind(text(1503), 0), 0u) << l.Label_Found->text;
  EXPECT_TRUE(GPC_SaveLoad::Instance().IsLogined());
  // Back returns to the options it was opened from; the back key does too.
  l.tox_gpc();
  game.frames(1);
  EXPECT_EQ(l.Lobby_State, lobby_state::Option);
  l.Btn_Lobby_(lobby_state::SignIn);
  game.frames(1);
  game.engine->backKey();
  game.frames(1);
  EXPECT_EQ(l.Lobby_State, lobby_state::Option);
}

TEST_F(SignInPanel, TheGamesOwnFolderIsBesideTheProfile) {
  auto& l = open();
  l.to_own_folder();
  const std::string own = (dir / "profile" / "services").string();
  EXPECT_EQ(services_choice::OwnFolder(*game.engine), own);
  EXPECT_EQ(game.store.getString(services_pref::Folder), own);
  EXPECT_EQ(l.Field_Folder->text, own);
  EXPECT_TRUE(fs::is_directory(own));
  settle();
  EXPECT_TRUE(GPC_SaveLoad::Instance().IsLogined());
  // Without a profile folder there is no own folder to offer.
  game.device.profileDir.clear();
  game.launch("3_Lobby");
  Lobby_Script::instance->Btn_Lobby_(lobby_state::SignIn);
  Lobby_Script::instance->to_own_folder();
  EXPECT_EQ(Lobby_Script::instance->Label_Found->text, text(1860));
}

// A store that fails its writes until told otherwise.
class FailingStore final : public ff::CachedStore {
 public:
  bool failing = false;

 protected:
  void persist(std::span<const Write>, bool) override {
    if (failing) throw std::runtime_error("disk full");
  }
};

TEST(SaveWatch, SavingThatStopsAndWorksAgainIsToldOnce) {
  FailingStore store;
  fftest::GameLauncher game;
  game.prefs = &store;
  ff::Engine& e = game.start();
  EXPECT_EQ(SaveStateNotice(e), 0);
  store.failing = true;
  store.setInt("x", 1);
  EXPECT_EQ(SaveStateNotice(e), 1862);
  store.setInt("x", 2);
  EXPECT_EQ(SaveStateNotice(e), 0);  // told once
  store.failing = false;
  store.setInt("x", 3);
  EXPECT_EQ(SaveStateNotice(e), 1863);
  EXPECT_EQ(SaveStateNotice(e), 0);
  // A run that starts unable to save says so at its first look.
  store.failing = true;
  store.setInt("x", 4);
  ff::Engine& again = game.start();
  EXPECT_EQ(SaveStateNotice(again), 1864);
}

}  // namespace
