#include "windwizard/ui/numberentry.h"

#include <QWidget>

#include "platform/numtext.h"
#include "platform/ui_services.h"
#include "shell/modMain.h"

namespace windwizard {

namespace {

std::string S(const QString& text) { return text.toStdString(); }

std::string NameOf(const QWidget* box) {
  return S(box->accessibleName().isEmpty() ? box->objectName() : box->accessibleName());
}

// The dominant-openings dialog is captioned by a lone accent: a message box
// under such a caption takes the program's name instead.
std::string TitleOf(const QWidget* window) {
  const QString title = window->windowTitle();
  for (const QChar c : title)
    if (c.isLetterOrNumber()) return S(title);
  return "";
}

}  // namespace

NumberEntry::NumberEntry(QWidget* window) : QObject(window), window_(window) {}

void NumberEntry::Add(platform::TextBox* box, bool enterMovesOn, Take take) {
  boxes_[box] = Box{std::move(take), box->text()};
  if (enterMovesOn)
    connect(box, &platform::TextBox::KeyPress, this, [](int& key) { key = modMain::EnterToTab(std::int16_t(key)); });
  // Whatever the program writes is a value the box holds; typing is not.
  connect(box, &QLineEdit::textChanged, this, [this, box](const QString& text) {
    if (const auto it = boxes_.find(box); it != boxes_.end() && !box->isModified()) it->second.held = text;
  });
  connect(box, &platform::TextBox::LostFocus, this, [this, box] { Commit(box); });
  connect(box, &QObject::destroyed, this, [this, box] { boxes_.erase(box); });
}

bool NumberEntry::Commit(platform::TextBox* box) {
  const auto it = boxes_.find(box);
  // A window that closes, or is being destroyed, reads nothing more.
  if (it == boxes_.end() || !window_->isVisible()) return true;
  const std::string text = S(box->text());
  const bool typed = box->isModified();
  if (typed) {
    if (const std::string refusal = platform::TypedNumberRefusal(text, NameOf(box)); !refusal.empty()) {
      box->GiveBack(it->second.held);
      platform::MsgBox(refusal, platform::OKOnly | platform::Exclamation, TitleOf(window_));
      return false;
    }
  }
  box->setModified(false);
  const Take take = it->second.take;  // the box's rule may refresh the whole window
  if (take) take(text, typed);
  box->setModified(false);
  if (const auto again = boxes_.find(box); again != boxes_.end()) again->second.held = box->text();
  return true;
}

bool NumberEntry::CommitFocused() {
  auto* box = qobject_cast<platform::TextBox*>(window_->focusWidget());
  return !box || !boxes_.count(box) || Commit(box);
}

void NumberEntry::Show(platform::TextBox* box, const QString& text) {
  if (box->text() == text) return;
  if (box->isModified() && text == Held(box)) return;
  box->setText(text);
  if (const auto it = boxes_.find(box); it != boxes_.end()) it->second.held = text;
}

QString NumberEntry::Held(const platform::TextBox* box) const {
  const auto it = boxes_.find(box);
  return it == boxes_.end() ? box->text() : it->second.held;
}

}  // namespace windwizard
