// At a device-pixel ratio of 2 (QT_SCALE_FACTOR=2) the view, the toolbar icons and the window icon are
// scaled by whole factors with nearest-neighbour sampling: every logical pixel becomes a crisp 2 x 2 block.
#include <gtest/gtest.h>

#include <QAction>
#include <QToolBar>

#include "platform/qt/qt_pictures.h"
#include "tests/e2e/test_program.h"

namespace {

// Each 2 x 2 block of `big` is one pixel of `small`.
::testing::AssertionResult CrispDouble(const QImage& small, const QImage& big) {
  // Both pictures take the same format first, so only colours count, not alpha or storage.
  const QImage s = small.convertToFormat(QImage::Format_RGB32), b = big.convertToFormat(QImage::Format_RGB32);
  // Checked before the loop, since equal proportions keep x / 2 and y / 2 inside `s`.
  if (b.size() != s.size() * 2)
    return ::testing::AssertionFailure() << "size " << b.width() << "x" << b.height() << " for " << s.width() << "x" << s.height();
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x)
      if (b.pixel(x, y) != s.pixel(x / 2, y / 2))
        return ::testing::AssertionFailure() << "blurred at " << x << "," << y;
  return ::testing::AssertionSuccess();
}

class Scaled : public ::testing::Test {
 protected:
  // Qt takes the factor in while the application object is built, so the variable must be set
  // before EnsureApp makes it; with an application already running it would change nothing.
  static void SetUpTestSuite() {
    qputenv("QT_SCALE_FACTOR", "2");
    EnsureApp();
  }
};

TEST_F(Scaled, ViewToolbarAndWindowIconAreCrispAtTwiceTheDensity) {
  QtProgram p;
  QWidget* view = p.ViewWidget();
  ASSERT_DOUBLE_EQ(view->devicePixelRatioF(), 2.0);
  RunLoop(20);

  QImage pattern(420, 360, QImage::Format_RGB32);
  for (int y = 0; y < 360; ++y)
    for (int x = 0; x < 420; ++x) pattern.setPixel(x, y, TestView::PatternAt(x, y));
  // The grab holds device pixels: the 420 x 360 view gives 840 x 720.
  const QPixmap shot = view->grab();
  EXPECT_DOUBLE_EQ(shot.devicePixelRatio(), 2.0);
  EXPECT_TRUE(CrispDouble(pattern, shot.toImage()));

  // The icon at ratio 1 is the reference for the same icon at ratio 2: 20 x 22 against 40 x 44
  // pixels.
  QAction* first = static_cast<QToolBar*>(p.frame->bar.m_native)->actions().at(0);
  const QImage icon1 = first->icon().pixmap(QSize(20, 22), 1.0).toImage();
  EXPECT_TRUE(CrispDouble(icon1, first->icon().pixmap(QSize(20, 22), 2.0).toImage()));
  EXPECT_TRUE(CrispDouble(TestIcon(), p.Window()->windowIcon().pixmap(QSize(32, 32), 2.0).toImage()));
}

TEST(ScaleHelpers, WholeFactorsOnlyAndExactRepetition) {
  // The factor rounds down but stays at least 1: 2.5 gives 2, 0.75 gives 1. A ratio a hair short
  // of a whole number, 1.9999999, still counts as 2.
  const std::pair<double, int> ratios[] = {{0.75, 1}, {1.0, 1}, {1.25, 1}, {1.5, 1}, {1.9999999, 2}, {2.0, 2}, {2.5, 2}, {3.0, 3}};
  for (const auto& [ratio, factor] : ratios) EXPECT_EQ(WholeScaleFactor(ratio), factor) << ratio;

  // Six different colours, so a pixel taken from the wrong place shows: (8, 5) of the enlarged
  // picture must equal (2, 1) here.
  QImage small(3, 2, QImage::Format_ARGB32);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) small.setPixel(x, y, qRgb(x * 100, y * 200, 7));
  const QImage big = ScaleNearest(small, 3);
  ASSERT_EQ(big.size(), QSize(9, 6));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 9; ++x) ASSERT_EQ(big.pixel(x, y), small.pixel(x / 3, y / 3)) << x << "," << y;
  EXPECT_EQ(ScaledForScreen(small, 3).devicePixelRatio(), 3.0);
}

}  // namespace
