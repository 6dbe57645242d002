// What the program asks of the desktop: message boxes, file dialogs, the
// shell, keystrokes and the beep. Plain code calls these functions; the
// windowed programs install the Qt implementation at start-up, tests install
// a ScriptedUi that answers from a script and records what was asked.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Message box style: one button set plus one icon plus a default button,
// added together (the values of the original runtime).
enum MsgBoxStyle : int {
  OKOnly = 0,
  OKCancel = 1,
  AbortRetryIgnore = 2,
  YesNoCancel = 3,
  YesNo = 4,
  RetryCancel = 5,
  OKIgnore = 6,  // the wind engine's error box
  Critical = 16,
  Question = 32,
  Exclamation = 48,
  Information = 64,
  DefaultButton2 = 256,
  DefaultButton3 = 512,
};

// The button the user pressed.
enum MsgBoxResult : int {
  ResultOK = 1,
  ResultCancel = 2,
  ResultAbort = 3,
  ResultRetry = 4,
  ResultIgnore = 5,
  ResultYes = 6,
  ResultNo = 7,
};

constexpr int ButtonSetOf(int style) { return style & 0x0F; }
constexpr int IconOf(int style) { return style & 0xF0; }
constexpr int DefaultButtonOf(int style) { return (style & 0xF00) >> 8; }

struct FileDialogRequest {
  std::string title;
  // Filter in the original "Description (*.ext)|*.ext|..." form.
  std::string filter;
  std::string initialDir;
  std::string fileName;
  std::string defaultExt;  // without the dot
  bool mustExist = false;  // open: the file must exist
  bool overwritePrompt = true;  // save: ask before replacing a file
};

struct ShellRequest {
  std::string verb;  // "OPEN"
  std::string file;
  std::string parameters;
};

class UiServices {
 public:
  virtual ~UiServices() = default;
  virtual int MsgBox(const std::string& prompt, int style, const std::string& title) = 0;
  // The chosen path, or nothing when the user cancelled.
  virtual std::optional<std::string> OpenFileDialog(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> SaveFileDialog(const FileDialogRequest& request) = 0;
  // True when the shell accepted the request.
  virtual bool ShellExecute(const ShellRequest& request) = 0;
  // One Tab keystroke to the active window, delivered after the current
  // event handler returns.
  virtual void SendTab() = 0;
  virtual void Beep() = 0;
};

// The services in force; a ScriptedUi with no script until one is installed.
UiServices& Ui();
// Installs the services (not owned); nullptr restores the built-in one.
void SetUi(UiServices* services);
// The services a program installed; nullptr while the built-in one serves.
UiServices* InstalledUi();

// Shorthands over Ui().
int MsgBox(const std::string& prompt, int style = OKOnly, const std::string& title = "");
// Opens a page or address in the desktop's browser; when none starts the
// user is told, so a help key or menu item never does nothing.
bool OpenInBrowser(const std::string& page, const std::string& title = "");

// Answers from a script and records every request, for tests and for
// programs that run without a desktop.
class ScriptedUi : public UiServices {
 public:
  struct Shown {
    std::string prompt;
    int style = 0;
    std::string title;
  };

  int MsgBox(const std::string& prompt, int style, const std::string& title) override;
  std::optional<std::string> OpenFileDialog(const FileDialogRequest& request) override;
  std::optional<std::string> SaveFileDialog(const FileDialogRequest& request) override;
  bool ShellExecute(const ShellRequest& request) override;
  void SendTab() override;
  void Beep() override;

  // Answers used in order; when they run out a message box answers with its
  // default button and a file dialog is cancelled.
  std::deque<int> msgBoxAnswers;
  std::deque<std::optional<std::string>> fileAnswers;
  bool shellResult = true;

  std::vector<Shown> shown;
  std::vector<FileDialogRequest> fileRequests;
  std::vector<ShellRequest> shellRequests;
  int tabsSent = 0;
  int beeps = 0;

  void Clear();
};

// Passes every request on to the services another module has in force (a
// library's own copy of these services forwarding to its host's).
class ForwardingUi : public UiServices {
 public:
  explicit ForwardingUi(UiServices& (*target)()) : target_(target) {}
  int MsgBox(const std::string& prompt, int style, const std::string& title) override {
    return target_().MsgBox(prompt, style, title);
  }
  std::optional<std::string> OpenFileDialog(const FileDialogRequest& request) override {
    return target_().OpenFileDialog(request);
  }
  std::optional<std::string> SaveFileDialog(const FileDialogRequest& request) override {
    return target_().SaveFileDialog(request);
  }
  bool ShellExecute(const ShellRequest& request) override { return target_().ShellExecute(request); }
  void SendTab() override { target_().SendTab(); }
  void Beep() override { target_().Beep(); }

 private:
  UiServices& (*target_)();
};

// The button a box answers with when nobody presses one: its default button.
int DefaultAnswer(int style);

}  // namespace platform
