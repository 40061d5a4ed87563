/*
 * Claims a profile by an flock on a file inside it. take() makes the folder and file, locks
 * without waiting and then writes its program name and process id, which a refused process reads
 * to word its error. The lock lives as long as the object's descriptor.
 */
#include "app/profile_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

#include "app/paths.hpp"
#include "platform/files.hpp"

namespace ff {

namespace {

constexpr std::string_view kGame = "fivefold";
constexpr std::string_view kTool = "fivefold-tool";

// The holder's "<program> <pid>" line, as it wrote it after taking the lock.
std::string inUseMessage(const std::filesystem::path& dir, const std::filesystem::path& file, ProfileLock::Holder who) {
  std::string holder, pid;
  try {
    const std::string text = readRegularFile(file, 4096);
    const std::size_t space = text.find(' ');
    if (space != std::string::npos) {
      holder = text.substr(0, space);
      // For "fivefold-tool 4321" and a newline the space is at 13 and the newline at 18, giving
      // four characters from 14.
      pid = text.substr(space + 1, text.find('\n') - space - 1);
    }
  } catch (const FileError&) {
  }
  // An unreadable or still empty file leaves both texts empty, and the message then names the game
  // without a process.
  const std::string process = pid.empty() ? std::string() : " (process " + pid + ")";
  if (holder == kTool) return "fivefold-tool" + process + " is changing the profile " + dir.string() + "; try again when it is done";
  std::string out = "the game is already running with the profile " + dir.string() + process;
  if (who == ProfileLock::Holder::Tool) out += "; close it first (commands that only read work meanwhile)";
  return out;
}

}  // namespace

std::filesystem::path lockFile(const std::filesystem::path& profileDir) { return profileDir / "lock"; }

ProfileLock ProfileLock::take(const std::filesystem::path& profileDir, Holder who) {
  makePrivateFolder(profileDir);
  const auto file = lockFile(profileDir);
  makePrivateFile(file);
  // O_CLOEXEC keeps the descriptor from programs started later, which would otherwise hold the
  // lock on; O_NOFOLLOW refuses a symbolic link.
  const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) throw FileError(file, std::string("cannot open the lock file: ") + std::strerror(errno));
  // Owned from here on, so the throws below close the descriptor.
  ProfileLock lock(fd);
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    if (errno == EWOULDBLOCK) throw ProfileInUse(inUseMessage(profileDir, file, who));
    throw FileError(file, std::string("cannot lock the profile: ") + std::strerror(errno));
  }
  // Only the message of a process turned away reads this; the lock itself is the flock.
  const std::string line = std::string(who == Holder::Game ? kGame : kTool) + " " + std::to_string(::getpid()) + "\n";
  // Emptied first so a shorter line leaves no tail of a longer one. A failed write is ignored
  // because the lock is already held.
  if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, line.data(), line.size(), 0);
  return lock;
}

// The source is left at -1, so its destructor does not close the descriptor and drop the lock.
ProfileLock::ProfileLock(ProfileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

ProfileLock::~ProfileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the only descriptor drops the lock
}

ProfileLock lockProfileForTool(const std::string& profileOption) {
  return ProfileLock::take(resolveProfileDir(profileOption), ProfileLock::Holder::Tool);
}

}  // namespace ff
