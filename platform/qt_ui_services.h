// The desktop services on Qt: message boxes, file dialogs, opening files
// and web pages, keystrokes and the beep. The set-up steps are separate
// functions so they can be checked without showing anything.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>

#include "platform/ui_services.h"

class QFileDialog;
class QMessageBox;
class QWidget;

namespace platform {

class QtUiServices : public UiServices {
 public:
  int MsgBox(const std::string& prompt, int style, const std::string& title) override;
  std::optional<std::string> OpenFileDialog(const FileDialogRequest& request) override;
  std::optional<std::string> SaveFileDialog(const FileDialogRequest& request) override;
  bool ShellExecute(const ShellRequest& request) override;
  void SendTab() override;
  void Beep() override;
};

// The keyboard of the original's desktop, whatever the desktop's theme says:
// Tab reaches every control, buttons included. Called once the application
// object exists.
void UseWindowsKeyboard();

// Gives the box its text, title, icon, buttons, default and Escape button
// for a MsgBox style. An empty title becomes the application's name.
void SetUpMessageBox(QMessageBox& box, const std::string& prompt, int style,
                     const std::string& title);
// The MsgBoxResult of the button that closed a box set up as above.
int MessageBoxResult(const QMessageBox& box);

// "Desc (*.a)|*.a|Desc2 (*.b;*.c)|*.b;*.c" as Qt name filters:
// "Desc (*.a)", "Desc2 (*.b *.c)". "*.*" means every file, as on Windows.
QStringList QtNameFilters(const std::string& filter);

// A request without a folder opens in the folder of the last file chosen in
// any file dialog of this run, else in the user's documents folder (else
// home), never in the program's own folder.
void SetUpFileDialog(QFileDialog& dialog, const FileDialogRequest& request, bool save);
// The folder such a request opens in.
QString DefaultDialogFolder();
// Notes the folder of a chosen file as the last one used (an empty name
// forgets it).
void RememberDialogFolder(const QString& chosenFile);

// Runs `action` (queued) once the window is first on the screen: a window
// manager has framed it by then, so its frame geometry is known. The window
// must have been created (shown, or its winId taken); else nothing runs.
void WhenFirstOnScreen(QWidget* window, std::function<void()> action);

// Enter on a focused push or tool button of the window presses it, as Space
// does: the Windows rule. Text boxes and other controls keep their own Enter.
void PressButtonsOnEnter(QWidget* window);

// Return or keypad Enter in a box of the window whose completion list
// shows (a file name box): the list takes the key, putting the entry chosen
// in it into the box, and the window then acts on the key as with no list,
// pressing its default button; a folder chosen in the list only goes into
// the box, as file windows go into it. Qt's list keeps the key for itself.
void ReturnPassesCompletionLists(QWidget* window);

// A top-level window built on a plain widget reaches screen readers as a
// window named by its caption (as dialogs and main windows do), not as an
// anonymous filler.
void ShowAsAccessibleWindow(QWidget* window);

// The page asked for in the parameters of an open request (" 7"), or 0.
int PageFromParameters(const std::string& parameters);

struct ProgramCommand {
  QString program;
  QStringList arguments;
  bool operator==(const ProgramCommand&) const = default;
};

// How to start the PDF viewer named by its desktop file id
// ("org.gnome.Evince.desktop") at a page; nothing for a viewer we do not know.
std::optional<ProgramCommand> PdfViewerCommand(const QString& desktopFileId,
                                               const QString& pdfPath, int page);

}  // namespace platform
