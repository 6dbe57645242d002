#include "platform/keyacts.h"

namespace platform {

bool ActOnKeysAtOnce(QObject*, QEvent*) { return false; }

}  // namespace platform
