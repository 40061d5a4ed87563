// The start-up banner screens and web access, against a small HTTP server on the loopback address
// that this test starts: a sheet, a document and pictures, and servers that are slow, never
// answer, send too much or send garbage.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "activities/gdriver.hpp"
#include "activities/go_sheets.hpp"
#include "activities/opernurl.hpp"
#include "platform/web.hpp"
#include "scenes/scene_parts.hpp"
#include "support/launcher.hpp"
#include "support/png_maker.hpp"

namespace {

// A 1 x 1 PNG.
constexpr unsigned char kPngBytes[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00,
    0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff,
    0x89, 0x99, 0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
// The length is passed because the bytes contain zeros, at which a C string would end.
const std::string kPng(reinterpret_cast<const char*>(kPngBytes), sizeof kPngBytes);

// The constructor opens the listening socket, so url() is valid at once, but nothing is answered
// until run() starts the accepting thread. Each connection then gets a thread of its own, so a
// hanging request does not hold up the others. The destructor ends and joins them all.
class LoopbackServer {
 public:
  // Read by the serving threads without a lock: fill it before run(), or change it only while no
  // request is in flight.
  std::map<std::string, std::string> pages;  // path -> body
  // Counted as a connection starts to be served, before its answer is sent, so a count of 2 does
  // not mean that the second answer has arrived.
  std::atomic<int> requests{0};

  LoopbackServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, which lets the system pick a free one; getsockname below then tells
    // which it was. Test runs side by side therefore do not fight over a port.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    ::listen(fd_, 64);
  }
  void run() {
    thread_ = std::thread([this] {
      while (!stop_) {
        const int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) break;
        // A connection accepted while the server is stopping is closed unserved, so no new thread
        // is started for it.
        if (stop_) {
          ::close(c);
          break;
        }
        serving_.emplace_back([this, c] { serve(c); });
      }
    });
  }
  ~LoopbackServer() {
    // The flag goes first, so that an accept which returns now ends its loop and the sleeping
    // answers wake within about 20 ms. Shutting the socket down is what makes a blocked accept
    // return on Linux; closing it alone would not.
    stop_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    // The accepting thread is joined before the serving ones because it is the one that adds to
    // serving_; after this the list can no longer change. Without run() there is no thread to
    // join.
    if (thread_.joinable()) thread_.join();
    for (auto& t : serving_) t.join();
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  // Clients that give up in the middle of an answer are expected here. MSG_NOSIGNAL turns the
  // write to a closed connection into an ignored error instead of a signal that would end the test
  // process.
  void send(int c, const std::string& s) { (void)!::send(c, s.data(), s.size(), MSG_NOSIGNAL); }
  // Answers one request and closes the connection. The fixed paths are tried before pages, so an
  // entry in pages under one of those names would never be served.
  void serve(int c) {
    ++requests;
    char buf[4096];
    const ssize_t n = ::read(c, buf, sizeof buf);
    std::string req(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
    // The path lies between the first two spaces: "GET /ok HTTP/1.1" gives "/ok". An empty or
    // failed read has no space, gives an empty path and ends in the 404 answer.
    const auto sp = req.find(' '), sp2 = req.find(' ', sp + 1);
    const std::string path = sp == std::string::npos ? "" : req.substr(sp + 1, sp2 - sp - 1);
    // Sleeps in steps of 20 ms and looks at stop_ between them, so the destructor does not have to
    // wait out the 20 s of a hanging request.
    auto until = [this](int ms) {
      for (int i = 0; i < ms / 20 && !stop_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    if (path == "/hang") {
      until(20000);
    } else if (path == "/slow") {
      // Promises ten bytes and sends two; the other eight follow after 3 s, so a client that waits
      // would get a complete answer.
      send(c, "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nab");
      until(3000);
      send(c, "cdefghij");
    } else if (path == "/big") {
      // No length is declared, so the client cannot refuse by the header and has to count what
      // arrives: up to 64 x 64 KiB = 4 MiB.
      send(c, "HTTP/1.1 200 OK\r\n\r\n");
      const std::string chunk(64 * 1024, 'x');
      for (int i = 0; i < 64 && !stop_; ++i) send(c, chunk);
    } else if (path == "/garbage") {
      send(c, "\x01\x02 this is not http at all\r\n\r\n\xff\xfe");
    } else if (auto it = pages.find(path); it != pages.end()) {
      send(c, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(it->second.size()) +
                  "\r\nConnection: close\r\n\r\n" + it->second);
    } else {
      send(c, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
    }
    ::close(c);
  }
  int fd_ = -1;
  int port_ = 0;
  // Atomic because the destructor sets it while the accepting and serving threads read it.
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::vector<std::thread> serving_;
};

TEST(WebTest, DownloadsKeepTheirLimits) {
  LoopbackServer server;
  server.pages["/ok"] = "hello";
  server.run();
  // Waited out, "/slow" takes 3 s and "/hang" 20 s, so the bound of 3 s below holds only if the
  // limits cut them off.
  const ff::web::Limits tight{500, 800, 1000};
  struct Case {
    const char* path;
    bool ok;
  } cases[] = {{"/ok", true},   {"/slow", false},    {"/hang", false},
               {"/big", false}, {"/garbage", false}, {"/missing", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto began = std::chrono::steady_clock::now();
    const ff::web::Answer a = ff::web::FetchNow(server.url(c.path), tight);
    EXPECT_EQ(a.ok, c.ok) << a.error;
    // A failed download hands over nothing, not even the "ab" that "/slow" had already sent.
    EXPECT_EQ(a.body, c.ok ? "hello" : "");
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(3));
  }
}

TEST(WebTest, ADownloadRunsBesideTheFrameAndIsDroppedAtOnce) {
  LoopbackServer server;
  server.pages["/ok"] = "sheet";
  server.run();
  ff::web::Download ok(server.url("/ok"), ff::web::kTextLimits);
  // Polls for at least 3 s of real time before giving up; the assertion after it keeps take() from
  // being called on an unfinished download.
  for (int i = 0; i < 300 && !ok.ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(ok.ready());
  EXPECT_EQ(ok.take().body, "sheet");

  const auto began = std::chrono::steady_clock::now();
  {
    // Leaving this block destroys a download still waiting for a server that would hold it for 20
    // s. The 800 ms include the 100 ms slept here, so dropping it has to take less than 700 ms.
    ff::web::Download hang(server.url("/hang"), ff::web::kTextLimits);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(hang.ready());
  }
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(800));
}

TEST(WebTest, OnlyWebAddressesAreFetchedOrOpened) {
  struct Case {
    const char* url;
    bool web;
  } cases[] = {{"http://a.example/x", true},
               {"HTTPS://a.example", true},
               {"https://", false},
               {"ftp://a.example", false},
               {"file:///etc/passwd", false},
               {"javascript:alert(1)", false},
               {"http://a b", false},
               {"-h", false},
               {"", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(ff::web::IsWebAddress(c.url), c.web) << c.url;
    // The opener is tried with refused addresses alone, so the test never starts a real browser.
    if (!c.web) {
      EXPECT_FALSE(ff::web::OpenInBrowser(c.url)) << c.url;
    }
  }
  EXPECT_FALSE(ff::web::FetchNow("file:///etc/passwd", ff::web::kTextLimits).ok);
}

TEST(WebTest, OnlyPicturesThatDecodeAreShown) {
  EXPECT_TRUE(ff::web::DecodesAsPicture(kPng));
  EXPECT_FALSE(ff::web::DecodesAsPicture(""));
  EXPECT_FALSE(ff::web::DecodesAsPicture("<html>not a picture</html>"));
  // 30 bytes keep the PNG signature but end inside the first chunk: a right beginning is not
  // enough to be shown.
  EXPECT_FALSE(ff::web::DecodesAsPicture(kPng.substr(0, 30)));
}

TEST(WebTest, APictureIsJudgedByTheSizeItsHeaderDeclaresBeforeDecoding) {
  using ff::web::HeaderSize;
  // Takes ints because values above 0x7F in a braced list of signed chars would be a narrowing
  // error; the cast then stores each as one byte.
  const auto bytes = [](std::initializer_list<int> list) {
    std::string out;
    for (int b : list) out += static_cast<char>(b);
    return out;
  };
  // A JFIF segment, then a progressive frame of 16000 x 16000.
  const std::string jpeg = bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 'a',  'b',  0xFF, 0xC2, 0x00,
                                  0x0B, 0x08, 0x3E, 0x80, 0x3E, 0x80, 0x01, 0x01, 0x11, 0x00});
  // A 16 x 16 screen, a control extension, then a frame of 16000 x 16000.
  const std::string gif = std::string("GIF89a") + bytes({0x10, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00}) +
                          bytes({0x21, 0xF9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00}) +
                          bytes({0x2C, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3E, 0x80, 0x3E, 0x00});
  // 26 bytes end right after the height field. Width and height are little-endian at offsets 18
  // and 22: the width is 0x40 = 64, and the height bytes C0 FF FF FF are -64, the sign that marks
  // rows stored from the top. The size must come out as 64, not negative.
  std::string bmp(26, '\0');
  bmp[0] = 'B', bmp[1] = 'M', bmp[18] = 0x40, bmp[22] = static_cast<char>(0xC0),
  bmp[23] = bmp[24] = bmp[25] = static_cast<char>(0xFF);
  struct Case {
    const char* what;
    std::string bytes;
    std::int64_t width, height;  // 0: no size read
  } cases[] = {
      {"png", fftest::makePng(3, 2), 3, 2},
      {"jpeg, its frame after another segment", jpeg, 16000, 16000},
      {"gif, its first frame larger than its screen", gif, 16000, 16000},
      {"bmp stored top row first", bmp, 64, 64},
      {"png cut short", kPng.substr(0, 20), 0, 0},
      {"jpeg without a frame", bytes({0xFF, 0xD8, 0xFF, 0xD9}), 0, 0},
      {"text", "<html>not a picture</html>", 0, 0},
  };
  // The PNG cut to 20 bytes still has its width, at offsets 16 to 19, but not the height after it,
  // so no size may be reported from half a header.
  for (const Case& c : cases) {
    const auto size = HeaderSize(c.bytes);
    // These cases end here, since there is no size to look into below.
    if (c.width == 0) {
      EXPECT_FALSE(size) << c.what;
      continue;
    }
    ASSERT_TRUE(size) << c.what;
    EXPECT_EQ(size->width, c.width) << c.what;
    EXPECT_EQ(size->height, c.height) << c.what;
  }
  EXPECT_NE(ff::web::PictureRefusal(jpeg), "");
  EXPECT_NE(ff::web::PictureRefusal(gif), "");
}

TEST(WebTest, APictureThatDecodesLargerThanTheBoundIsRefusedAtOnce) {
  // Under the download limit once compressed, and gigabytes once decoded: refused by its header.
  const std::string huge = fftest::makePng(16000, 16000);
  // The clock starts after the picture has been made, so it times the refusal alone. Decoded at
  // four bytes a pixel, the picture would take 16000 x 16000 x 4 = 1,024,000,000 bytes.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(ff::web::DecodesAsPicture(huge));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  EXPECT_NE(ff::web::PictureRefusal(huge).find("16000 x 16000 pixels"), std::string::npos)
      << ff::web::PictureRefusal(huge);
  EXPECT_TRUE(ff::web::DecodesAsPicture(fftest::makePng(4096, 4096))) << "the bound itself decodes";
  // One column more than the bound is already refused.
  EXPECT_FALSE(ff::web::DecodesAsPicture(fftest::makePng(4097, 4096)));
}

// Pins the exact splitting, odd results included. Columns and rows count from 1. In row 3 the
// first cell is one character long, its tab is passed over and column 1 reads as x, tab, b; c and
// d move to columns 2 and 3, and column 4 has no answer. Changing the search would change which
// cells such rows give.
TEST(GoSheetsTest, CellsAreReadWithTheTabSearchOneCharacterIn) {
  const std::string sheet =
      "head\tB1\tC1\n"
      "xy\tb\tc\td\n"
      "x\tb\tc\td\n"
      "xy\t\tc\td\n"
      "ab\tcr\r\n"
      "\n";
  struct Case {
    int column, row;
    const char* value;  // null: no answer
  } cases[] = {
      {1, 1, "head"},  {2, 1, "B1"},    {3, 1, "C1"},    {1, 2, "xy"},    {2, 2, "b"}, {4, 2, "d"},
      {1, 3, "x\tb"},  {2, 3, "c"},     {3, 3, "d"},     {4, 3, nullptr},  // a one-character first cell shifts
      {2, 4, "\tc"},   {3, 4, "d"},                                        // so does an empty cell
      {2, 5, "cr\r"},                                                      // other line ends stay
      {1, 6, nullptr}, {1, 9, nullptr}, {5, 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "column " << c.column << " row " << c.row);
    const auto v = GoSheets::ReadCell(sheet, c.column, c.row);
    if (c.value) {
      ASSERT_TRUE(v.has_value());
      EXPECT_EQ(*v, c.value);
    } else {
      EXPECT_FALSE(v.has_value());
    }
  }
}

// The sheet service is written without a closing slash and the file service with one, because
// SheetAddress puts a slash before the id and FileAddress joins the id directly. An unknown key
// throws, and settings without values give an empty sheet address.
TEST(GoSheetsTest, SettingsReadFromLinesAndBuildTheAddresses) {
  PromotionSettings s;
  s.Read(
      "# banners\nsheet_service = https://sheets.example/d\nsheet_id = ID7\napp_id=fivefold\n"
      "file_service = https://files.example/f/\ndocument_id = DOC\n");
  EXPECT_EQ(s.SheetAddress(), "https://sheets.example/d/ID7/export?format=tsv&id=ID7&gid=0");
  EXPECT_EQ(s.FileAddress("P1"), "https://files.example/f/P1");
  EXPECT_EQ(s.app_id, "fivefold");
  EXPECT_THROW(s.Read("colour = red\n"), std::invalid_argument);
  EXPECT_EQ(PromotionSettings{}.SheetAddress(), "");
}

// The banner screen with a lobby after it; the sheet's address comes from the test.
std::string gSheetUrl;
// Passed to the launcher as a plain function, which cannot capture anything; that is why the
// sheet's address travels in gSheetUrl. A test has to set it before launching, as it is read when
// "1_AD" is built.
void promoScenes(ff::Engine& e) {
  e.registerScene("1_AD", [](ff::Engine& en) {
    auto& root = scenes::addPlainUiRoot(en, ff::Color::rgb(0));
    activities::BuildCrossPromotion(en, root);
    auto* d = en.find("GDriver")->get<GDriver>();
    // Set after the build so that these values replace whatever it put there. "me" is the name by
    // which the rows of sheet() count as this game's own.
    d->URL_GSHEET = gSheetUrl;
    d->APPID = "me";
  });
  e.registerScene("3_Lobby", [](ff::Engine& en) { scenes::addPlainUiRoot(en, ff::Color::rgb(0)); });
}

class GDriverTest : public ::testing::Test {
 protected:
  fftest::GameLauncher game{0x5eed, &promoScenes};
  // The address is global and would otherwise reach the next test, where the runs without a sheet
  // count on it being empty.
  void TearDown() override { gSheetUrl.clear(); }
  GDriver& driver() { return *game.engine->find("GDriver")->get<GDriver>(); }
  // Frames until the condition holds, giving the downloads real time; false after 5 s.
  template <class F>
  bool framesUntil(F done) {
    // Game time passes here too, one frame per round, so the screen's own timers go on while a
    // test waits.
    for (int i = 0; i < 500; ++i) {
      if (done()) return true;
      game.frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
  }
  static std::string sheet(const std::vector<std::string>& games, const std::string& picture,
                           const std::map<int, std::string>& events) {
    std::string s = "title\tx\n--\tx\n";
    for (std::size_t k = 0; k < 5; ++k)
      s += "row\t" + games[k] + "\t" + picture + "\tland\tstore" + std::to_string(k) + "\n";
    s += "--\tx\n";
    for (int e = 0; e < 100; ++e) {
      // Rows not given belong to "other", so this game has to pass over them.
      auto it = events.find(e);
      s += "ev\t" + (it == events.end() ? std::string("other\tE1\tE2\tE3\tnote") : it->second) + "\n";
    }
    return s;
  }
};

TEST_F(GDriverTest, TheFirstRunShowsNoBannerAndMovesOnAfterTwoSeconds) {
  game.launch("1_AD");
  EXPECT_EQ(game.store.getInt("FIRST_PLAY"), 1);
  EXPECT_FALSE(game.engine->find("AD_OB")->activeSelf());
  // 118 frames stay just under 2 s and the next two complete the 120.
  game.frames(118);
  EXPECT_EQ(game.engine->sceneName(), "1_AD");
  game.frames(2);
  EXPECT_EQ(game.engine->sceneName(), "3_Lobby");
  EXPECT_EQ(game.store.getString("NOTICE1"), "");
}

TEST_F(GDriverTest, WithoutASheetTheScreenMovesOnAfterSevenSecondsWithNoEvents) {
  game.store.setInt("FIRST_PLAY", 1);
  // Leftovers of an earlier run, which must be cleared when no sheet can be had; otherwise an old
  // event would live on.
  game.store.setInt("EVENT1", 9);
  game.store.setString("NOTICE1", "old");
  game.launch("1_AD");
  game.frames(60 * 7 - 2);
  EXPECT_EQ(game.engine->sceneName(), "1_AD");
  // 418 frames have run so far; these three pass the 420 that make 7 s.
  game.frames(3);
  EXPECT_EQ(game.engine->sceneName(), "3_Lobby");
  EXPECT_EQ(game.store.getInt("EVENT1"), 0);
  EXPECT_EQ(game.store.getString("NOTICE1"), "");
}

TEST_F(GDriverTest, TheLaterOfTwoEventRowsWinsAndAnotherGamesBannerIsShown) {
  LoopbackServer server;
  server.pages["/sheet"] = sheet({"me", "me", "other", "me", "me"}, server.url("/pic"),
                                 {{10, "me\tA1\tB2\tC3\tfirst notice"}, {70, "me\tA4\tB50\tC6\tlater notice"}});
  server.pages["/pic"] = kPng;
  server.run();
  gSheetUrl = server.url("/sheet");
  game.store.setInt("FIRST_PLAY", 1);
  game.launch("1_AD");
  ASSERT_TRUE(framesUntil([&] { return game.store.getString("NOTICE1") != ""; }));
  EXPECT_EQ(game.store.getString("NOTICE1"), "later notice");
  EXPECT_EQ(game.store.getInt("EVENT1"), 4);
  EXPECT_EQ(game.store.getInt("EVENT2"), 50);
  EXPECT_EQ(game.store.getInt("EVENT3"), 6);
  // Slots count from 0: "other" is the third name, so its store address is the one at index 2.
  EXPECT_EQ(driver().randnum, 2) << "the one game that is not this one";
  EXPECT_EQ(driver().URL_STORE[2], "store2");
  ASSERT_TRUE(framesUntil([&] { return !driver().Img_Texture->picture.empty(); }));
  EXPECT_TRUE(game.engine->find("AD_OB")->activeSelf());
  EXPECT_EQ(server.requests.load(), 2) << "one sheet download, then cells from the text held, and the picture";
}

TEST_F(GDriverTest, APictureThatDoesNotDecodeIsNotShown) {
  LoopbackServer server;
  // No slot carries the name "me", so any of the five may be drawn, and all share the same bad
  // picture.
  server.pages["/sheet"] = sheet({"a", "b", "c", "d", "e"}, server.url("/bad"), {});
  server.pages["/bad"] = "<html>";
  server.run();
  gSheetUrl = server.url("/sheet");
  game.store.setInt("FIRST_PLAY", 1);
  game.launch("1_AD");
  // The second request is counted before its answer is sent, so the wait also asks for the banner
  // to be hidden. The five frames after it check that it stays so.
  ASSERT_TRUE(framesUntil([&] { return server.requests.load() >= 2 && !game.engine->find("AD_OB")->activeSelf(); }));
  game.frames(5);
  EXPECT_TRUE(driver().Img_Texture->picture.empty());
  EXPECT_FALSE(game.engine->find("AD_OB")->activeSelf());
}

TEST_F(GDriverTest, OnlyThisGameInTheSlotsMovesOnWithoutABanner) {
  LoopbackServer server;
  server.pages["/sheet"] = sheet({"me", "me", "me", "me", "me"}, server.url("/pic"), {});
  server.run();
  gSheetUrl = server.url("/sheet");
  game.store.setInt("FIRST_PLAY", 1);
  game.launch("1_AD");
  ASSERT_TRUE(framesUntil([&] { return driver().MoveNumber == 0; }));
  EXPECT_FALSE(game.engine->find("AD_OB")->activeSelf());
  // 2.5 s and the second after the event check, well before the 6 s of no answer.
  game.frames(60 * 4);
  EXPECT_EQ(game.engine->sceneName(), "3_Lobby");
}

}  // namespace

namespace {

// The second start-up screen, "2_AD", as the game builds it; the file service is the test's.
class SecondStartScreen : public ::testing::Test {
 protected:
  fftest::GameLauncher game;
  LoopbackServer server;
  opernurl& ad() { return *game.engine->find("opernurl")->get<opernurl>(); }
  // The order matters: start() provides the engine whose settings are changed, and loading "2_AD"
  // comes last so that the screen finds them. Calling it again starts the game over on the same
  // server.
  void startWithService(bool configured) {
    game.start();
    if (configured) {
      PromotionSettings& s = PromotionSettings::Of(*game.engine);
      s.file_service = server.url("/f/");
      s.document_id = "DOC";
    }
    game.load("2_AD");
  }
  bool framesUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 500; ++i) {
      if (done()) return true;
      game.frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
  }
  // Six banners whose picture id and store address share a number, P3 with store.example/3, so a
  // test can tell whether the two were taken from one banner. The second entity is a decoy: its
  // address must never turn up.
  static std::string document() {
    std::string members;
    for (int k = 1; k <= 6; ++k)
      members += (k > 1 ? "," : "") + std::string("\"UUID_IMG_") + std::to_string(k) + "\":\"P" + std::to_string(k) +
                 "\",\"URL_" + std::to_string(k) + "\":\"https://store.example/" + std::to_string(k) + "\"";
    return "{\"entities\":[{" + members + "},{\"URL_1\":\"https://never.example\"}]}";
  }
};

TEST_F(SecondStartScreen, WithNoDocumentConfiguredItMovesOnAtOnceKeepingTheChosenLanguage) {
  game.launch("1_AD");  // a player who has played before, then chose German
  EXPECT_EQ(game.engine->find("GDriver")->get<GDriver>()->NextScene, "2_AD") << "the first screen leads here";
  game.store.setInt("Language", 9);
  // The server is not running and no document is set, so the screen has to leave within the single
  // frame that follows.
  startWithService(false);
  game.frames(1);
  EXPECT_EQ(game.engine->sceneName(), "3_Lobby");
  EXPECT_EQ(game.store.getInt("Language"), 9) << "the player's language outlives the device's guess";
  EXPECT_EQ(server.requests.load(), 0);
}

TEST_F(SecondStartScreen, TheDrawnBannerIsShownUntilSkipped) {
  server.pages["/f/DOC/data"] = document();
  // The test does not fix which banner is drawn, so all six pictures are served. The request path
  // is the file service, the id and "/data".
  for (int k = 1; k <= 6; ++k) server.pages["/f/P" + std::to_string(k) + "/data"] = kPng;
  server.run();
  startWithService(true);
  ASSERT_TRUE(framesUntil([&] { return !ad().uitexture->picture.empty(); }));
  EXPECT_EQ(game.engine->sceneName(), "2_AD");
  // The ids are two characters long, so the last two of uuid_img are the drawn id: "P3" must go
  // with the address ending in 3.
  const std::string picked = ad().uuid_img.substr(ad().uuid_img.size() - 2);
  EXPECT_EQ(ad().url_game, "https://store.example/" + picked.substr(1)) << "the picture and the store of one banner";
  // The document and the one drawn picture; the other five are not fetched.
  EXPECT_EQ(server.requests.load(), 2);
  // Clicks as a player would, through the pointer at the middle of the button's collider, so its
  // position and hit test are covered too.
  const ff::Vec2 skip = game.engine->find("Btn_Skip")->get<ff::Collider>()->worldBox().center;
  game.engine->pointerMove(skip);
  game.engine->pointerDown(skip);
  game.engine->pointerUp(skip);
  game.frames(2);
  EXPECT_EQ(game.engine->sceneName(), "3_Lobby");
}

TEST_F(SecondStartScreen, TheBackKeyLeavesTheBannerAsItsSkipButtonDoes) {
  server.pages["/f/DOC/data"] = document();
  for (int k = 1; k <= 6; ++k) server.pages["/f/P" + std::to_string(k) + "/data"] = kPng;
  server.run();
  startWithService(true);
  ASSERT_TRUE(framesUntil([&] { return !ad().uitexture->picture.empty(); }));
  // Makes sure the screen has not already left by itself, which would let the check after the back
  // key pass for nothing.
  ASSERT_EQ(game.engine->sceneName(), "2_AD");
  game.engine->backKey();
  game.frames(2);
  EXPECT_EQ(game.engine->sceneName(), "3_Lobby");
}

TEST_F(SecondStartScreen, AnyDownloadFaultMovesOnWithoutWaitingForTheTimer) {
  struct Case {
    const char* what;
    std::string documentBody;
    int requests;
  };
  // The count tells where each run stopped: the first three fail on the document and ask for no
  // picture, while the last has a sound document and fails on the picture, its second request.
  const Case cases[] = {
      {"not JSON", "<html>", 1},
      {"no entities", "{\"entities\":[]}", 1},
      {"members missing", "{\"entities\":[{\"UUID_IMG_1\":\"P1\"}]}", 1},
      {"a picture that does not decode", document(), 2},
  };
  // Starts like a GIF, so looking at the first bytes alone would take it for a picture.
  for (int k = 1; k <= 6; ++k) server.pages["/f/P" + std::to_string(k) + "/data"] = "GIF89a but not really";
  server.run();
  // Between two runs no request is in flight, so the page may change.
  for (const Case& c : cases) {
    server.pages["/f/DOC/data"] = c.documentBody;
    // The server and its counter live through all four runs, so each run is judged by the
    // difference.
    const int before = server.requests.load();
    startWithService(true);
    // Well within the 15 s of the screen's own timer (500 frames are 8.3 s of game time).
    EXPECT_TRUE(framesUntil([&] { return game.engine->sceneName() == "3_Lobby"; })) << c.what;
    EXPECT_EQ(server.requests.load() - before, c.requests) << c.what;
  }
}

}  // namespace
