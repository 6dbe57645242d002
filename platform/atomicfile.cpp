#include "platform/atomicfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

namespace platform {

namespace {

[[noreturn]] void Fail(int err, const std::string& what, const std::string& path, std::string reason = "") {
  if (reason.empty()) reason = std::strerror(err);
  throw FileError(err, what + " " + path + ": " + reason, reason);
}

// Opened without blocking: a FIFO must not hold the program up before it
// is refused as no regular file.
int OpenRegular(const std::string& path, struct stat& st) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) Fail(errno, "Cannot open", path);
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    Fail(err, "Cannot open", path);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    if (S_ISDIR(st.st_mode)) Fail(EISDIR, "Cannot open", path);
    Fail(EINVAL, "Cannot open", path, "not a regular file");
  }
  return fd;
}

// When this copy of the code was loaded: a temporary older than that cannot
// belong to a save of this process that is still running.
const std::filesystem::file_time_type kLoaded = std::filesystem::file_time_type::clock::now();

constexpr char kTempMark[] = ".tmp-";

bool IsTempName(const std::string& name, const std::string& target) {
  const std::string prefix = target + kTempMark;
  if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) return false;
  for (std::size_t k = prefix.size(); k < name.size(); ++k)
    if (!std::isalnum(static_cast<unsigned char>(name[k]))) return false;
  return true;
}

// Removes the temporaries of earlier saves of this target that were killed
// mid-write: only files of this name pattern, owned by this user and older
// than this process, so another program's files and a save running now in
// another process are left alone.
void RemoveStaleTemporaries(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path target = path;
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string name = target.filename().string();
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!IsTempName(it->path().filename().string(), name)) continue;
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    std::error_code timeError;
    const auto written = fs::last_write_time(it->path(), timeError);
    if (timeError || written >= kLoaded) continue;
    fs::remove(it->path(), timeError);
  }
}

void WriteAll(int fd, const std::string& data, const std::string& path) {
  std::size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno, "Cannot write", path);
    }
    done += static_cast<std::size_t>(n);
  }
}

// The file a chain of symbolic links ends on (the path itself when it is no
// link), so a save replaces that file and keeps the links.
std::string LinkTarget(const std::string& path) {
  std::filesystem::path p = path;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(p, ec)) return p.string();
    const std::filesystem::path target = std::filesystem::read_symlink(p, ec);
    if (ec) Fail(ec.value(), "Cannot write", path);
    p = target.is_absolute() ? target : p.parent_path() / target;
  }
  Fail(ELOOP, "Cannot write", path);
}

}  // namespace

void WriteFileAtomically(const std::string& requested, const std::string& data) {
  const std::string path = LinkTarget(requested);
  // A replaced file keeps its permissions; a new one gets the usual ones.
  mode_t mode = 0666;
  struct stat st {};
  const bool existed = ::stat(path.c_str(), &st) == 0;
  if (existed) {
    if (S_ISDIR(st.st_mode)) Fail(EISDIR, "Cannot write", path);
    // The rename needs only the folder: a file marked read-only (even for
    // the superuser, who could write it) is refused, not replaced.
    if (!S_ISREG(st.st_mode) || ::access(path.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0)
      Fail(S_ISREG(st.st_mode) ? EACCES : EINVAL, "Cannot write", path);
    mode = st.st_mode & 07777;
  }
  RemoveStaleTemporaries(path);
  std::vector<char> name(path.begin(), path.end());
  const char suffix[] = ".tmp-XXXXXX";
  name.insert(name.end(), suffix, suffix + sizeof suffix);  // with the terminating zero
  int fd = ::mkstemp(name.data());
  if (fd < 0) Fail(errno, "Cannot write", path);
  const std::string tmp(name.data());
  try {
    WriteAll(fd, data, path);
    if (::fsync(fd) != 0) Fail(errno, "Cannot write", path);
    if (existed) {
      ::fchmod(fd, mode);
    } else {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      ::fchmod(fd, mode & ~mask);
    }
    if (::close(fd) != 0) {
      fd = -1;
      Fail(errno, "Cannot write", path);
    }
    fd = -1;
    if (::rename(tmp.c_str(), path.c_str()) != 0) Fail(errno, "Cannot write", path);
  } catch (...) {
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    throw;
  }
  const std::string dir = std::filesystem::path(path).parent_path().string();
  int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

std::string ReadWholeFile(const std::string& path, std::size_t maxBytes) {
  struct stat st {};
  const int fd = OpenRegular(path, st);
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    Fail(EFBIG, "Cannot open", path);
  }
  std::string data;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      Fail(err, "Cannot read", path);
    }
    if (n == 0) break;
    data.append(buf, static_cast<std::size_t>(n));
    if (data.size() > maxBytes) {  // grew while being read
      ::close(fd);
      Fail(EFBIG, "Cannot read", path);
    }
  }
  ::close(fd);
  return data;
}

RegularFile::RegularFile(const std::string& path) : path_(path) {
  struct stat st {};
  fd_ = OpenRegular(path, st);
  size_ = static_cast<std::uint64_t>(st.st_size);
}

RegularFile::~RegularFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool RegularFile::ReadAt(std::uint64_t offset, char* buffer, std::size_t n) const {
  std::size_t done = 0;
  while (done < n) {
    const ssize_t got = ::pread(fd_, buffer + done, n - done, static_cast<off_t>(offset + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      Fail(errno, "Cannot read", path_);
    }
    if (got == 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace platform
