// The library from outside: a C program loads libAerix30.so by name, finds
// every function, builds a site and calculates; its numbers must be the
// engine's own, calculated here in-process on the same data. Its console
// refusals and messages, where it finds its data, a program that ends
// with the error-list window showing, and which platforms give it windows.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <QLibraryInfo>

#include "tests/support/test_env.h"
#include "windengine/calculation.h"
#include "windengine/engine.h"
#include "windengine/siteops.h"

namespace {

using namespace windengine;

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct ProgramRun {
  int status = -1;
  std::string out, err;
};

// A test program of the build run in a folder of its own, with the
// environment given (the library found on LD_LIBRARY_PATH). One that waits
// for an answer nobody gives is ended, and fails, rather than stall the run.
// The session of whoever runs the tests does not count: no session type,
// and a runtime folder of the run's own unless the environment names one.
ProgramRun RunProgram(const std::string& folder, const std::string& environment, const std::string& program,
                      const std::string& argument = "", int seconds = 120) {
  const std::string runtime = folder + "runtime";
  std::filesystem::create_directories(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  const std::string command = "cd '" + folder + "' && env -u XDG_SESSION_TYPE XDG_RUNTIME_DIR='" + runtime +
                              "' env " + environment + " LD_LIBRARY_PATH='" + std::string(PURLEX_BIN_DIR) +
                              "' timeout " + std::to_string(seconds) + " '" + std::string(PURLEX_BIN_DIR) +
                              "/../tests/" + program + "' " + argument + " > '" + folder + "stdout.txt' 2> '" +
                              folder + "stderr.txt'";
  ProgramRun r;
  r.status = std::system(command.c_str());
  r.out = Slurp(folder + "stdout.txt");
  r.err = Slurp(folder + "stderr.txt");
  return r;
}

// A console program: no desktop for the library to use.
const std::string kConsole = "-u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY";

std::string Fresh(const std::string& name) {
  const std::string folder = testenv::TempDir() + "/" + name + "/";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder + "out");
  return folder;
}

// The client's numbers against the engine's own on the sample data.
void ExpectTheEnginesNumbers(const std::string& out);

TEST(Aerix30Client, LoadsByNameAndGivesTheEnginesNumbers) {
  const std::string folder = Fresh("aerix30_client");
  testenv::LinkSampleEngineData(folder + "data/");
  const ProgramRun run = RunProgram(folder, kConsole + " AERIX_DATA_DIR='" + folder + "data/'", "aerix30_client",
                             "'" + folder + "out'");
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("exports 148"), std::string::npos);
  EXPECT_NE(run.out.find("failures 0"), std::string::npos);
  EXPECT_NE(run.out.find("datapath " + folder + "data/\n"), std::string::npos) << run.out;
  EXPECT_TRUE(std::filesystem::exists(folder + "out/x.RTF"));
  const std::string& said = run.err;
  EXPECT_NE(said.find("Aerix30: Error: ShowPanel: Exception - no display to show the window on (900)"), std::string::npos)
      << said;
  EXPECT_NE(said.find("SelectDlg: Exception - no display"), std::string::npos) << said;
  // The dialogs are refused alike, none of them as if cancelled (the
  // client checks their results); the wizard then says it failed.
  for (const char* name : {"EditArx", "setOptions", "ManWiz", "Wizard", "Browse"})
    EXPECT_NE(said.find(std::string("Aerix30: Error: ") + name + ": Exception - no display to show the window on (900)\n"),
              std::string::npos)
        << name << "\n" << said;
  EXPECT_NE(said.find("Aerix30: Error: Wizard: Failed (900)\n"), std::string::npos) << said;
  // Error mode 1 without a desktop: the list's lines reach standard error.
  EXPECT_NE(said.find("Aerix30: ZEVudAro - Errors: a line for the list (900)\n"), std::string::npos) << said;
  ExpectTheEnginesNumbers(run.out);
}

// A program in a folder of its own, with no data folder named and none in
// the user's folder, reads the sample set beside the library.
TEST(Aerix30Client, FindsTheDataBesideTheLibraryFromAnotherFolder) {
  const std::string folder = Fresh("aerix30_beside");
  std::filesystem::create_directories(folder + "home");
  const ProgramRun run = RunProgram(folder, kConsole + " -u AERIX_DATA_DIR HOME='" + folder + "home' XDG_DATA_HOME='" +
                                         folder + "home/data'",
                             "aerix30_client", "'" + folder + "out'");
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(run.err.find("failed to load standard obstructions"), std::string::npos) << run.err;
  const std::string beside = std::string(PURLEX_BIN_DIR) + "/enginedata/";
  EXPECT_NE(run.out.find("datapath " + beside + "\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("built 1\n"), std::string::npos);
  // The sample set is not written to: its topography cache goes to the
  // user's folder.
  EXPECT_TRUE(std::filesystem::exists(folder + "home/data/ZEF Wind/Aerix/3/sample/Vault/TQ301802.kwp"));
  ExpectTheEnginesNumbers(run.out);
}

// A virtual X server of its own for as long as it lives, on the first free
// display, which the server itself picks and tells: no two tests can take
// the same one. Empty where Xvfb is not installed.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    if (std::system("command -v Xvfb > /dev/null 2>&1") != 0) return;
    // The shell tells the server's process, the server its display when it
    // accepts connections.
    // Its own output goes nowhere: nothing may write into the pipe once it
    // is closed. It keeps running between clients: a server that resets
    // when the last one leaves refuses the next for a moment.
    FILE* pipe = popen("Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1024x768x24 3>&1 > /dev/null 2>&1 & echo $!", "r");
    if (!pipe) return;
    char line[64];
    if (std::fgets(line, sizeof line, pipe)) pid_ = std::atoi(line);
    if (pid_ > 0 && std::fgets(line, sizeof line, pipe) && std::atoi(line) >= 0)
      display_ = ":" + std::to_string(std::atoi(line));
    pclose(pipe);
  }
  ~VirtualDisplay() {
    if (pid_ > 0) kill(pid_, SIGTERM);
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = 0;
  std::string display_;
};

// A program without Qt that shows a message in the error-list window and
// returns ends normally, its output intact, on a display where Xvfb is
// installed (the X connection has its own threads to end). On a platform
// that shows nothing the list is the console's.
TEST(Aerix30Client, EndsNormallyWithTheErrorListShowing) {
  const std::string folder = Fresh("aerix30_exit");
  const VirtualDisplay x;
  const struct {
    const char* display;
    bool available;
    std::string environment;
    bool console;
  } displays[] = {
      {"offscreen", true, "-u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen", true},
      {"virtual X", !x.Display().empty(), "-u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=" + x.Display(), false},
  };
  for (const auto& d : displays) {
    if (!d.available) continue;
    for (int k = 0; k < 3; ++k) {
      const ProgramRun run = RunProgram(folder, d.environment, "aerix30_exit");
      ASSERT_EQ(run.status, 0) << d.display << "\n" << run.out << run.err;
      EXPECT_EQ(run.out, "shown in mode 1\nlast line\n") << d.display;
      EXPECT_EQ(run.err.find("Aerix30: ZEVudAro - Errors: hello (0)\n") != std::string::npos, d.console)
          << d.display << "\n" << run.err;
    }
  }
}

// A program without Qt run where Qt's platform shows nothing (offscreen or
// minimal, with no display: a container's usual setting) gets no window
// the library would make for it, where a message box would wait for an
// answer nobody can give: it is a console. A failed calculation in error
// mode 2 comes back at once, its message on standard error; so does the
// first call when the data folder does not load. Qt takes the platform's
// name in any letter case; one with blanks around it Qt cannot load at all.
TEST(Aerix30Client, APlatformThatShowsNothingIsAConsole) {
  const std::string folder = Fresh("aerix30_shows_nothing");
  testenv::LinkSampleEngineData(folder + "data/");
  std::filesystem::create_directories(folder + "empty");
  const struct {
    const char* platform;
    const char* data;
  } runs[] = {
      {"offscreen", "data"}, {"offscreen", "empty"}, {"minimal", "data"},    {"minimal", "empty"},
      {"Offscreen", "data"}, {"OFFSCREEN", "data"},  {"MINIMAL", "empty"},   {" offscreen", "data"},
      {"offscreen ", "data"}, {"xcb ", "data"},      {"Offscreen:fontengine=freetype", "data"},
  };
  for (const auto& r : runs) {
    const std::string environment = "-u DISPLAY -u WAYLAND_DISPLAY 'QT_QPA_PLATFORM=" + std::string(r.platform) +
                                    "' AERIX_DATA_DIR='" + folder + r.data + "/'";
    const ProgramRun run = RunProgram(folder, environment, "aerix30_exit", "calculate");
    const std::string what = "'" + std::string(r.platform) + "', " + r.data + "\n" + run.out + run.err;
    ASSERT_EQ(run.status, 0) << what;
    EXPECT_EQ(run.out, "calculated 0\nlast line\n") << what;
    EXPECT_NE(run.err.find("Aerix30: Error: ArxCalculate: Height negative (31)\n"), std::string::npos) << what;
    EXPECT_EQ(run.err.find("Aerix failed to load standard obstructions") != std::string::npos,
              std::string(r.data) == "empty")
        << what;
  }
}

// A Unix socket at path, bound: -1 when it cannot be made.
int BoundSocket(const std::string& path) {
  std::filesystem::remove(path);
  sockaddr_un address{};
  if (path.size() >= sizeof address.sun_path) return -1;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// A socket a compositor that has gone leaves behind: bound, never listened
// on, closed.
bool StaleSocket(const std::string& path) {
  const int fd = BoundSocket(path);
  if (fd < 0) return false;
  ::close(fd);
  return std::filesystem::is_socket(path);
}

// A socket that takes connections for as long as it lives (queued, never
// answered): something is there, whatever it is.
class AcceptingSocket {
 public:
  explicit AcceptingSocket(const std::string& path) : fd_(BoundSocket(path)) {
    if (fd_ >= 0 && ::listen(fd_, 16) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~AcceptingSocket() {
    if (fd_ >= 0) ::close(fd_);
  }
  AcceptingSocket(const AcceptingSocket&) = delete;
  AcceptingSocket& operator=(const AcceptingSocket&) = delete;
  bool Listening() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Qt's Wayland platform is installed where the program's Qt looks first.
bool QtWaylandInstalled() {
  const std::filesystem::path folder =
      QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() + "/platforms";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.path().filename().string().find("wayland") != std::string::npos) return true;
  return false;
}

// A Wayland socket nobody listens on (a compositor that has gone), with no
// X display, is a console whether Qt is told to use Wayland or not: the
// program is not ended by Qt, in error mode 2 or with the error list.
TEST(Aerix30Client, AStaleWaylandSocketIsAConsole) {
  const std::string folder = Fresh("aerix30_stale_wayland");
  testenv::LinkSampleEngineData(folder + "data/");
  const std::string socketPath = folder + "wayland-9";
  ASSERT_TRUE(StaleSocket(socketPath));
  for (const char* platform : {"-u QT_QPA_PLATFORM", "QT_QPA_PLATFORM=wayland"}) {
    // By its full path, and by its name in the runtime folder.
    for (const std::string& display : {"WAYLAND_DISPLAY=" + socketPath,
                                       "XDG_RUNTIME_DIR='" + folder + "' WAYLAND_DISPLAY=wayland-9"}) {
      const std::string environment = "-u DISPLAY " + std::string(platform) + " " + display;
      const std::string what = std::string(platform) + " " + display + "\n";
      const ProgramRun listed = RunProgram(folder, environment, "aerix30_exit");
      ASSERT_EQ(listed.status, 0) << what << listed.out << listed.err;
      EXPECT_EQ(listed.out, "shown in mode 1\nlast line\n") << what;
      EXPECT_NE(listed.err.find("Aerix30: ZEVudAro - Errors: hello (0)\n"), std::string::npos) << what << listed.err;
      const ProgramRun boxed =
          RunProgram(folder, environment + " AERIX_DATA_DIR='" + folder + "data/'", "aerix30_exit", "calculate");
      ASSERT_EQ(boxed.status, 0) << what << boxed.out << boxed.err;
      EXPECT_EQ(boxed.out, "calculated 0\nlast line\n") << what;
      EXPECT_NE(boxed.err.find("Aerix30: Error: ArxCalculate: Height negative (31)\n"), std::string::npos)
          << what << boxed.err;
    }
  }
}

// A console whose DISPLAY names an X server that is not there (a closed
// remote session) is a console: the program is not ended by Qt, and the
// error list's line reaches standard error.
TEST(Aerix30Client, AStaleDisplayIsAConsole) {
  const std::string folder = Fresh("aerix30_stale");
  for (const char* platform : {"-u QT_QPA_PLATFORM", "QT_QPA_PLATFORM=xcb"}) {
    const ProgramRun run =
        RunProgram(folder, "-u WAYLAND_DISPLAY " + std::string(platform) + " DISPLAY=:4917", "aerix30_exit");
    ASSERT_EQ(run.status, 0) << platform << "\n" << run.out << run.err;
    EXPECT_EQ(run.out, "shown in mode 1\nlast line\n") << platform;
    EXPECT_NE(run.err.find("Aerix30: ZEVudAro - Errors: hello (0)\n"), std::string::npos) << platform << "\n" << run.err;
  }
}

// What a program in a console gets when it asks for windows: the list's
// line and the box's on standard error, each window refused with 900, a
// failed calculation said; and it comes back at once.
void ExpectAConsole(const ProgramRun& run, const std::string& what) {
  ASSERT_EQ(run.status, 0) << what << run.out << run.err;
  EXPECT_EQ(run.out, "selected 0\ncalculated 0\nlast line\n") << what << run.err;
  for (const char* line : {"Aerix30: ZEVudAro - Errors: ShowPanel: Exception - no display to show the window on (900)\n",
                           "Aerix30: Error: SelectDlg: Exception - no display to show the window on (900)\n",
                           "Aerix30: Error: ArxCalculate: Height negative (31)\n"})
    EXPECT_NE(run.err.find(line), std::string::npos) << what << line << "\n" << run.err;
}

// A platform that shows what it draws to nobody at this desk (a network
// viewer, a framebuffer, a bare EGL screen), one Qt does not have, and a
// Wayland socket that takes the connection where Qt has no Wayland platform
// to speak to it: the library makes no application there (it would wait on
// its first box without end, or Qt would end the program), so a program
// without Qt asking for windows is a console. Platform names fold to small
// letters the same under a Turkish locale.
TEST(Aerix30Client, APlatformWithNoDesktopHereIsAConsole) {
  const std::string folder = Fresh("aerix30_no_desktop");
  testenv::LinkSampleEngineData(folder + "data/");
  const std::string socketPath = folder + "wayland-7";
  const AcceptingSocket compositor(socketPath);
  ASSERT_TRUE(compositor.Listening());
  const bool noQtWayland = !QtWaylandInstalled();
  const struct {
    std::string environment;
    bool runs;
  } rows[] = {
      {"QT_QPA_PLATFORM=vnc", true},
      {"QT_QPA_PLATFORM=Vnc:size=640x480", true},
      {"QT_QPA_PLATFORM=foo", true},
      {"QT_QPA_PLATFORM=linuxfb", true},
      {"QT_QPA_PLATFORM=eglfs", true},
      {"QT_QPA_PLATFORM=minimalegl", true},
      {"'QT_QPA_PLATFORM=foo;vnc'", true},
      {"'QT_QPA_PLATFORM=xcb;linuxfb'", true},
      {"QT_QPA_PLATFORM=MINIMAL LC_ALL=tr_TR.UTF-8", true},
      {"QT_QPA_PLATFORM=LINUXFB LC_ALL=tr_TR.UTF-8", true},
      {"'QT_QPA_PLATFORM=wayland;xcb' WAYLAND_DISPLAY=" + socketPath, noQtWayland},
      {"QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=" + socketPath, noQtWayland},
      {"QT_QPA_PLATFORM=wayland-egl WAYLAND_DISPLAY=" + socketPath, noQtWayland},
      {"-u QT_QPA_PLATFORM WAYLAND_DISPLAY=" + socketPath, noQtWayland},
  };
  for (const auto& r : rows) {
    if (!r.runs) continue;
    const std::string environment = "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + r.environment +
                                    " AERIX_DATA_DIR='" + folder + "data/'";
    EXPECT_NO_FATAL_FAILURE(ExpectAConsole(RunProgram(folder, environment, "aerix30_exit", "window", 60),
                                           r.environment + "\n"));
  }
}

// Where the first platform Qt would try cannot start (a Wayland socket left
// behind, a platform Qt does not have) and the next is a live X display, Qt
// shows its windows on X, and so does the library: the error list is a
// window, not lines on standard error, and Qt is not let try the platform
// that cannot start. A platform before X that shows nothing at this desk
// keeps it a console.
TEST(Aerix30Client, AWaylandSocketLeftBehindBeforeALiveXDisplayShowsWindows) {
  const VirtualDisplay x;
  if (x.Display().empty()) GTEST_SKIP() << "Xvfb is not installed";
  const std::string folder = Fresh("aerix30_wayland_then_x");
  testenv::LinkSampleEngineData(folder + "data/");
  const std::string stale = folder + "wayland-8";
  ASSERT_TRUE(StaleSocket(stale));
  const std::string live = folder + "wayland-7";
  const AcceptingSocket compositor(live);
  ASSERT_TRUE(compositor.Listening());
  const bool noQtWayland = !QtWaylandInstalled();
  const struct {
    std::string environment;
    bool desktop;
    bool runs;
  } rows[] = {
      {"'QT_QPA_PLATFORM=wayland;xcb' WAYLAND_DISPLAY=" + stale, true, true},
      {"-u QT_QPA_PLATFORM WAYLAND_DISPLAY=" + stale, true, true},
      {"-u QT_QPA_PLATFORM -u WAYLAND_DISPLAY XDG_SESSION_TYPE=wayland", true, true},
      {"'QT_QPA_PLATFORM=Wayland;XCB' WAYLAND_DISPLAY=" + stale + " LC_ALL=tr_TR.UTF-8", true, true},
      {"'QT_QPA_PLATFORM=foo;xcb'", true, true},
      {"'QT_QPA_PLATFORM=wayland;xcb' WAYLAND_DISPLAY=" + live, true, noQtWayland},
      {"'QT_QPA_PLATFORM=vnc;xcb'", false, true},
      {"'QT_QPA_PLATFORM=offscreen;xcb'", false, true},
  };
  for (const auto& r : rows) {
    if (!r.runs) continue;
    const std::string what = r.environment + "\n";
    const std::string environment = "-u QT_QPA_PLATFORM -u WAYLAND_DISPLAY " + r.environment + " DISPLAY=" +
                                    x.Display() + " QT_LOGGING_RULES=qt.qpa.plugin=true AERIX_DATA_DIR='" + folder +
                                    "data/'";
    if (!r.desktop) {
      EXPECT_NO_FATAL_FAILURE(ExpectAConsole(RunProgram(folder, environment, "aerix30_exit", "window", 60), what));
      continue;
    }
    const ProgramRun run = RunProgram(folder, environment, "aerix30_exit", "", 60);
    ASSERT_EQ(run.status, 0) << what << run.out << run.err;
    EXPECT_EQ(run.out, "shown in mode 1\nlast line\n") << what;
    EXPECT_EQ(run.err.find("Aerix30: ZEVudAro - Errors: hello (0)"), std::string::npos) << what << run.err;
    EXPECT_NE(run.err.find("Successfully loaded Qt platform plugin \"xcb\""), std::string::npos) << what << run.err;
    EXPECT_EQ(run.err.find("Attempting to load Qt platform plugin \"wayland\""), std::string::npos) << what << run.err;
  }
}

void ExpectTheEnginesNumbers(const std::string& out) {
  // The same site and calculation in this process, on a linked copy of the
  // sample set the library has beside it.
  const std::string data = testenv::TempDir() + "/aerix30_inprocess/";
  testenv::LinkSampleEngineData(data);
  ResetEngine();
  ASSERT_TRUE(StartEngine(data));
  ASSERT_EQ(BuildGBSite("TQ301802", true, 0), 1);
  ASSERT_TRUE(ArxCalculate(Diagonal{5}, Height{10}));
  const EngineState& e = Engine();
  std::map<std::string, std::function<float(int)>> expected = {
      {"A30_BSMean", [&](int i) { return e.Results.BSMean[i]; }},
      {"A30_BSTurb", [&](int i) { return e.Results.BSTurb[i]; }},
      {"A30_BSGust", [&](int i) { return e.Results.BSGust[i]; }},
      {"A30_BSDirVal", [&](int i) { return e.Results.BSDirVal[i]; }},
      {"A30_ENMean", [&](int i) { return e.Results.ENMean[i]; }},
      {"A30_ENTurb", [&](int i) { return e.Results.ENTurb[i]; }},
      {"A30_ENGust", [&](int i) { return e.Results.ENGust[i]; }},
      {"A30_He", [&](int i) { return e.Factors.He[i]; }},
      {"A30_Sd", [&](int i) { return e.Factors.Sd[i]; }},
      {"A30_Sa", [&](int i) { return e.Factors.Sa[i]; }},
      {"A30_Sb", [&](int i) { return e.Factors.Sb[i]; }},
      {"A30_Sc", [&](int i) { return e.Factors.Sc[i]; }},
      {"A30_St", [&](int i) { return e.Factors.St[i]; }},
      {"A30_Calt", [&](int i) { return e.Factors.Calt[i]; }},
      {"A30_Cr", [&](int i) { return e.Factors.Cr[i]; }},
      {"A30_Iv", [&](int i) { return e.Factors.Iv[i]; }},
      {"A30_Ce", [&](int i) { return e.Factors.Ce[i]; }},
      {"A30_getToSea", [&](int i) { return e.CurrentDistances.ToSea[i]; }},
      {"A30_getInTown", [&](int i) { return e.CurrentDistances.InTown[i]; }},
      {"A30_BSHybCa", [&](int i) { return CalcHybCa(i); }},
      {"A30_getBaseAlt", [&](int i) { return e.CurrentSite.BaseAlt[i]; }},
      {"A30_getObsHt", [&](int i) { return e.CurrentSite.ObsHt[i]; }},
      {"A30_BSStdVal", [&](int) { return e.Results.BSStdVal; }},
      {"A30_BSStdCa", [&](int) { return CalcStdCa(); }},
      {"A30_Sp", [&](int) { return e.Factors.Sp; }},
      {"A30_Ss", [&](int) { return e.Factors.Ss; }},
      {"A30_StdSb", [&](int) { return e.Factors.StdSb; }},
      {"A30_NearestToSea", [&](int) { return e.Factors.NearestToSea; }},
      {"A30_NearestInTown", [&](int) { return e.Factors.NearestInTown; }},
      {"A30_BiggestHe", [&](int) { return e.Factors.BiggestHe; }},
      {"A30_BiggestSa", [&](int) { return e.Factors.BiggestSa; }},
      {"A30_getSiteAlt", [&](int) { return e.CurrentSite.SiteAlt; }},
      {"A30_getBaseV", [&](int) { return e.CurrentSite.BaseV; }},
      {"A30_getENukV", [&](int) { return e.CurrentSite.ENukV; }},
  };
  std::istringstream lines(out);
  std::string word;
  int compared = 0, nonZero = 0;
  while (lines >> word) {
    if (word == "value") {
      std::string name;
      int i = 0;
      double value = 0;
      lines >> name >> i >> value;
      ASSERT_TRUE(expected.count(name)) << name;
      EXPECT_EQ(float(value), expected[name](i)) << name << " " << i;
      ++compared;
      nonZero += value != 0;
    } else if (word == "zone") {
      int i = 0;
      char zone = 0;
      lines >> i >> zone;
      EXPECT_EQ(zone, e.Factors.CsZone[std::size_t(i)]) << i;
    }
  }
  EXPECT_EQ(compared, 22 * 12 + 12);
  EXPECT_GT(nonZero, 200);
  ResetEngine();
}

}  // namespace
