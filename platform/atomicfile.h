// Writing a whole file in one step: the data go to a new file beside the
// target, are flushed to disk, and the new file is renamed over the old one.
// A failure at any point leaves the old file as it was.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace platform {

class FileError : public std::runtime_error {
 public:
  FileError(int number, const std::string& description) : std::runtime_error(description), number_(number) {}
  int Number() const { return number_; }

 private:
  int number_;
};

// Throws FileError with a readable description naming the path. A path that
// is a symbolic link writes the file it points to; a file without write
// permission (or not a regular file) is refused and left as it is.
void WriteFileAtomically(const std::string& path, const std::string& data);

// The whole of a regular file; throws FileError when it cannot be read, is
// not a regular file (a device, a FIFO) or is larger than maxBytes.
std::string ReadWholeFile(const std::string& path, std::size_t maxBytes = std::size_t(-1));

}  // namespace platform
