/*
 * Draws the drift figures and the bays picture off screen and checks that each has its expected
 * size and visible ink, with no comparison against stored images.
 */
#include "snow/ui/snowdiagrams.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>

#include "tests/support/grab.h"

namespace {

using namespace snow;

// Dark means a grey level under 100 of 255, so a blank or merely pale picture fails; a null pixmap
// has no pixels and gives false.
bool HasDarkPixels(const QPixmap& pm) {
  const QImage image = pm.toImage();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 100) return true;
  return false;
}

// Each picture is saved for a look when PURLEX_GRAB_DIR is set.
void Check(const QPixmap& pm, QSize size, const std::string& name) {
  EXPECT_FALSE(pm.isNull()) << name;
  EXPECT_EQ(pm.size(), size) << name;
  EXPECT_TRUE(HasDarkPixels(pm)) << name;
  QLabel label;
  label.setPixmap(pm);
  label.resize(pm.size());
  testenv::Grab(&label, "drift_" + name);
}

TEST(SnowDiagrams, EveryFigureIsDrawnAtItsSize) {
  for (int i = 0; i < 11; ++i) Check(DriftFigure(i), QSize(480, 320), "case" + std::to_string(i));
  Check(frmSnowDiagrams().imgBays, QSize(640, 150), "bays");
  // The indexes just outside 0 to 10 must give a null pixmap.
  EXPECT_TRUE(DriftFigure(-1).isNull());
  EXPECT_TRUE(DriftFigure(11).isNull());
}

}  // namespace
