/*
 * Gives the process one temporary folder and one scripted message interface, each made on first
 * use and then kept. The file helpers reach the folder through Home(), so callers need not prepare
 * it first. A failed check prints its place and aborts, which skips the exit handler.
 */
#include "tests/fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>

#include "platform/numtext.h"

namespace fuzz {

namespace fs = std::filesystem;

namespace {
std::string g_home;
}

void PrepareHome() {
  if (!g_home.empty()) return;
  // A writable array, because mkdtemp replaces the X's in place.
  char tmpl[] = "/tmp/purlex-fuzz-XXXXXX";
  if (!::mkdtemp(tmpl)) {
    std::perror("mkdtemp");
    std::abort();
  }
  g_home = tmpl;
  ::setenv("PURLEX_SETTINGS_FILE", (g_home + "/settings/registry.ini").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (g_home + "/config").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (g_home + "/data").c_str(), 1);
  // The folder goes when the process ends normally; a crash leaves it for
  // the input's reproduction.
  std::atexit([] {
    // With an error code, a failed removal cannot throw out of the exit handler.
    std::error_code ec;
    fs::remove_all(g_home, ec);
  });
}

platform::ScriptedUi& Messages() {
  static platform::ScriptedUi ui;
  // A static initialiser runs once, so later calls leave the installed interface alone.
  static const bool installed = (platform::SetUi(&ui), true);
  (void)installed;
  return ui;
}

std::string SingleText(float v) {
  // 1e39 exceeds the largest single, about 3.4e38, so narrowing it gives infinity again.
  if (v == std::numeric_limits<float>::infinity()) return "1e39";
  if (v == -std::numeric_limits<float>::infinity()) return "-1e39";
  return platform::ShortestText(v);
}

const std::string& Home() {
  PrepareHome();
  return g_home;
}

std::string WriteHomeFile(const std::string& relativePath, std::string_view bytes) {
  const fs::path path = fs::path(Home()) / relativePath;
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

void RemoveHomePath(const std::string& relativePath) {
  std::error_code ec;
  fs::remove_all(fs::path(Home()) / relativePath, ec);
}

std::pair<std::string_view, std::string_view> SplitAt(std::string_view input, std::string_view sep) {
  const auto at = input.find(sep);
  // "a|b|c" split at "|" gives "a" and "b|c"; both views point into the caller's buffer.
  if (at == std::string_view::npos) return {input, {}};
  return {input.substr(0, at), input.substr(at + sep.size())};
}

void Fail(const char* file, int line, const char* what) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
  std::abort();
}

}  // namespace fuzz
