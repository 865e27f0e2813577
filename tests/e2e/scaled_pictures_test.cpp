// At a fractional device-pixel ratio (QT_SCALE_FACTOR=1.5) and at a whole one (2; this file is built
// for each), every picture of the program's own is drawn as its nearest-neighbour picture in device
// pixels, one to one, as the board is; the message boxes' icons are crisp, never smoothed.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMessageBox>
#include <QSet>
#include <QStyle>
#include <QTest>
#include <QToolBar>

#include "platform/qt/qt_pictures.h"
#include "tests/e2e/test_program.h"

namespace {

// VEK_TEST_SCALE and the suite's name VEK_TEST_SUITE come from the build, one program for each scale.
constexpr double kScale = VEK_TEST_SCALE;

QSize DeviceSize(QSize logical) { return {qRound(logical.width() * kScale), qRound(logical.height() * kScale)}; }

// Whether `picture` shows one to one somewhere in `shot`: at one offset every opaque pixel of it
// equals the shot's pixel. A smoothed picture matches at no offset.
::testing::AssertionResult ShowsOneToOne(const QImage& shot, const QImage& picture) {
  const QImage s = shot.convertToFormat(QImage::Format_ARGB32), p = picture.convertToFormat(QImage::Format_ARGB32);
  for (int oy = 0; oy + p.height() <= s.height(); ++oy)
    for (int ox = 0; ox + p.width() <= s.width(); ++ox) {
      bool all = true;
      for (int y = 0; y < p.height() && all; ++y)
        for (int x = 0; x < p.width() && all; ++x)
          if (qAlpha(p.pixel(x, y)) == 255 && (s.pixel(ox + x, oy + y) & 0xFFFFFF) != (p.pixel(x, y) & 0xFFFFFF)) all = false;
      if (all) return ::testing::AssertionSuccess();
    }
  return ::testing::AssertionFailure() << "a " << p.width() << "x" << p.height() << " picture is not in the " << s.width()
                                       << "x" << s.height() << " shot as it is";
}

int Colours(const QImage& image) {
  const QImage i = image.convertToFormat(QImage::Format_RGB32);
  QSet<QRgb> colours;
  for (int y = 0; y < i.height(); ++y)
    for (int x = 0; x < i.width(); ++x) colours.insert(i.pixel(x, y));
  return static_cast<int>(colours.size());
}

class VEK_TEST_SUITE : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    qputenv("QT_SCALE_FACTOR", QByteArray::number(kScale));
    EnsureApp();
  }
};

TEST_F(VEK_TEST_SUITE, ToolbarGlyphsAndTheDialogsIconAreTheirPicturesInDevicePixels) {
  QtProgram p;
  ASSERT_DOUBLE_EQ(p.Window()->devicePixelRatioF(), kScale);
  RunLoop(50);
  auto* bar = static_cast<QToolBar*>(p.frame->bar.m_native);
  const QImage strip = TestStrip();
  const QColor face = bar->palette().color(QPalette::Active, QPalette::Button);
  int image = 0;
  for (QAction* action : bar->actions()) {
    if (action->isSeparator()) continue;
    SCOPED_TRACE(action->toolTip().toStdString());
    QImage glyph = ToolBarButtonImage(strip, image++, 20, 22, Qt::transparent);
    if (!action->isEnabled()) glyph = DisabledButtonImage(glyph, face);
    EXPECT_TRUE(ShowsOneToOne(bar->widgetForAction(action)->grab().toImage(), ScaleNearestTo(glyph, DeviceSize({20, 22}))));
  }

  bool shown = false;
  ModalScript script;
  script.Then(ModalScript::Kind::Dialog, [&](QWidget* dialog) {
    for (QLabel* label : dialog->findChildren<QLabel*>())
      if (!label->pixmap().isNull()) {
        shown = true;
        EXPECT_TRUE(ShowsOneToOne(label->grab().toImage(), ScaleNearestTo(TestIcon(), DeviceSize({32, 32}))));
      }
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  script.Start();
  p.frame->ExecuteCommand(ID_T_NUMBER);
  EXPECT_TRUE(script.Done());
  EXPECT_TRUE(shown) << "the dialog showed no icon";
}

// The style's icons are drawn for 32 pixels: at this scale the box shows no colour that the icon
// and the box's face do not have (a smoothed icon shows hundreds of blends).
TEST_F(VEK_TEST_SUITE, MessageBoxIconsAreCrisp) {
  QtProgram p;
  const struct {
    UINT type;
    QStyle::StandardPixmap icon;
  } boxes[] = {{MB_ICONSTOP, QStyle::SP_MessageBoxCritical},
               {MB_ICONEXCLAMATION, QStyle::SP_MessageBoxWarning},
               {MB_ICONQUESTION, QStyle::SP_MessageBoxQuestion},
               {MB_ICONINFORMATION, QStyle::SP_MessageBoxInformation}};
  for (const auto& box : boxes) {
    SCOPED_TRACE(box.type);
    ModalScript script;
    script.Then(ModalScript::Kind::Message, [&](QWidget* w) {
      auto* label = w->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
      ASSERT_TRUE(label);
      const QImage drawn = label->grab().toImage();
      EXPECT_DOUBLE_EQ(drawn.devicePixelRatio(), kScale);
      const QImage original = w->style()->standardIcon(box.icon, nullptr, w).pixmap(QSize(32, 32), 1.0).toImage();
      EXPECT_LE(Colours(drawn), Colours(original) + 1);
      static_cast<QMessageBox*>(w)->accept();
    });
    script.Start();
    p.windowSystem.RunMessageBox("试一试", "青梧方格", MB_OK | box.type);
    EXPECT_TRUE(script.Done());
  }
}

}  // namespace
