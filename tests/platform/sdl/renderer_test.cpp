// The SDL renderer drawn offscreen: placement and letterboxing, fills, pictures, texts in every
// script the game ships, the caches, screenshots.
#include "platform/sdl/renderer.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/widgets.hpp"
#include "support/engine_fixture.hpp"
#include "support/png_maker.hpp"

namespace fs = std::filesystem;

namespace {

// A data folder of our own with a square picture as SVG; the PNG twin comes from a screenshot.
class TempData {
 public:
  // The folder carries the running test's name, so tests with different names keep apart. That
  // name exists only while a test runs, so a TempData has to be made inside one, as a fixture
  // member is.
  TempData() {
    dir_ = fs::temp_directory_path() /
           ("fivefold-sdl-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_ / "art");
    std::ofstream(dir_ / "art" / "square.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)"
        << R"(<rect x="0" y="0" width="64" height="64" fill="#ffffff"/></svg>)";
  }
  ~TempData() {
    // With an error code remove_all reports a failed removal instead of throwing; an exception
    // leaving a destructor would end the program.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

// Tells drawn pixels from a black background. The channels are added as int, so the sum cannot
// wrap; a faint grey edge of 40, 40, 40 gives 120 and does not count.
bool inked(ff::Color c) { return c.r + c.g + c.b > 120; }

// The edges start inverted, so the first inked pixel sets all four. With no ink they keep these
// values and the centres mean nothing, so check count first.
struct InkBox {
  int count = 0, left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
  float centreX() const { return (left + right) * 0.5f; }
  float centreY() const { return (top + bottom) * 0.5f; }
};

// Scans from x0, y0 up to but not including x1, y1. The edges found are themselves inked pixels,
// so a width is right - left + 1.
InkBox inkIn(const ff::sdl::Image& img, int x0, int y0, int x1, int y1) {
  InkBox b;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (inked(img.at(x, y))) {
        ++b.count;
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
      }
  return b;
}

// Turns UTF-8 into code points so glyphs can be asked for one by one. The lead byte gives the
// length and the high bits, and each following byte adds six: C3 A9 gives 3, then 3 << 6 | 0x29 =
// E9. Input has to be well formed, as the literals here are; the following bytes are not checked.
std::u32string decode(const std::string& s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < len; ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
    out += cp;
    i += static_cast<std::size_t>(len);
  }
  return out;
}

class SdlRendererTest : public fftest::EngineFixture {
 protected:
  TempData data;
  // Declared after data, so it is destroyed first, while its data folder still exists.
  std::unique_ptr<ff::sdl::SdlRenderer> renderer;

  void SetUp() override {
    // Black is what inked() and inkIn() take for empty; a test that sets another colour has to put
    // black back before it counts ink.
    engine.clearColor = ff::colors::black;
    use(720, 1280);
  }
  // A new renderer also starts with empty caches and counters, so stats from before a call to
  // use() cannot be compared with later ones.
  void use(int w, int h) { renderer = ff::sdl::makeSoftwareRenderer(data.dir(), w, h); }
  // Advances the engine by one 60th of a second before drawing, so calling it twice gives two
  // successive frames, not the same one again.
  ff::sdl::Image frame() {
    engine.tick(1.0f / 60.0f);
    engine.draw(*renderer);
    return renderer->readPixels();
  }
  // The reference stays good until the object is destroyed. The shadow is off so that only the
  // letters count in the measured ink.
  ff::Label& label(const std::string& text, ff::Vec2 at, int font = 0) {
    auto& o = engine.createUI("Label_" + std::to_string(engine.objectCount()));
    o.position = at;
    auto& l = o.add<ff::Label>(text, 40);
    l.font = font;
    l.shadow = false;
    return l;
  }
  ff::Sprite& sprite(const std::string& picture, ff::Vec2 at, ff::Vec2 size) {
    auto& o = engine.createUI("Sprite_" + std::to_string(engine.objectCount()));
    o.position = at;
    return o.add<ff::Sprite>(picture, size);
  }
};

TEST_F(SdlRendererTest, ReferencePixelsLandScaledAndCentredWithBars) {
  auto& o = engine.createUI("Block");
  // Position is the centre, so the block covers 100 to 200 across and 200 to 300 down.
  o.position = {150, 250};
  o.add<ff::Panel>(ff::Vec2{100, 100}, ff::colors::red);
  engine.clearColor = ff::Color::rgb(0x204060);
  struct Case {
    int w, h;
    float scale, x, y;  // where the reference layout lands
  };
  // The scale is the smaller of the two ratios to 720 x 1280, and what is left over is split into
  // two bars. For 500 x 640 that is min(0.69, 0.5) = 0.5: the layout is 360 wide and each bar (500
  // - 360) / 2 = 70. For 360 x 800 the layout is 640 high and each bar is 80.
  for (const Case c : {Case{720, 1280, 1, 0, 0}, Case{360, 640, 0.5f, 0, 0}, Case{500, 640, 0.5f, 70, 0},
                       Case{360, 800, 0.5f, 0, 80}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    use(c.w, c.h);
    const ff::sdl::Image img = frame();
    ASSERT_EQ(img.width, c.w);
    // Maps a reference position to a target pixel: on 500 x 640 the block's centre (150, 250) is
    // read at (145, 125).
    auto px = [&](float rx, float ry) {
      return img.at(static_cast<int>(c.x + rx * c.scale), static_cast<int>(c.y + ry * c.scale));
    };
    EXPECT_EQ(px(150, 250), ff::colors::red);
    // The samples stay 4 units away from the block's edges, which is still 2 pixels at half scale,
    // so rounding at an edge cannot decide the result.
    EXPECT_EQ(px(104, 204), ff::colors::red);  // just inside the corner
    EXPECT_EQ(px(96, 250), ff::Color::rgb(0x204060));
    EXPECT_EQ(px(150, 304), ff::Color::rgb(0x204060));
    EXPECT_EQ(px(700, 1270), ff::Color::rgb(0x204060));
    if (c.x > 0) {
      // The bars stay black although the clear colour is now blue: that colour fills only the
      // layout. With bars of 70 on a width of 500 the samples are columns 68 and 431, just outside
      // the layout's 70 to 429.
      EXPECT_EQ(img.at(static_cast<int>(c.x) - 2, c.h / 2), ff::colors::black);
      EXPECT_EQ(img.at(c.w - static_cast<int>(c.x) + 1, c.h / 2), ff::colors::black);
    }
    if (c.y > 0) {
      EXPECT_EQ(img.at(c.w / 2, static_cast<int>(c.y) - 2), ff::colors::black);
      EXPECT_EQ(img.at(c.w / 2, c.h - static_cast<int>(c.y) + 1), ff::colors::black);
    }
  }
}

TEST_F(SdlRendererTest, FillAmountCutsThePicture) {
  auto& s = sprite("square", {360, 640}, {200, 200});
  struct Case {
    ff::FillMode mode;
    float fill;
    float share;               // of the box inked
    ff::Vec2 inside, outside;  // offsets from the centre
  };
  // Horizontal fills from the left, vertical from the bottom, radial clockwise from the top. At
  // 0.875 the radial fill ends at 315 degrees, leaving a wedge between the upper left diagonal and
  // the top. The point (-80, -20) lies at about 284 degrees and is drawn; (-20, -80) at about 346
  // is not.
  for (const Case c : {Case{ff::FillMode::Horizontal, 0.5f, 0.5f, {-50, 0}, {50, 0}},
                       Case{ff::FillMode::Vertical, 0.5f, 0.5f, {0, 50}, {0, -50}},
                       Case{ff::FillMode::Radial, 0.25f, 0.25f, {50, -50}, {-50, -50}},
                       Case{ff::FillMode::Radial, 0.5f, 0.5f, {50, 50}, {-50, 50}},
                       Case{ff::FillMode::Radial, 0.875f, 0.875f, {-80, -20}, {-20, -80}},
                       Case{ff::FillMode::Horizontal, 1.0f, 1.0f, {90, 90}, {0, 110}}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + " " + std::to_string(c.fill));
    s.fillMode = c.mode;
    s.fill = c.fill;
    const ff::sdl::Image img = frame();
    // The area is exactly the sprite's box, 200 x 200 around (360, 640), so the count divided by
    // 40000 is the share drawn. The tolerance of 0.02 allows 800 pixels along the cut.
    const InkBox ink = inkIn(img, 260, 540, 460, 740);
    EXPECT_NEAR(ink.count / (200.0 * 200.0), c.share, 0.02);
    EXPECT_TRUE(inked(img.at(360 + static_cast<int>(c.inside.x), 640 + static_cast<int>(c.inside.y))));
    EXPECT_FALSE(inked(img.at(360 + static_cast<int>(c.outside.x), 640 + static_cast<int>(c.outside.y))));
  }
}

TEST_F(SdlRendererTest, PicturesFromSvgAndPngTakeTintAndAlpha) {
  // A screenshot of a white frame is our PNG.
  {
    // 36 x 64 has the proportions of the reference layout, so the picture gets no black bars and
    // is white from edge to edge. It has to be saved before the sprite below asks for "plain".
    auto shot = ff::sdl::makeSoftwareRenderer(data.dir(), 36, 64);
    engine.clearColor = ff::colors::white;
    engine.draw(*shot);
    ASSERT_TRUE(shot->saveScreenshot((data.dir() / "art" / "plain.png").string()));
    // Back to black, or the ink boxes below would count the background.
    engine.clearColor = ff::colors::black;
  }
  auto& svg = sprite("square", {200, 400}, {160, 80});  // stretched to the box, like a bitmap
  auto& png = sprite("plain", {500, 400}, {90, 160});
  svg.tint = ff::Color::rgb(0x00ff00);
  png.tint = ff::Color::rgb(0x0000ff);
  png.alpha = 0.5f;
  const ff::sdl::Image img = frame();
  EXPECT_EQ(img.at(200, 400), ff::Color::rgb(0x00ff00));
  const InkBox stretched = inkIn(img, 100, 300, 300, 500);
  EXPECT_EQ(stretched.right - stretched.left + 1, 160);
  EXPECT_EQ(stretched.bottom - stretched.top + 1, 80);
  const ff::Color half = img.at(500, 400);
  EXPECT_EQ(half.r, 0);
  // Half of blue 255 over black is about 128; the margin leaves room for rounding in the blend.
  EXPECT_NEAR(half.b, 128, 2);
  EXPECT_EQ(inkIn(img, 400, 300, 600, 500).left, 455);  // 90 wide around 500
}

TEST_F(SdlRendererTest, MissingPictureDrawsNothingAndWarnsOnce) {
  sprite("no_such_picture", {360, 640}, {100, 100});
  ::testing::internal::CaptureStderr();
  // Two frames ask for the same picture, so a warning given per frame would appear twice in the
  // captured text.
  frame();
  const ff::sdl::Image img = frame();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(inkIn(img, 0, 0, 720, 1280).count, 0);
  const auto first = err.find("warning");
  ASSERT_NE(first, std::string::npos) << err;
  EXPECT_NE(err.find("no_such_picture", first), std::string::npos) << err;
  EXPECT_EQ(err.find("warning", first + 1), std::string::npos) << err;
}

TEST_F(SdlRendererTest, APictureLargerThanTheBoundIsNotDecodedNorDrawn) {
  {
    std::ofstream out(data.dir() / "art" / "huge.png", std::ios::binary);
    out << fftest::makePng(8192, 8192);
  }
  sprite("huge", {360, 640}, {100, 100});
  ::testing::internal::CaptureStderr();
  const ff::sdl::Image img = frame();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(inkIn(img, 0, 0, 720, 1280).count, 0);
  // A missing file draws nothing either; the size in the message shows that the file was found and
  // turned down for its dimensions.
  EXPECT_NE(err.find("8192 x 8192 pixels"), std::string::npos) << err;
}

TEST_F(SdlRendererTest, EveryScriptRendersWithItsSlotsGlyphs) {
  struct Case {
    const char* script;
    int slot;
    std::string text;
  };
  const Case cases[] = {{"Latin", 0, "Five heroes, endless waves"},
                        {"Hangul", 1, "다섯 영웅, 끝없는 파도"},
                        {"Japanese", 2, "五人の勇者、果てしない波"},
                        {"Chinese", 3, "五位英雄，无尽的浪潮"},
                        {"Thai", 4, "ห้าวีรบุรุษ คลื่นไม่รู้จบ"},
                        {"Cyrillic", 6, "Пять героев"},
                        {"Vietnamese", 7, "Năm anh hùng"},
                        {"Turkish", 10, "Beş kahraman, sonsuz dalgalar"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // Asked for each code point first, because ink alone proves little: the boxes drawn for
    // missing glyphs would count as ink too.
    for (char32_t cp : decode(c.text))
      EXPECT_TRUE(renderer->fonts().provides(c.slot, cp)) << "U+" << std::hex << static_cast<std::uint32_t>(cp);
    auto& l = label(c.text, {360, 300}, c.slot);
    const ff::sdl::Image img = frame();
    const InkBox ink = inkIn(img, 0, 200, 720, 400);
    EXPECT_GT(ink.count, 400);
    // The anchor is the centre of the text block.
    EXPECT_NEAR(ink.centreX(), 360, 6);
    // Looser than the horizontal check, since letters and their marks do not fill a line evenly
    // above and below its middle.
    EXPECT_NEAR(ink.centreY(), 300, 12);
    // The next script's label goes to the same place, so this one must be gone before its ink is
    // counted.
    l.object().destroy();
  }
}

TEST_F(SdlRendererTest, TextTheSlotCannotShowTakesAFontThatCan) {
  // A Korean name or a Thai tip on a label whose slot is the Latin font: drawn with the font that
  // has its letters, the same size as in its own slot, never as boxes.
  for (auto [text, own] : {std::pair<std::string, int>{"다섯 영웅", 1}, {"ห้าวีรบุรุษ", 4}}) {
    SCOPED_TRACE(text);
    // measureText returns a size and not the font it chose, so equal sizes from slot 0 and from
    // the text's own slot serve as the sign that the same font was used.
    EXPECT_EQ(renderer->measureText(text, 0, 40, 0), renderer->measureText(text, own, 40, 0));
  }
  // A text the slot can show keeps the slot.
  EXPECT_NE(renderer->measureText("Five heroes", 0, 40, 0), renderer->measureText("Five heroes", 1, 40, 0));
}

TEST_F(SdlRendererTest, AlignmentPutsTheAnchorOnTheNamedEdge) {
  struct Case {
    ff::Align align;
    float anchor;
  };
  for (const Case c : {Case{ff::Align::Left, 100}, Case{ff::Align::Center, 360}, Case{ff::Align::Right, 620}}) {
    auto& l = label("Wave 12", {c.anchor, 300});
    l.align = c.align;
    const InkBox ink = inkIn(frame(), 0, 200, 720, 400);
    // Picks the side of the ink that should sit on the anchor. The margin of 5 below is for the
    // blank space a glyph keeps beside its strokes.
    const float edge = c.align == ff::Align::Left    ? static_cast<float>(ink.left)
                       : c.align == ff::Align::Right ? static_cast<float>(ink.right)
                                                     : ink.centreX();
    EXPECT_NEAR(edge, c.anchor, 5) << static_cast<int>(c.align);
    l.object().destroy();
  }
}

TEST_F(SdlRendererTest, WrappingKeepsLinesWithinTheWidth) {
  const float line = renderer->measureText("Wave", 0, 40, 0).y;
  struct Case {
    const char* text;
    int slot;
  };
  // The Japanese and Thai texts have no spaces, so they can only wrap between characters or words
  // found some other way. The last text has colour tags within the wrapped line.
  for (const Case c :
       {Case{"Five heroes fight endless waves of monsters", 0}, Case{"五人の勇者が果てしない波と戦う", 2},
        Case{"ห้าวีรบุรุษต่อสู้กับคลื่นไม่รู้จบ", 4}, Case{"[99ff00]Gold[-] rises with every wave", 0}}) {
    SCOPED_TRACE(c.text);
    // A width of 0 means no wrapping, which gives the length on one line.
    const ff::Vec2 one = renderer->measureText(c.text, c.slot, 40, 0);
    const ff::Vec2 wrapped = renderer->measureText(c.text, c.slot, 40, 260);
    // Makes sure the text really is too long for 260; otherwise the checks below would pass
    // without a wrap.
    EXPECT_GT(one.x, 260);
    EXPECT_LE(wrapped.x, 261);
    // More than 1.8 line heights means at least two lines, with some room for line spacing.
    EXPECT_GT(wrapped.y, 1.8f * line);
  }
  // Hard breaks count as lines; a word longer than the width is cut rather than overflowing.
  EXPECT_NEAR(renderer->measureText("a\nb\n\nc", 0, 40, 0).y / line, 4, 0.6);
  EXPECT_LE(renderer->measureText("Supercalifragilistic", 0, 40, 120).x, 121);
}

// Counts rasters to show what the caches are keyed on: position and alpha do not matter, while a
// new text or a new picture size costs exactly one raster each.
TEST_F(SdlRendererTest, UnchangedTextsAndPicturesAreNotRenderedAgain) {
  auto& l = label("Taps: [99ff00]3[-]", {360, 300});
  auto& s = sprite("square", {360, 640}, {100, 100});
  frame();
  // Built by hand to ask for the texture the frame has just drawn, so its fields have to agree
  // with the label's. The name points at the label's own string, so the item follows later changes
  // of the text.
  ff::DrawItem item;
  item.kind = ff::DrawItem::Kind::Text;
  item.name = &l.text;
  item.fontSize = l.fontSize;
  item.color = l.color;
  SDL_Texture* first = renderer->textTexture(item);
  ASSERT_NE(first, nullptr);
  // Taken after the first frame, so the rasters that filled the caches are not counted.
  const auto before = renderer->stats();
  for (int i = 0; i < 3; ++i) {
    s.object().position.x += 7;                     // moving costs no raster
    l.alpha = 0.5f + 0.1f * static_cast<float>(i);  // neither does fading
    frame();
  }
  EXPECT_EQ(renderer->textTexture(item), first);
  EXPECT_EQ(renderer->stats().textRenders, before.textRenders);
  EXPECT_EQ(renderer->stats().pictureRasters, before.pictureRasters);

  l.text = "Taps: [99ff00]4[-]";
  s.size = {120, 120};
  frame();
  EXPECT_EQ(renderer->stats().textRenders, before.textRenders + 1);
  EXPECT_EQ(renderer->stats().pictureRasters, before.pictureRasters + 1);
}

// A tint that holds is baked into a texture of its own after a few frames and looks the same as
// before; a tint that changes every frame (a fade) is never baked.
TEST_F(SdlRendererTest, SteadyTintsAreBakedAndFadesAreNot) {
  auto& s = sprite("square", {360, 640}, {100, 100});
  s.tint = ff::Color{200, 100, 50, 128};
  const ff::Color first = frame().at(360, 640);
  // The first frame has already made the untinted picture, so the one raster added during the next
  // four frames is the bake.
  const auto before = renderer->stats();
  ff::Color last;
  for (int i = 0; i < 4; ++i) last = frame().at(360, 640);
  EXPECT_EQ(renderer->stats().pictureRasters, before.pictureRasters + 1);  // one bake
  // Tinting while drawing and tinting ahead of time may round differently, so the colours may be
  // one step apart.
  for (auto [a, b] : {std::pair{first.r, last.r}, {first.g, last.g}, {first.b, last.b}}) EXPECT_NEAR(a, b, 1);

  const auto baked = renderer->stats();
  for (int i = 0; i < 20; ++i) {
    // Runs from 250 down to 60, a different alpha on each of the 20 frames, so no tint holds long
    // enough to be baked.
    s.tint.a = static_cast<std::uint8_t>(250 - 10 * i);
    frame();
  }
  EXPECT_EQ(renderer->stats().pictureRasters, baked.pictureRasters);
}

TEST_F(SdlRendererTest, ScreenshotWritesAPngOfTheTarget) {
  label("Fivefold", {360, 640});
  frame();
  const fs::path file = data.dir() / "shot.png";
  ASSERT_TRUE(renderer->saveScreenshot(file.string()));
  std::ifstream in(file, std::ios::binary);
  // 24 bytes reach just past the size in a PNG: an 8-byte signature, then the first chunk's length
  // and type, then width at byte 16 and height at 20, high byte first.
  unsigned char head[24] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  ASSERT_EQ(in.gcount(), 24);
  // Skips the signature's first byte, which is not a letter; "PNG" is in bytes 1 to 3.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(head) + 1, 3), "PNG");
  auto be32 = [&](int at) { return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3]; };
  EXPECT_EQ(be32(16), 720);
  EXPECT_EQ(be32(20), 1280);
  // The folder does not exist, and the failure has to come back as false, not as an exception.
  EXPECT_FALSE(renderer->saveScreenshot((data.dir() / "no" / "such" / "dir.png").string()));
}

TEST(SdlFonts, MissingFamilyNamesItselfAndItsSlot) {
  ff::sdl::FontFamilies families = ff::sdl::defaultFontFamilies();
  // Only slot 4 gets an unknown family, so the message has to give this name together with this
  // slot.
  families[4] = "Fivefold Missing Sans";
  try {
    ff::sdl::FontSet fonts(families);
    FAIL() << "a missing family was accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("\"Fivefold Missing Sans\" (font slot 4) is not installed"), std::string::npos)
        << e.what();
  }
}

// Faces are kept per slot and size; two of them under one key would leave one open for good.
TEST(SdlFonts, EverySlotAndSizeKeepsItsOwnFace) {
  ff::sdl::FontSet fonts;
  // Pairs that a careless packing would mix up: with slot * 64 + size, {1, 1} and {0, 65} would
  // both be 65, and {1, 2} and {0, 66} both 66.
  const struct { int slot, size; } kPairs[] = {{0, 66}, {1, 1}, {0, 65}, {1, 2}, {1, 64}, {2, 1}, {9, 68}, {10, 1}};
  std::vector<TTF_Font*> faces;
  for (const auto& p : kPairs) faces.push_back(fonts.font(p.slot, p.size));
  for (std::size_t i = 0; i < faces.size(); ++i) {
    ASSERT_NE(faces[i], nullptr);
    // Asking a second time has to return the same face, not open another.
    EXPECT_EQ(fonts.font(kPairs[i].slot, kPairs[i].size), faces[i]) << kPairs[i].slot << "/" << kPairs[i].size;
  }
  // As many open faces as pairs: no two pairs share one, and the second round of requests opened
  // none.
  EXPECT_EQ(fonts.openCount(), faces.size());
}

}  // namespace
