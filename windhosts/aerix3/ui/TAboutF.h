// The wind application's about box: the product picture, and the file
// description, version and copyright of the program's version resource.
#pragma once

#include <QDialog>
#include <QLabel>

#include "platform/controls.h"
#include "windhosts/aerix3/versioninfo.h"

namespace aerix3 {

class TAboutF : public QDialog {
  Q_OBJECT
 public:
  // version: the main window's version information.
  explicit TAboutF(const TVersionInfo& version, QWidget* parent = nullptr);

  QLabel* Image1 = nullptr;
  QLabel* Label3 = nullptr;  // file description
  QLabel* Label2 = nullptr;  // file version
  QLabel* Label6 = nullptr;  // copyright
  platform::SSCommand* BitBtn1 = nullptr;

  void FormShow();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  const TVersionInfo& version_;
};

}  // namespace aerix3
