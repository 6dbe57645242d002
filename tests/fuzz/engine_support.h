// The wind engine as a host starts it for each input: defaults, no
// messages, reports kept in the memory log.
#pragma once

#include "tests/fuzz/fuzz_support.h"
#include "windengine/engine.h"
#include "windengine/errorsink.h"

namespace fuzz {

inline void FreshEngine() {
  windengine::ResetEngine();
  Messages().Clear();
  windengine::BuiltInErrorLog().lines.clear();
  windengine::SetErrorMode(1);
}

}  // namespace fuzz
