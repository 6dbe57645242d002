// Keys that act at once where a desktop's do: a button's letter clicks it
// when the program reads the key, Alt with a letter no button or menu takes
// types nothing, and Enter's move to the next box comes before the next key.
#pragma once

class QEvent;
class QObject;
class QWidget;

namespace platform {

// Offered every event the key watch sees, before its own rules. Whether
// the event was taken here and goes no further.
bool ActOnKeysAtOnce(QObject* receiver, QEvent* event);

// Tab to `from` once the key event being delivered now is done with:
// before the next key event, or when the program next gets round to it.
void TabAfterThisKey(QWidget* from);

}  // namespace platform
