// An X server at the other end of a socket, for tests of what the program
// asks of X without a display: it accepts xcb's connection (no screens),
// answers QueryExtension for the keyboard extension and that extension's
// PerClientFlags, refuses every other request with BadRequest, and notes
// each request in order. Plain C++, one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace testx {

// One request as the client sent it.
struct Request {
  std::uint8_t major = 0;
  // An extension's request; the data byte of a core one.
  std::uint8_t minor = 0;
  // All of it, header included, in the client's byte order.
  std::vector<std::uint8_t> bytes;
  bool msbFirst = false;

  std::uint16_t Card16(std::size_t offset) const;
  std::uint32_t Card32(std::size_t offset) const;
  // The extension named by a QueryExtension.
  std::string ExtensionName() const;
};

struct FakeXOptions {
  bool keyboardExtension = true;
  // The per-client flags in force after a PerClientFlags request.
  std::uint32_t grantedFlags = 0;
};

class FakeXServer {
 public:
  static constexpr std::uint8_t kQueryExtension = 98;
  static constexpr std::uint8_t kKeyboardOpcode = 135;
  static constexpr std::uint8_t kPerClientFlags = 21;

  explicit FakeXServer(FakeXOptions options);
  ~FakeXServer();
  FakeXServer(const FakeXServer&) = delete;
  FakeXServer& operator=(const FakeXServer&) = delete;

  // The client's end, for xcb_connect_to_fd, which owns it from then on.
  int TakeClientFd();
  // Every request the client sent, once it has closed its end (waits for
  // that, so nothing sent is missed).
  std::vector<Request> Finish();

 private:
  void Serve();
  bool Answer(const Request& request);
  bool Send(const std::vector<std::uint8_t>& bytes);

  FakeXOptions options_;
  int serverFd_ = -1;
  int clientFd_ = -1;
  bool msbFirst_ = false;
  std::uint16_t sequence_ = 0;
  // Written by the thread only, read after it ends.
  std::vector<Request> requests_;
  std::thread thread_;
};

}  // namespace testx
