/*
 * Runs the whole of modMain::Main with real Qt windows and checks which dialogs appear, in what
 * order, what is told to the user and what state is left behind. The fixture resets the settings
 * and modMain and routes messages into a scripted UI, so a test can read them back from ui.shown.
 * A ModalDriver has to exist before Main is called, since its timer answers the dialogs while Main
 * is still waiting on them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

#include "platform/apppath.h"
#include "platform/controls.h"
#include "platform/registry.h"
#include "platform/ui_services.h"
#include "shell/frmAbout.h"
#include "shell/frmRegistration.h"
#include "shell/modMain.h"
#include "shell/modRegistry.h"
#include "shell/startup.h"
#include "tests/support/test_env.h"

namespace {

using platform::registry::HKEY_LOCAL_MACHINE;

// Answers the start-up's modal windows as a user would and notes their order.
class ModalDriver {
 public:
  ModalDriver() {
    // The timer fires inside the event loop that a modal dialog runs, so Poll gets control
    // although the test itself is blocked in Main.
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }
  QStringList seen;
  QString companyToType = "Steel Frames Ltd";

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    // The name is added on each tick that finds a modal window, so a dialog still open at the next
    // tick would be listed twice and fail the exact comparisons.
    seen << modal->objectName();
    if (auto* about = qobject_cast<frmAbout*>(modal)) {
      about->SSCommand1->click();
    } else if (auto* reg = qobject_cast<frmRegistration*>(modal)) {
      reg->Text1[0]->setText(companyToType);
      reg->SSCommand1->click();
    } else {
      // An unexpected dialog is closed so that the run goes on; its name is already in seen.
      modal->close();
    }
  }
  QTimer timer_;
};

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testenv::ResetSettings();
    modMain::Reset();
    ui.Clear();
    platform::SetUi(&ui);
    // The tables shipped with the program, copied beside it by the build.
    platform::SetAppPath(PURLEX_BIN_DIR);
  }
  void TearDown() override {
    // ui is a member of the fixture and dies with it, so the pointer is withdrawn first.
    platform::SetUi(nullptr);
    platform::SetAppPath("");
  }
  platform::ScriptedUi ui;
};

TEST_F(StartupTest, FirstStartShowsAboutThenCompanyThenTheMainWindow) {
  ModalDriver driver;
  auto window = modMain::Main();
  ASSERT_TRUE(window);
  EXPECT_EQ(driver.seen, QStringList({"frmAbout", "frmRegistration"}));
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), "Purlex Design Suite");
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(modMain::CompanyName, "Steel Frames Ltd");
  // The shipped tables hold every family.
  EXPECT_GT(modMain::ZSections.size(), 1u);
  EXPECT_GT(modMain::CSections.size(), 1u);
  EXPECT_GT(modMain::EavesSections.size(), 1u);
  EXPECT_GT(modMain::FloorSections.size(), 1u);
  EXPECT_EQ(modMain::SleevedBayFactors.size(), 32u);
  EXPECT_EQ(modMain::ButtedBayFactors.size(), 32u);
}

TEST_F(StartupTest, StoredCompanySkipsTheDialogButBlanksDoNot) {
  // Three blanks must count as no company. Nothing is reset between the two blocks, so the second
  // start relies on the name the driver typed in the first.
  modRegistry::SetRegValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Purlex\\Registration", "Company Name", "   ");
  {
    ModalDriver driver;
    auto window = modMain::Main();
    EXPECT_EQ(driver.seen, QStringList({"frmAbout", "frmRegistration"}));
  }
  {
    ModalDriver driver;
    auto window = modMain::Main();
    EXPECT_EQ(driver.seen, QStringList({"frmAbout"}));
  }
}

TEST_F(StartupTest, MissingSectionTableEndsBeforeTheAboutBox) {
  const std::string folder = testenv::TempDir() + "/noprops";
  std::filesystem::create_directories(folder);
  // Only the two factor tables are copied, which leaves props.csv as the one to fail on.
  // Overwriting lets a folder from an earlier run be used again.
  for (const char* f : {"slvfact.csv", "buttfact.csv"})
    std::filesystem::copy_file(std::string(PURLEX_BIN_DIR) + "/" + f, folder + "/" + f,
                               std::filesystem::copy_options::overwrite_existing);
  platform::SetAppPath(folder);
  // 1.7 differs from the 1.4 expected at the end, so that check shows the start-up rewrote the
  // value even though loading failed.
  modRegistry::SetRegValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Purlex\\Settings\\Load Factors\\Current", "Dead", "1.7");
  ModalDriver driver;
  auto window = modMain::Main();
  EXPECT_FALSE(window);
  EXPECT_TRUE(driver.seen.isEmpty());
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].prompt, "Error loading data from " + folder + "/props.csv");
  EXPECT_EQ(modRegistry::GetRegValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Purlex\\Settings\\Load Factors\\Current", "Dead", ""),
            "1.4");
}

// A settings file that cannot be used (a FIFO, an endless device, a
// folder) is told once, naming the file and the reason; the start returns
// and the program goes on with the defaults.
TEST_F(StartupTest, UnusableSettingsFileIsToldOnceAndTheDefaultsServe) {
  namespace fs = std::filesystem;
  const std::string path = platform::registry::SettingsFilePath();
  struct Case {
    const char* what;
    // Deferred, because the file can be made only after the loop has cleared the path. A failed
    // ASSERT inside it leaves the lambda, not the test.
    std::function<void()> make;
    std::string message;
  };
  // For the folder case the whole text reads "ERROR # 21 : Cannot read settings file <path>: "
  // followed by the C library's own wording for EISDIR.
  const std::string prefix = " : Cannot read settings file " + path + ": ";
  const Case cases[] = {
      {"FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "ERROR # 22" + prefix + "not a regular file"},
      {"endless device", [&] { fs::create_symlink("/dev/zero", path); }, "ERROR # 22" + prefix + "not a regular file"},
      {"folder", [&] { fs::create_directories(path); }, "ERROR # 21" + prefix + std::strerror(EISDIR)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case put at the path; mkfifo and create_symlink fail if the name
    // exists.
    testenv::ResetSettings();
    fs::create_directories(fs::path(path).parent_path());
    c.make();
    modMain::Reset();
    ui.Clear();
    ModalDriver driver;
    auto window = modMain::Main();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(driver.seen, QStringList({"frmAbout", "frmRegistration"}));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].prompt, c.message);
    EXPECT_EQ(ui.shown[0].title, modMain::kAppTitle);
    EXPECT_FLOAT_EQ(modMain::Preferences[0], 6.0f);  // default purlin span
    EXPECT_FLOAT_EQ(modMain::Preferences[13], 150.0f);
  }
  testenv::ResetSettings();
}

}  // namespace
