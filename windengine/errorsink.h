// The one report path of the engine: a line goes to the error-log window,
// to an OK/Ignore box or to a beep, as the host chose.
#pragma once

#include <string>
#include <vector>

namespace windengine {

// The error-log window as the sink sees it; the Qt window implements it.
class ErrorLog {
 public:
  virtual ~ErrorLog() = default;
  // Shows the window (not modally) and adds the line at the end.
  virtual void ShowAndAdd(const std::string& line) = 0;
  virtual void Hide() = 0;
  virtual void SetCaption(const std::string& caption) = 0;
};

// Keeps the lines when no window is installed (plain programs, tests).
class MemoryErrorLog : public ErrorLog {
 public:
  void ShowAndAdd(const std::string& line) override;
  void Hide() override { visible = false; }
  void SetCaption(const std::string& text) override { caption = text; }

  std::vector<std::string> lines;
  bool visible = false;
  std::string caption = "ZEVudAro - Errors";
};

// Installs the log (not owned); nullptr restores the built-in memory log.
void SetErrorLog(ErrorLog* log);
ErrorLog& CurrentErrorLog();
MemoryErrorLog& BuiltInErrorLog();

constexpr const char* kErrorBoxTitle = "Error";

void SetErrorMode(int mode);
void SetErrorCaption(const std::string& text);
void PostError(const std::string& text);
// PostError(text + " (" + ErrorCode + ")").
void ReportError(const std::string& text);
void MapError(const std::string& text);

// A host that makes many calls in a row (a report's calculations) holds the
// sink meanwhile: each distinct line is kept once, in the order first
// given, and delivered by mode when the last hold is released.
void HoldErrors();
void ReleaseErrors();

}  // namespace windengine
