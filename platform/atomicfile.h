// Writing a whole file in one step: the data go to a new file beside the
// target, are flushed to disk, and the new file is renamed over the old one.
// A failure at any point leaves the old file as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace platform {

class FileError : public std::runtime_error {
 public:
  FileError(int number, const std::string& description, const std::string& reason = "")
      : std::runtime_error(description), number_(number), reason_(reason) {}
  int Number() const { return number_; }
  // The system's reason alone ("No space left on device").
  const std::string& Reason() const { return reason_; }

 private:
  int number_;
  std::string reason_;
};

// Throws FileError with a readable description naming the path. A path that
// is a symbolic link writes the file it points to; a file without write
// permission (or not a regular file) is refused and left as it is. The new
// file is written as "<name>.tmp-XXXXXX" beside the target; such files that
// a save killed mid-write left behind before this process started are
// removed by the next save of the same target.
void WriteFileAtomically(const std::string& path, const std::string& data);

// The whole of a regular file; throws FileError when it cannot be read, is
// not a regular file (a device, a FIFO) or is larger than maxBytes.
std::string ReadWholeFile(const std::string& path, std::size_t maxBytes = std::size_t(-1));

// A regular file opened for reading parts of it (records of a large data
// file). Opened without blocking, so a FIFO or a device in its place is
// refused at once instead of holding the program up. Throws FileError.
class RegularFile {
 public:
  explicit RegularFile(const std::string& path);
  ~RegularFile();
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  std::uint64_t Size() const { return size_; }
  // Exactly n bytes from offset; false when the file ends before them.
  bool ReadAt(std::uint64_t offset, char* buffer, std::size_t n) const;

 private:
  std::string path_;
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

}  // namespace platform
