// The renderer probe's answer kept in the profile: found again only for the same GL drivers,
// never from a damaged or foreign file; and the drivers' description changes with what decides
// the answer (a library replaced, the display, a variable choosing the driver) and with nothing else.
#include "platform/sdl/gl_probe.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/store_files.hpp"

namespace {

namespace sdl = ff::sdl;

TEST(GlProbeMemo, AnAnswerIsFoundOnlyForItsOwnKeyAndWholeFile) {
  fftest::TempDir dir("gl-probe");
  const auto file = dir.path / "renderer-probe";
  EXPECT_EQ(sdl::rememberedProbe(file, "k"), "") << "nothing kept yet";
  for (const char* answer : {"gpu", "cpu llvmpipe (LLVM 15.0.6, 256 bits)", "none"}) {
    SCOPED_TRACE(answer);
    ASSERT_TRUE(sdl::rememberProbe(file, "drivers A", answer));
    EXPECT_EQ(sdl::rememberedProbe(file, "drivers A"), answer);
    EXPECT_EQ(sdl::rememberedProbe(file, "drivers B"), "") << "another machine's drivers ask again";
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path / "renderer-probe.part"));
  // What a probe cannot have said is not kept, and does not replace what was.
  for (const char* bad : {"", "cpu ", "gpu\ncpu x", "maybe"})
    EXPECT_FALSE(sdl::rememberProbe(file, "drivers A", bad)) << bad;
  EXPECT_FALSE(sdl::rememberProbe(file, "two\nlines", "gpu"));
  EXPECT_EQ(sdl::rememberedProbe(file, "drivers A"), "none");

  struct Damaged {
    const char* name;
    std::string bytes;
  };
  for (const Damaged& d : {Damaged{"empty", ""}, Damaged{"another header", "some other file\ndrivers A\ngpu\n"},
                           Damaged{"cut after the key", "fivefold renderer probe 1\ndrivers A\n"},
                           Damaged{"no answer a probe gives", "fivefold renderer probe 1\ndrivers A\nfast\n"}}) {
    SCOPED_TRACE(d.name);
    fftest::writeBytes(file, d.bytes);
    EXPECT_EQ(sdl::rememberedProbe(file, "drivers A"), "");
  }
  // A folder where the file should be: nothing found, nothing kept.
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  EXPECT_EQ(sdl::rememberedProbe(file, "drivers A"), "");
  EXPECT_FALSE(sdl::rememberProbe(file, "drivers A", "gpu"));
}

TEST(GlProbeMemo, TheDriversKeyFollowsTheLibrariesTheDisplayAndTheDriverVariables) {
  fftest::TempDir dir("gl-key");
  const std::vector<std::filesystem::path> libs{dir.path};
  const auto mesa = dir.path / "libGLX_mesa.so.0.0.0";
  fftest::writeBytes(mesa, "version one");
  std::filesystem::create_symlink(mesa.filename(), dir.path / "libGLX_mesa.so.0");
  const char* display = std::getenv("DISPLAY");
  const std::string savedDisplay = display ? display : "";
  ::setenv("DISPLAY", ":7", 1);
  ::unsetenv("LIBGL_ALWAYS_SOFTWARE");

  const std::string first = sdl::glDriverKey(libs);
  EXPECT_EQ(sdl::glDriverKey(libs), first) << "nothing changed";
  EXPECT_NE(first.find("libGLX_mesa.so.0.0.0"), std::string::npos) << "the library by its real name";
  EXPECT_EQ(first.find('\n'), std::string::npos);

  fftest::writeBytes(mesa, "version two, longer");  // a driver upgraded in place
  const std::string upgraded = sdl::glDriverKey(libs);
  EXPECT_NE(upgraded, first);

  ::setenv("DISPLAY", ":8", 1);
  const std::string otherDisplay = sdl::glDriverKey(libs);
  EXPECT_NE(otherDisplay, upgraded);
  ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  EXPECT_NE(sdl::glDriverKey(libs), otherDisplay);
  ::unsetenv("LIBGL_ALWAYS_SOFTWARE");

  if (savedDisplay.empty())
    ::unsetenv("DISPLAY");
  else
    ::setenv("DISPLAY", savedDisplay.c_str(), 1);
}

}  // namespace
