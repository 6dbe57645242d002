#include "platform/xconnection.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <dlfcn.h>
#include <string>

namespace platform::xserver {

namespace {

xcb_connection_t* Connection() {
#if QT_CONFIG(xcb)
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
#else
  return nullptr;
#endif
}

// A library Qt's X platform has loaded, for as long as it lives.
class Library {
 public:
  explicit Library(const char* name) : handle_(dlopen(name, RTLD_LAZY | RTLD_NOLOAD)) {}
  ~Library() {
    if (handle_) dlclose(handle_);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  template <typename F>
  F Get(const std::string& name) const {
    return handle_ ? reinterpret_cast<F>(dlsym(handle_, name.c_str())) : nullptr;
  }

 private:
  void* handle_;
};

struct Cookie {
  unsigned int sequence;
};

// The request xcb names `request`, made with `args`. With `answer`, the
// server's reply, which the caller frees (null where there is none);
// without, the request is sent at once.
template <typename... Args>
void* CallX(xcb_connection_t* connection, bool answer, const char* library, const char* request, Args... args) {
  if (!connection) return nullptr;
  const Library xcb(library);
  using Query = Cookie (*)(xcb_connection_t*, Args...);
  using Reply = void* (*)(xcb_connection_t*, Cookie, void**);
  using Flush = int (*)(xcb_connection_t*);
  const auto query = xcb.Get<Query>(request);
  if (!query) return nullptr;
  const Cookie cookie = query(connection, args...);
  if (answer) {
    if (const auto reply = xcb.Get<Reply>(std::string(request) + "_reply")) return reply(connection, cookie, nullptr);
  } else if (const auto flush = xcb.Get<Flush>("xcb_flush")) {
    flush(connection);
  }
  return nullptr;
}
template <typename... Args>
void* AskX(xcb_connection_t* connection, const char* library, const char* request, Args... args) {
  return CallX(connection, true, library, request, args...);
}
template <typename... Args>
void* AskX(const char* library, const char* request, Args... args) {
  return AskX(Connection(), library, request, args...);
}
template <typename... Args>
void TellX(const char* library, const char* request, Args... args) {
  CallX(Connection(), false, library, request, args...);
}

// Whether the server has the keyboard extension: on a request of an
// extension the server lacks, xcb closes the connection.
bool HasKeyboardExtension(xcb_connection_t* connection) {
  if (!connection) return false;
  const Library xcb("libxcb.so.1");
  const Library xkb("libxcb-xkb.so.1");
  using ExtensionData = const void* (*)(xcb_connection_t*, void*);
  const auto data = xcb.Get<ExtensionData>("xcb_get_extension_data");
  void* id = xkb.Get<void*>("xcb_xkb_id");
  if (!data || !id) return false;
  const auto* reply = static_cast<const unsigned char*>(data(connection, id));
  // present, 8 bytes in
  return reply && reply[8];
}

}  // namespace

bool Connected() { return Connection() != nullptr; }

bool AskDetectableRepeat() { return AskDetectableRepeat(Connection()); }

bool AskDetectableRepeat(xcb_connection_t* connection) {
  if (!HasKeyboardExtension(connection)) return false;
  constexpr std::uint16_t kCoreKeyboard = 0x100;
  constexpr std::uint32_t kDetectableRepeat = 1;
  void* answer = AskX(connection, "libxcb-xkb.so.1", "xcb_xkb_per_client_flags", kCoreKeyboard, kDetectableRepeat,
                      kDetectableRepeat, std::uint32_t(0), std::uint32_t(0), std::uint32_t(0));
  if (!answer) return false;
  // The flags in force, 12 bytes in.
  const bool granted = xkeys::Read32(static_cast<const unsigned char*>(answer), 12) & kDetectableRepeat;
  std::free(answer);
  return granted;
}

void AskKeysDownOnFocus(std::uint32_t window) {
  constexpr std::uint32_t kKeymapState = 1u << 14;
  constexpr std::uint32_t kEventMaskValue = 1u << 11;
  void* attributes = AskX("libxcb.so.1", "xcb_get_window_attributes", window);
  if (!attributes) return;
  // This client's event mask, 36 bytes in.
  const std::uint32_t mask = xkeys::Read32(static_cast<const unsigned char*>(attributes), 36);
  std::free(attributes);
  if (mask & kKeymapState) return;
  const std::uint32_t wanted = mask | kKeymapState;
  TellX("libxcb.so.1", "xcb_change_window_attributes", window, kEventMaskValue, static_cast<const void*>(&wanted));
}

void SendToProgram(std::uint32_t window, const xkeys::RawEvent& event) {
  TellX("libxcb.so.1", "xcb_send_event", std::uint8_t(0), window, std::uint32_t(0),
        reinterpret_cast<const char*>(event.data()));
}

}  // namespace platform::xserver
