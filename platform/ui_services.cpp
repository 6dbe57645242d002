#include "ui_services.h"

namespace platform {

namespace {
ScriptedUi& BuiltIn() {
  static ScriptedUi ui;
  return ui;
}
UiServices* g_ui = nullptr;
}  // namespace

UiServices& Ui() { return g_ui ? *g_ui : BuiltIn(); }
void SetUi(UiServices* services) { g_ui = services; }
UiServices* InstalledUi() { return g_ui; }

int MsgBox(const std::string& prompt, int style, const std::string& title) {
  return Ui().MsgBox(prompt, style, title);
}

bool OpenInBrowser(const std::string& page, const std::string& title) {
  if (Ui().ShellExecute({"OPEN", page, ""})) return true;
  MsgBox("No web browser could be started for " + page + ".", OKOnly | Exclamation, title);
  return false;
}

int DefaultAnswer(int style) {
  static const int kButtons[7][3] = {
      {ResultOK, ResultOK, ResultOK},
      {ResultOK, ResultCancel, ResultCancel},
      {ResultAbort, ResultRetry, ResultIgnore},
      {ResultYes, ResultNo, ResultCancel},
      {ResultYes, ResultNo, ResultNo},
      {ResultRetry, ResultCancel, ResultCancel},
      {ResultOK, ResultIgnore, ResultIgnore},
  };
  int set = ButtonSetOf(style);
  if (set > 6) set = 0;
  int which = DefaultButtonOf(style);
  if (which > 2) which = 0;
  return kButtons[set][which];
}

int ScriptedUi::MsgBox(const std::string& prompt, int style, const std::string& title) {
  shown.push_back({prompt, style, title});
  if (!msgBoxAnswers.empty()) {
    int answer = msgBoxAnswers.front();
    msgBoxAnswers.pop_front();
    return answer;
  }
  return DefaultAnswer(style);
}

std::optional<std::string> ScriptedUi::OpenFileDialog(const FileDialogRequest& request) {
  fileRequests.push_back(request);
  if (fileAnswers.empty()) return std::nullopt;
  auto answer = fileAnswers.front();
  fileAnswers.pop_front();
  return answer;
}

std::optional<std::string> ScriptedUi::SaveFileDialog(const FileDialogRequest& request) {
  return OpenFileDialog(request);
}

bool ScriptedUi::ShellExecute(const ShellRequest& request) {
  shellRequests.push_back(request);
  return shellResult;
}

void ScriptedUi::SendTab() { ++tabsSent; }
void ScriptedUi::Beep() { ++beeps; }

void ScriptedUi::Clear() {
  msgBoxAnswers.clear();
  fileAnswers.clear();
  shellResult = true;
  shown.clear();
  fileRequests.clear();
  shellRequests.clear();
  tabsSent = 0;
  beeps = 0;
}

}  // namespace platform
