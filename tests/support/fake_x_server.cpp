#include "tests/support/fake_x_server.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace testx {

namespace {

std::size_t Pad4(std::size_t n) { return (n + 3) & ~std::size_t(3); }

std::uint32_t Decode(const std::uint8_t* p, int size, bool msbFirst) {
  std::uint32_t value = 0;
  for (int i = 0; i < size; ++i) value |= std::uint32_t(p[msbFirst ? size - 1 - i : i]) << (8 * i);
  return value;
}

// Bytes in the client's order, as X answers.
class Out {
 public:
  explicit Out(bool msbFirst) : msbFirst_(msbFirst) {}
  Out& Card8(std::uint8_t v) {
    bytes_.push_back(v);
    return *this;
  }
  Out& Card16(std::uint16_t v) { return Put(v, 2); }
  Out& Card32(std::uint32_t v) { return Put(v, 4); }
  Out& Zeros(std::size_t n) {
    bytes_.insert(bytes_.end(), n, 0);
    return *this;
  }
  Out& Text(const std::string& text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return Zeros(Pad4(text.size()) - text.size());
  }
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

 private:
  Out& Put(std::uint32_t v, int size) {
    for (int i = 0; i < size; ++i) bytes_.push_back(std::uint8_t(v >> (8 * (msbFirst_ ? size - 1 - i : i))));
    return *this;
  }
  bool msbFirst_;
  std::vector<std::uint8_t> bytes_;
};

// All of `size` bytes, or false at the end of the stream.
bool ReadAll(int fd, std::uint8_t* to, std::size_t size) {
  while (size > 0) {
    const ssize_t n = read(fd, to, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    to += n;
    size -= std::size_t(n);
  }
  return true;
}

}  // namespace

std::uint16_t Request::Card16(std::size_t offset) const {
  return std::uint16_t(Decode(bytes.data() + offset, 2, msbFirst));
}
std::uint32_t Request::Card32(std::size_t offset) const { return Decode(bytes.data() + offset, 4, msbFirst); }
std::string Request::ExtensionName() const {
  if (bytes.size() < 8) return {};
  const std::size_t size = Card16(4);
  return size <= bytes.size() - 8 ? std::string(bytes.begin() + 8, bytes.begin() + 8 + long(size)) : std::string();
}

FakeXServer::FakeXServer(FakeXOptions options) : options_(options) {
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) throw std::runtime_error("socketpair failed");
  serverFd_ = fds[0];
  clientFd_ = fds[1];
  thread_ = std::thread([this] { Serve(); });
}

FakeXServer::~FakeXServer() {
  // A client that never closed its end: end the thread's read.
  shutdown(serverFd_, SHUT_RDWR);
  if (thread_.joinable()) thread_.join();
  close(serverFd_);
  if (clientFd_ >= 0) close(clientFd_);
}

int FakeXServer::TakeClientFd() {
  const int fd = clientFd_;
  clientFd_ = -1;
  return fd;
}

std::vector<Request> FakeXServer::Finish() {
  if (thread_.joinable()) thread_.join();
  return requests_;
}

bool FakeXServer::Send(const std::vector<std::uint8_t>& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = send(serverFd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += std::size_t(n);
  }
  return true;
}

void FakeXServer::Serve() {
  // The client's setup: byte order, protocol version, then its
  // authorization's name and data, each padded to 4.
  std::uint8_t setup[12];
  if (!ReadAll(serverFd_, setup, sizeof setup)) return;
  if (setup[0] != 'l' && setup[0] != 'B') return;
  msbFirst_ = setup[0] == 'B';
  std::vector<std::uint8_t> authorization(Pad4(Decode(setup + 6, 2, msbFirst_)) + Pad4(Decode(setup + 8, 2, msbFirst_)));
  if (!ReadAll(serverFd_, authorization.data(), authorization.size())) return;

  // Success: protocol 11.0, no screens and no pixmap formats, requests up
  // to the core limit (so no BIG-REQUESTS).
  const std::string vendor = "fake";
  Out accepted(msbFirst_);
  accepted.Card8(1).Zeros(1).Card16(11).Card16(0).Card16(std::uint16_t((32 + Pad4(vendor.size())) / 4));
  accepted.Card32(1)            // release
      .Card32(0x00200000)       // resource id base
      .Card32(0x001fffff)       // resource id mask
      .Card32(0)                // motion buffer size
      .Card16(std::uint16_t(vendor.size()))
      .Card16(0xffff)           // maximum request length, in 4 bytes
      .Card8(0)                 // screens
      .Card8(0)                 // pixmap formats
      .Card8(msbFirst_)         // image byte order
      .Card8(msbFirst_)         // bitmap bit order
      .Card8(32)                // bitmap scanline unit
      .Card8(32)                // bitmap scanline pad
      .Card8(8)                 // min keycode
      .Card8(255)               // max keycode
      .Zeros(4)
      .Text(vendor);
  if (!Send(accepted.Bytes())) return;

  // Requests: major opcode, data byte, length in 4 bytes, header included.
  for (;;) {
    Request request;
    request.msbFirst = msbFirst_;
    request.bytes.resize(4);
    if (!ReadAll(serverFd_, request.bytes.data(), 4)) return;
    const std::size_t length = Decode(request.bytes.data() + 2, 2, msbFirst_);
    if (length == 0) return;  // a BIG-REQUESTS length, which this server never offered
    request.bytes.resize(length * 4);
    if (!ReadAll(serverFd_, request.bytes.data() + 4, request.bytes.size() - 4)) return;
    request.major = request.bytes[0];
    request.minor = request.bytes[1];
    ++sequence_;
    requests_.push_back(request);
    if (!Answer(requests_.back())) return;
  }
}

bool FakeXServer::Answer(const Request& request) {
  Out reply(msbFirst_);
  if (request.major == kQueryExtension) {
    const bool present = options_.keyboardExtension && request.ExtensionName() == "XKEYBOARD";
    reply.Card8(1).Zeros(1).Card16(sequence_).Card32(0);
    reply.Card8(present).Card8(present ? kKeyboardOpcode : 0).Card8(present ? 85 : 0).Card8(present ? 137 : 0);
    reply.Zeros(20);
  } else if (options_.keyboardExtension && request.major == kKeyboardOpcode && request.minor == kPerClientFlags &&
             request.bytes.size() == 28) {
    reply.Card8(1).Card8(3).Card16(sequence_).Card32(0);
    reply.Card32(0x1f)                   // supported
        .Card32(options_.grantedFlags)   // in force
        .Card32(0)                       // auto-reset controls
        .Card32(0)                       // their values
        .Zeros(8);
  } else {
    // BadRequest, as X answers an opcode it does not know.
    reply.Card8(0).Card8(1).Card16(sequence_).Card32(0);
    reply.Card16(request.major >= 128 ? request.minor : 0).Card8(request.major).Zeros(21);
  }
  return Send(reply.Bytes());
}

}  // namespace testx
