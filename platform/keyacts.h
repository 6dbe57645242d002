// Keys that act at once where a desktop's do: a button's letter clicks it
// when the program reads the key, Alt with a letter no button or menu takes
// types nothing, and Enter's move to the next box comes before the next key.
#pragma once

class QEvent;
class QObject;

namespace platform {

// Offered every event the key watch sees, before its own rules. Whether
// the event was taken here and goes no further.
bool ActOnKeysAtOnce(QObject* receiver, QEvent* event);

}  // namespace platform
