#include "platform/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <istream>
#include <utility>

namespace ff {

namespace {

std::string errorText(int err) { return std::strerror(err); }

bool isNotFound(int err) { return err == ENOENT || err == ENOTDIR; }

// Closes on every path out; a failed close on a write is checked by hand before this runs.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// Why a file of this type cannot be read as a whole file, or nullptr for a regular file.
const char* notRegular(mode_t mode) {
  if (S_ISREG(mode)) return nullptr;
  if (S_ISDIR(mode)) return "is a directory, not a file";
  if (S_ISFIFO(mode)) return "is a pipe (FIFO), not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
  if (S_ISSOCK(mode)) return "is a socket, not a regular file";
  return "is not a regular file";
}

// Opens without blocking (a FIFO would wait for a writer) and clears the flag for the transfer.
int openNonBlocking(const std::filesystem::path& file, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(file.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd >= 0) {
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  }
  return fd;
}

// Opens a file that must be a regular one, and tells what it is; anything else is refused by name.
Fd openRegular(const std::filesystem::path& file, int flags, mode_t mode, struct stat& st) {
  Fd fd(openNonBlocking(file, flags, mode));
  if (fd.get() < 0) {
    const int err = errno;
    throw FileError(file, "cannot open (" + errorText(err) + ")", isNotFound(err));
  }
  if (::fstat(fd.get(), &st) != 0) throw FileError(file, "cannot read (" + errorText(errno) + ")");
  if (const char* why = notRegular(st.st_mode)) throw FileError(file, why);
  return Fd(fd.release());
}

void writeAll(int fd, const std::filesystem::path& file, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileError(file, "cannot write (" + errorText(errno) + ")");
    }
    done += static_cast<std::size_t>(n);
  }
}

void closeChecked(Fd& fd, const std::filesystem::path& file) {
  if (::close(fd.release()) != 0 && errno != EINTR) throw FileError(file, "cannot write (" + errorText(errno) + ")");
}

}  // namespace

FileError::FileError(std::filesystem::path file, std::string reason, bool notFound)
    : std::runtime_error(file.string() + ": " + reason),
      file_(std::move(file)),
      reason_(std::move(reason)),
      notFound_(notFound) {}

std::string describeSize(std::size_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

std::string readRegularFile(const std::filesystem::path& file, std::size_t maxBytes) {
  struct stat st {};
  Fd fd = openRegular(file, O_RDONLY, 0, st);
  const std::string tooBig = "is larger than " + describeSize(maxBytes);
  if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes) throw FileError(file, tooBig);
  std::string out;
  out.resize(static_cast<std::size_t>(st.st_size));
  std::size_t have = 0;
  // The file may grow while it is read: one byte past the limit is enough to refuse it.
  for (;;) {
    if (have == out.size()) {
      if (out.size() > maxBytes) throw FileError(file, tooBig);
      out.resize(std::min(maxBytes + 1, std::max<std::size_t>(out.size() * 2, 4096)));
    }
    const ssize_t n = ::read(fd.get(), out.data() + have, out.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileError(file, "cannot read (" + errorText(errno) + ")");
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  if (have > maxBytes) throw FileError(file, tooBig);
  out.resize(have);
  return out;
}

std::string readBoundedStream(std::istream& in, std::size_t maxBytes, std::string_view what) {
  std::string out;
  char buf[4096];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    out.append(buf, static_cast<std::size_t>(in.gcount()));
    if (out.size() > maxBytes) throw FileError(std::string(what), "is larger than " + describeSize(maxBytes));
  }
  return out;
}

void writeWholeFile(const std::filesystem::path& file, std::string_view bytes) {
  Fd fd(openNonBlocking(file, O_WRONLY | O_CREAT | O_TRUNC, 0666));
  if (fd.get() < 0) {
    const int err = errno;
    throw FileError(file, "cannot write (" + errorText(err) + ")", isNotFound(err));
  }
  writeAll(fd.get(), file, bytes);
  closeChecked(fd, file);
}

void makePrivateFolder(const std::filesystem::path& given) {
  std::filesystem::path dir = given;
  if (!dir.has_filename() && dir.has_parent_path()) dir = dir.parent_path();  // "profile/"
  std::error_code ec;
  if (dir.has_parent_path() && dir.parent_path() != dir) std::filesystem::create_directories(dir.parent_path(), ec);
  if (::mkdir(dir.c_str(), 0700) == 0) {
    // The umask may have taken more than the group's and others' bits.
    if (::chmod(dir.c_str(), 0700) != 0)
      throw FileError(dir, "cannot set the folder's mode (" + errorText(errno) + ")");
    return;
  }
  const int err = errno;
  struct stat st {};
  if (err == EEXIST && ::stat(dir.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return;
    throw FileError(dir, "is not a directory");
  }
  throw FileError(dir, "cannot make the folder (" + errorText(err) + ")", isNotFound(err));
}

void makePrivateFile(const std::filesystem::path& file) {
  struct stat st {};
  Fd fd = openRegular(file, O_RDWR | O_CREAT, 0600, st);
  // The owner keeps an execute bit it had; the umask may have taken read or write.
  const mode_t want = (st.st_mode & 0700) | 0600;
  if ((st.st_mode & 0777) != want && ::fchmod(fd.get(), want) != 0)
    throw FileError(file, "cannot set the file's mode (" + errorText(errno) + ")");
}

void writePrivateFile(const std::filesystem::path& file, std::string_view bytes) {
  makePrivateFile(file);
  Fd fd(openNonBlocking(file, O_WRONLY | O_TRUNC));
  if (fd.get() < 0) throw FileError(file, "cannot write (" + errorText(errno) + ")");
  writeAll(fd.get(), file, bytes);
  closeChecked(fd, file);
}

}  // namespace ff
