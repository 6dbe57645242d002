#include "windengine/errorsink.h"

#include <algorithm>

#include "platform/ui_services.h"
#include "windengine/engine.h"

namespace windengine {

namespace {
ErrorLog* g_log = nullptr;
}

void MemoryErrorLog::ShowAndAdd(const std::string& line) {
  visible = true;
  lines.push_back(line);
}

MemoryErrorLog& BuiltInErrorLog() {
  static MemoryErrorLog log;
  return log;
}

void SetErrorLog(ErrorLog* log) { g_log = log; }
ErrorLog& CurrentErrorLog() { return g_log ? *g_log : BuiltInErrorLog(); }

void SetErrorMode(int mode) {
  Engine().ErrorSinkMode = std::uint8_t(mode);
  if (mode != 1) CurrentErrorLog().Hide();
}

void SetErrorCaption(const std::string& text) { CurrentErrorLog().SetCaption(text); }

void PostError(const std::string& text) {
  EngineState& engine = Engine();
  if (engine.ErrorHolds > 0) {
    if (std::find(engine.HeldErrors.begin(), engine.HeldErrors.end(), text) == engine.HeldErrors.end())
      engine.HeldErrors.push_back(text);
    return;
  }
  if (engine.ErrorSinkMode == 1) {
    CurrentErrorLog().ShowAndAdd(text);
  } else if (engine.ErrorSinkMode == 2) {
    if (platform::MsgBox(text, platform::OKIgnore + platform::Critical, kErrorBoxTitle) == platform::ResultIgnore)
      engine.ErrorSinkMode = 0;
  } else {
    platform::Ui().Beep();
  }
}

void ReportError(const std::string& text) { PostError(text + " (" + std::to_string(Engine().ErrorCode) + ")"); }

void MapError(const std::string& text) { ReportError(text); }

void HoldErrors() { ++Engine().ErrorHolds; }

void ReleaseErrors() {
  EngineState& engine = Engine();
  if (engine.ErrorHolds == 0 || --engine.ErrorHolds > 0) return;
  // Taken first: a box's answer may run code that reports again.
  const std::vector<std::string> held = std::move(engine.HeldErrors);
  engine.HeldErrors.clear();
  for (const std::string& line : held) PostError(line);
}

}  // namespace windengine
