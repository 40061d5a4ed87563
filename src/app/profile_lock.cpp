#include "app/profile_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

#include "app/paths.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"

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
      pid = text.substr(space + 1, text.find('\n') - space - 1);
    }
  } catch (const FileError&) {
  }
  const std::string process = pid.empty() ? std::string() : " (process " + pid + ")";
  if (holder == kTool)
    return "fivefold-tool" + process + " is changing the profile " + dir.string() + "; try again when it is done";
  std::string out = "the game is already running with the profile " + dir.string() + process;
  if (who == ProfileLock::Holder::Tool) out += "; close it first (commands that only read work meanwhile)";
  return out;
}

// An exclusive lock on the open file, or false when another holds it (errno EWOULDBLOCK).
bool lockNow(int fd) {
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  return rc == 0;
}

struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  int release() { return std::exchange(fd, -1); }
};

int openFolder(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throw FileError(dir, std::string("cannot open the profile folder: ") + std::strerror(errno));
  return fd;
}

int openLockFile(const std::filesystem::path& file) {
  makePrivateFile(file);
  const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) throw FileError(file, std::string("cannot open the lock file: ") + std::strerror(errno));
  return fd;
}

// Only the message of a process turned away reads this; the lock itself is the flock.
void writeHolder(int fd, ProfileLock::Holder who) {
  const std::string line =
      std::string(who == ProfileLock::Holder::Game ? kGame : kTool) + " " + std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, line.data(), line.size(), 0);
}

// Whether the path names the file open as fd.
bool samePlace(const std::filesystem::path& path, int fd) {
  struct stat atPath {
  }, held{};
  return ::stat(path.c_str(), &atPath) == 0 && ::fstat(fd, &held) == 0 && atPath.st_dev == held.st_dev &&
         atPath.st_ino == held.st_ino;
}

}  // namespace

std::filesystem::path lockFile(const std::filesystem::path& profileDir) { return profileDir / "lock"; }

ProfileLock ProfileLock::take(const std::filesystem::path& profileDir, Holder who) {
  makePrivateFolder(profileDir);
  const auto file = lockFile(profileDir);
  Fd folder{openFolder(profileDir)};
  // A file system that locks no folders (NFS locks only files open for writing) leaves the lock
  // file's lock and its checks before each save.
  if (!lockNow(folder.fd) && errno == EWOULDBLOCK) throw ProfileInUse(inUseMessage(profileDir, file, who));
  // The lock file too, as earlier versions lock only it.
  Fd lock{openLockFile(file)};
  if (!lockNow(lock.fd)) {
    if (errno == EWOULDBLOCK) throw ProfileInUse(inUseMessage(profileDir, file, who));
    throw FileError(file, std::string("cannot lock the profile: ") + std::strerror(errno));
  }
  writeHolder(lock.fd, who);
  return ProfileLock(profileDir, who, folder.release(), lock.release());
}

std::string ProfileLock::stillHeld() {
  const auto file = lockFile(dir_);
  try {
    if (!samePlace(dir_, dirFd_)) {
      // Another folder at the path: ours only if no one holds it.
      makePrivateFolder(dir_);
      Fd folder{openFolder(dir_)};
      if (!lockNow(folder.fd) && errno == EWOULDBLOCK)
        return "the profile folder " + dir_.string() +
               " was replaced while it ran, and another process holds the new one";
      ::close(std::exchange(dirFd_, folder.release()));
    }
    if (!samePlace(file, fd_)) {
      Fd lock{openLockFile(file)};
      if (!lockNow(lock.fd))
        return "the lock file of the profile " + dir_.string() +
               " was replaced while it ran, and another process holds it";
      writeHolder(lock.fd, who_);
      ::close(std::exchange(fd_, lock.release()));
    }
  } catch (const FileError& e) {
    return std::string("the profile cannot be locked again: ") + e.what();
  }
  return {};
}

ProfileLock::ProfileLock(ProfileLock&& other) noexcept
    : dir_(std::move(other.dir_)),
      who_(other.who_),
      dirFd_(std::exchange(other.dirFd_, -1)),
      fd_(std::exchange(other.fd_, -1)) {}

ProfileLock::~ProfileLock() {
  // Closing the only descriptors drops the locks.
  if (fd_ >= 0) ::close(fd_);
  if (dirFd_ >= 0) ::close(dirFd_);
}

ProfileLock lockProfileForTool(const std::string& profileOption) {
  return ProfileLock::take(resolveProfileDir(profileOption), ProfileLock::Holder::Tool);
}

void LockedStore::setListener(Listener listener) {
  listener_ = listener;
  store_.setListener(std::move(listener));
}

PrefStore& LockedStore::writable() {
  if (memory_) return *memory_;
  const std::string lost = lock_.stillHeld();
  if (lost.empty()) return store_;
  // Saving on would mix two games' saves in one profile: what this game does from now on stays
  // in memory, as on a disk that refuses every write.
  memory_ = std::make_unique<MemoryStore>();
  std::vector<Write> all;
  for (const Entry& e : store_.entries()) {
    Write w{e.key, e.kind, e.i, e.f, e.s, false};
    all.push_back(std::move(w));
  }
  memory_->apply(all);
  const std::string line = "This game no longer saves: " + lost + ". Close it; what it plays from now on is not kept.";
  if (listener_)
    listener_(line);
  else
    log::warn(line);
  return *memory_;
}

}  // namespace ff
