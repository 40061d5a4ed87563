// Whole-file reads that take only regular files of bounded size, writes that report their last
// error, and the private modes of the profile's files whatever the umask.
#include "platform/files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("fivefold-files-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  void write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
  static unsigned modeOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 0777;
  }
  // The reason the read gave, or "read" when it succeeded.
  static std::string refusal(const fs::path& p, std::size_t max) {
    try {
      (void)ff::readRegularFile(p, max);
      return "read";
    } catch (const ff::FileError& e) {
      EXPECT_EQ(std::string(e.what()), p.string() + ": " + e.reason());
      return e.reason();
    }
  }
};

// Restores the process's umask however the test ends.
struct Umask {
  mode_t old;
  explicit Umask(mode_t m) : old(::umask(m)) {}
  ~Umask() { ::umask(old); }
};

TEST_F(FilesTest, ReadsRegularFilesUpToTheLimit) {
  write(dir / "t.csv", std::string("a\0b", 3));
  EXPECT_EQ(ff::readRegularFile(dir / "t.csv", 3), std::string("a\0b", 3));
  write(dir / "empty", "");
  EXPECT_EQ(ff::readRegularFile(dir / "empty", 0), "");
  // /proc files say they are empty and are not: the limit holds on what is read.
  if (fs::exists("/proc/self/status")) {
    EXPECT_EQ(refusal("/proc/self/status", 16), "is larger than 16 bytes");
  }
}

TEST_F(FilesTest, RefusesWhatIsNotARegularFileWithoutBlocking) {
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_directory(dir / "folder");
  write(dir / "big", std::string(5000, 'x'));
  const struct {
    fs::path file;
    std::string reason;
  } cases[] = {
      {dir / "fifo", "is a pipe (FIFO), not a regular file"},
      {dir / "folder", "is a directory, not a file"},
      {"/dev/zero", "is a device, not a regular file"},
      {dir / "big", "is larger than 4 KiB"},
      {dir / "absent", "cannot open (No such file or directory)"},
  };
  for (const auto& c : cases) EXPECT_EQ(refusal(c.file, 4096), c.reason) << c.file;
  try {
    (void)ff::readRegularFile(dir / "absent" / "deeper", 10);
    FAIL();
  } catch (const ff::FileError& e) {
    EXPECT_TRUE(e.notFound());
  }
  try {
    (void)ff::readRegularFile(dir / "folder", 10);
    FAIL();
  } catch (const ff::FileError& e) {
    EXPECT_FALSE(e.notFound());
  }
}

TEST_F(FilesTest, StreamsAreBoundedToo) {
  std::istringstream small("abc"), large(std::string(10000, 'y'));
  EXPECT_EQ(ff::readBoundedStream(small, 3, "standard input"), "abc");
  try {
    (void)ff::readBoundedStream(large, 4096, "standard input");
    FAIL();
  } catch (const ff::FileError& e) {
    EXPECT_STREQ(e.what(), "standard input: is larger than 4 KiB");
  }
}

TEST_F(FilesTest, WritesReportAFullDevice) {
  ff::writeWholeFile(dir / "out.png", "png");
  EXPECT_EQ(ff::readRegularFile(dir / "out.png", 10), "png");
  if (fs::exists("/dev/full")) {
    try {
      ff::writeWholeFile("/dev/full", std::string(100000, 'z'));
      FAIL() << "a write to /dev/full succeeded";
    } catch (const ff::FileError& e) {
      EXPECT_EQ(e.reason(), "cannot write (No space left on device)");
    }
  }
  EXPECT_THROW(ff::writeWholeFile(dir / "no" / "such" / "dir.png", "x"), ff::FileError);
}

TEST_F(FilesTest, PrivateFoldersAndFilesWhateverTheUmask) {
  for (mode_t mask : {mode_t{0}, mode_t{022}, mode_t{0277}}) {
    SCOPED_TRACE(mask);
    const fs::path profile = dir / ("p" + std::to_string(mask)) / "fivefold";
    fs::create_directories(profile.parent_path());  // with umask 0277 the owner could not write into it
    {
      Umask m(mask);
      ff::makePrivateFolder(profile);
      ff::makePrivateFile(profile / "prefs.sqlite3");
      ff::writePrivateFile(profile / "device-id", "abc\n");
    }
    EXPECT_EQ(modeOf(profile), 0700u);
    EXPECT_EQ(modeOf(profile / "prefs.sqlite3"), 0600u);
    EXPECT_EQ(modeOf(profile / "device-id"), 0600u);
    EXPECT_EQ(ff::readRegularFile(profile / "device-id", 10), "abc\n");
  }
  // Files of an older start lose the group's and others' access and keep their content;
  // a folder that exists is left as it is (it may be one the player shares on purpose).
  fs::create_directories(dir / "old");
  fs::permissions(dir / "old", fs::perms(0755));
  write(dir / "old" / "prefs.sqlite3", "data");
  fs::permissions(dir / "old" / "prefs.sqlite3", fs::perms(0666));
  ff::makePrivateFolder(dir / "old");
  ff::makePrivateFile(dir / "old" / "prefs.sqlite3");
  EXPECT_EQ(modeOf(dir / "old"), 0755u);
  EXPECT_EQ(modeOf(dir / "old" / "prefs.sqlite3"), 0600u);
  EXPECT_EQ(ff::readRegularFile(dir / "old" / "prefs.sqlite3", 10), "data");
  // Something else in the way is named.
  ASSERT_EQ(::mkfifo((dir / "old" / "device-id").c_str(), 0644), 0);
  EXPECT_THROW(ff::makePrivateFile(dir / "old" / "device-id"), ff::FileError);
  write(dir / "plain", "x");
  EXPECT_THROW(ff::makePrivateFolder(dir / "plain"), ff::FileError);
}

}  // namespace
