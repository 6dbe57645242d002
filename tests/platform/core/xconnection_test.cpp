// Asking X for detectable auto-repeat, of a fake X server: never a request
// of the keyboard extension where the server lacks it (xcb would close the
// connection), and the answer as the server gives it.
#include "platform/xconnection.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/fake_x_server.h"

namespace {

using testx::FakeXServer;
using testx::Request;

// xcb's client side, loaded as Qt's X platform loads it (for good).
struct Xcb {
  xcb_connection_t* (*connectToFd)(int, void*) = nullptr;
  int (*hasError)(xcb_connection_t*) = nullptr;
  void (*disconnect)(xcb_connection_t*) = nullptr;
  bool xkbLoaded = false;
};
const Xcb& LoadXcb() {
  static const Xcb xcb = [] {
    Xcb x;
    if (void* lib = dlopen("libxcb.so.1", RTLD_NOW | RTLD_GLOBAL)) {
      x.connectToFd = reinterpret_cast<decltype(x.connectToFd)>(dlsym(lib, "xcb_connect_to_fd"));
      x.hasError = reinterpret_cast<decltype(x.hasError)>(dlsym(lib, "xcb_connection_has_error"));
      x.disconnect = reinterpret_cast<decltype(x.disconnect)>(dlsym(lib, "xcb_disconnect"));
    }
    x.xkbLoaded = dlopen("libxcb-xkb.so.1", RTLD_NOW | RTLD_GLOBAL) != nullptr;
    return x;
  }();
  return xcb;
}

struct Case {
  const char* name;
  bool keyboardExtension;
  std::uint32_t grantedFlags;
  bool granted;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class DetectableRepeat : public ::testing::TestWithParam<Case> {};

TEST_P(DetectableRepeat, AsksOnlyAServerWithTheKeyboardExtension) {
  const Case& c = GetParam();
  const Xcb& xcb = LoadXcb();
  ASSERT_TRUE(xcb.connectToFd && xcb.hasError && xcb.disconnect && xcb.xkbLoaded)
      << "libxcb.so.1 and libxcb-xkb.so.1 are needed: " << dlerror();

  FakeXServer server({c.keyboardExtension, c.grantedFlags});
  xcb_connection_t* connection = xcb.connectToFd(server.TakeClientFd(), nullptr);
  ASSERT_EQ(xcb.hasError(connection), 0) << "xcb refused the fake server's setup";

  EXPECT_EQ(platform::xserver::AskDetectableRepeat(connection), c.granted);
  // Still open: xcb closes the connection when asked for an extension the
  // server lacks.
  EXPECT_EQ(xcb.hasError(connection), 0);
  xcb.disconnect(connection);
  const std::vector<Request> requests = server.Finish();

  // First, which extensions the server has.
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests[0].major, FakeXServer::kQueryExtension);
  EXPECT_EQ(requests[0].ExtensionName(), "XKEYBOARD");
  // Then, only of a server with it, PerClientFlags: the core keyboard,
  // detectable auto-repeat to change and to set, no controls.
  std::vector<Request> extensionRequests;
  for (const Request& r : requests)
    if (r.major >= 128) extensionRequests.push_back(r);
  ASSERT_EQ(extensionRequests.size(), c.keyboardExtension ? 1u : 0u);
  EXPECT_EQ(requests.size(), 1 + extensionRequests.size());
  for (const Request& r : extensionRequests) {
    EXPECT_EQ(r.major, FakeXServer::kKeyboardOpcode);
    EXPECT_EQ(r.minor, FakeXServer::kPerClientFlags);
    ASSERT_EQ(r.bytes.size(), 28u);
    EXPECT_EQ(r.Card16(4), 0x100) << "device";
    EXPECT_EQ(r.Card32(8), 1u) << "flags to change";
    EXPECT_EQ(r.Card32(12), 1u) << "their values";
    EXPECT_EQ(r.Card32(16), 0u) << "controls to change";
    EXPECT_EQ(r.Card32(20), 0u) << "auto-reset controls";
    EXPECT_EQ(r.Card32(24), 0u) << "their values";
  }
}

INSTANTIATE_TEST_SUITE_P(Servers, DetectableRepeat,
                         ::testing::Values(Case{"WithoutTheKeyboardExtension", false, 1, false},
                                           Case{"Granting", true, 1, true},
                                           Case{"Refusing", true, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The program's move of X's keys carries the time it read from X, never
// CurrentTime (0): X then refuses it once the keys moved later. Its ask of
// X's time appends nothing to a property of its own window (X stamps the
// change all the same).
TEST(XRequests, KeysMovedWithTheTimeStampGivenAndTimeAskedByAnEmptyAppend) {
  const Xcb& xcb = LoadXcb();
  ASSERT_TRUE(xcb.connectToFd && xcb.hasError && xcb.disconnect) << dlerror();
  FakeXServer server({true, 0});
  xcb_connection_t* connection = xcb.connectToFd(server.TakeClientFd(), nullptr);
  ASSERT_EQ(xcb.hasError(connection), 0);
  platform::xserver::GiveKeysTo(connection, 0x400001, 0x90000123u);
  platform::xserver::AskTime(connection, 0x400007, 0x1a5);
  // A round trip: the server has read both before the connection closes.
  platform::xserver::AskDetectableRepeat(connection);
  xcb.disconnect(connection);
  const std::vector<Request> requests = server.Finish();
  ASSERT_GE(requests.size(), 2u);
  constexpr std::uint8_t kSetInputFocus = 42, kChangeProperty = 18;
  EXPECT_EQ(requests[0].major, kSetInputFocus);
  EXPECT_EQ(requests[0].minor, 2) << "revert to the parent, as Qt's own windows";
  ASSERT_EQ(requests[0].bytes.size(), 12u);
  EXPECT_EQ(requests[0].Card32(4), 0x400001u);
  EXPECT_EQ(requests[0].Card32(8), 0x90000123u);
  EXPECT_EQ(requests[1].major, kChangeProperty);
  EXPECT_EQ(requests[1].minor, 2) << "append";
  ASSERT_EQ(requests[1].bytes.size(), 24u);
  EXPECT_EQ(requests[1].Card32(4), 0x400007u);
  EXPECT_EQ(requests[1].Card32(8), 0x1a5u);
  EXPECT_EQ(requests[1].Card32(12), 19u) << "INTEGER";
  EXPECT_EQ(requests[1].bytes[16], 32) << "format";
  EXPECT_EQ(requests[1].Card32(20), 0u) << "nothing appended";
}

}  // namespace
