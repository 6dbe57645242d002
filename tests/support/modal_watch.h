// No widget test waits without end on a modal window that nothing answers
// (a scripted answer that went astray): one left open too long, or still
// open when its test ends, is closed and fails the test.
#pragma once

namespace testenv {

// Installs the watch for the whole test program; `stuckSeconds` is how long
// one modal window may stay the one on top.
void WatchModalWindows(int stuckSeconds);
// The watch's limit from now on (its own test shortens it); the one before.
int SetModalStuckSeconds(int stuckSeconds);

}  // namespace testenv
