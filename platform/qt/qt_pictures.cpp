/*
 * Turns framework pixels into QImages and enlarges them by copying source pixels instead of
 * blending them. The scalers bring their input to ARGB32 first, so rows can be read and written as
 * QRgb values. Pictures meant for the screen are then marked with a device-pixel ratio, which
 * makes Qt lay them out at their logical size. Icons do this on demand: the engine keeps the
 * unscaled normal and greyed pictures, and both paint and pixmap go through scaledPixmap.
 */
#include "platform/qt/qt_pictures.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <vector>
#include <algorithm>
#include <cmath>

int WholeScaleFactor(qreal devicePixelRatio) {
  // A little slack so that a ratio computed as 1.9999 still counts as 2.
  return std::max(1, static_cast<int>(std::floor(devicePixelRatio + 1e-6)));
}

QImage ImageFromPixels(const CPixels& pixels, const QRect& part) {
  if (pixels.Empty()) return {};
  // This view only borrows the pixel buffer; the copy below gives the result memory of its own, so
  // it may outlive `pixels`.
  const QImage view(reinterpret_cast<const uchar*>(pixels.data.data()), pixels.width, pixels.height,
                    pixels.width * 4, QImage::Format_ARGB32);
  return view.copy(part.intersected(view.rect()));
}

QImage ImageFromPixels(const CPixels& pixels) { return ImageFromPixels(pixels, QRect(0, 0, pixels.width, pixels.height)); }

QImage ScaleNearest(const QImage& image, int factor) {
  if (factor <= 1 || image.isNull()) return image;
  const QImage in = image.convertToFormat(QImage::Format_ARGB32);
  QImage out(in.width() * factor, in.height() * factor, QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    // With factor 3, result rows 0 to 2 read source row 0 and rows 3 to 5 read row 1; columns work
    // the same way.
    const auto* src = reinterpret_cast<const QRgb*>(in.constScanLine(y / factor));
    auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) dst[x] = src[x / factor];
  }
  return out;
}

QImage ScaledForScreen(const QImage& image, int factor) {
  QImage out = ScaleNearest(image, factor);
  out.setDevicePixelRatio(factor);
  return out;
}

QImage ToolBarButtonImage(const QImage& strip, int index, int width, int height, QColor background) {
  QImage button = strip.copy(index * width, 0, width, height).convertToFormat(QImage::Format_ARGB32);
  const QRgb key = qRgb(192, 192, 192);
  const QRgb fill = background.rgba();
  for (int y = 0; y < button.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(button.scanLine(y));
    // The comparison masks alpha off, so opacity is tested separately: a translucent pixel of the
    // key grey stays as it is.
    for (int x = 0; x < button.width(); ++x)
      if ((line[x] & 0x00FFFFFFu) == (key & 0x00FFFFFFu) && qAlpha(line[x]) == 255) line[x] = fill;
  }
  return button;
}

QImage DisabledButtonImage(const QImage& button, QColor background) {
  const QImage in = button.convertToFormat(QImage::Format_ARGB32);
  QImage out(in.size(), QImage::Format_ARGB32);
  out.fill(Qt::transparent);
  const QRgb bg = background.rgba();
  // Dark strokes of the drawing: what is clearly darker than the button face.
  auto ink = [&](int x, int y) {
    const QRgb p = in.pixel(x, y);
    // A transparent pixel may still hold black in its colour bits; without the alpha test it would
    // count as ink.
    if (p == bg || qAlpha(p) < 128) return false;
    // For a face of grey 192 the limit is min(160, 168) = 160; for a darker face of 100 it is 76,
    // so the face itself never passes as ink.
    return qGray(p) < std::min(160, qGray(bg) - 24);
  };
  const QRgb highlight = qRgb(255, 255, 255);
  const QRgb shadow = qRgb(128, 128, 128);
  // Highlights go first, one pixel right and down, and the shadow pass then overwrites them where
  // the two overlap. In the other order white would cover the inside of thick strokes.
  for (int y = 0; y < in.height(); ++y)
    for (int x = 0; x < in.width(); ++x)
      if (ink(x, y) && x + 1 < in.width() && y + 1 < in.height()) out.setPixel(x + 1, y + 1, highlight);
  for (int y = 0; y < in.height(); ++y)
    for (int x = 0; x < in.width(); ++x)
      if (ink(x, y)) out.setPixel(x, y, shadow);
  return out;
}

QImage ScaleNearestTo(const QImage& image, QSize size) {
  if (image.isNull() || size.isEmpty()) return {};
  if (size == image.size()) return image.convertToFormat(QImage::Format_ARGB32);
  const QImage in = image.convertToFormat(QImage::Format_ARGB32);
  QImage out(size, QImage::Format_ARGB32);
  // The source column of each result column is worked out once and reused for every row. From
  // width 10 to 15, x = 7 reads column 70 / 15 = 4 and the last, x = 14, reads 9, so the index
  // stays inside the source. The product is taken in 64 bits to avoid overflow.
  std::vector<int> column(static_cast<std::size_t>(size.width()));
  for (int x = 0; x < size.width(); ++x)
    column[static_cast<std::size_t>(x)] = static_cast<int>(static_cast<long long>(x) * in.width() / size.width());
  for (int y = 0; y < size.height(); ++y) {
    const auto* src = reinterpret_cast<const QRgb*>(in.constScanLine(static_cast<int>(static_cast<long long>(y) * in.height() / size.height())));
    auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < size.width(); ++x) dst[x] = src[column[static_cast<std::size_t>(x)]];
  }
  return out;
}

QImage ForDevicePixels(const QImage& image, qreal ratio) {
  // A ratio of zero or less counts as 1; at 1.5 a 16 x 16 picture becomes 24 x 24 pixels.
  if (ratio <= 0) ratio = 1;
  QImage out = ScaleNearestTo(image, QSize(qRound(image.width() * ratio), qRound(image.height() * ratio)));
  out.setDevicePixelRatio(ratio);
  return out;
}

namespace {
// Pictures of the game's own, made for the size asked in device pixels, by nearest neighbour.
class CrispIconEngine : public QIconEngine {
 public:
  CrispIconEngine(QImage normal, QImage disabled) : m_normal(std::move(normal)), m_disabled(std::move(disabled)) {}

  // Never reports more than the picture's own size: for a 16 x 16 picture, a request of 24 x 24
  // gives 16 x 16 and one of 12 x 20 gives 12 x 12.
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    return m_normal.size().scaled(size.boundedTo(m_normal.size()), Qt::KeepAspectRatio);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return scaledPixmap(size, mode, state, 1.0);
  }
  // `size` is in device pixels: the picture fills as much of it as keeps its shape, marked `scale`.
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override {
    const QImage& picture = mode == QIcon::Disabled && !m_disabled.isNull() ? m_disabled : m_normal;
    if (picture.isNull() || size.isEmpty()) return {};
    QImage out = ScaleNearestTo(picture, picture.size().scaled(size, Qt::KeepAspectRatio));
    out.setDevicePixelRatio(scale > 0 ? scale : 1.0);
    return QPixmap::fromImage(out);
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    // The pixmap is made in device pixels but placed in logical ones. A 16 x 16 picture in a 20 x
    // 16 rectangle at ratio 1.5 is drawn from 24 x 24 pixels, centred over 16 x 16 units.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QSize logical = m_normal.size().scaled(rect.size(), Qt::KeepAspectRatio);
    const QPixmap pixmap = scaledPixmap(QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio)), mode, state, ratio);
    const QRect at = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, logical, rect);
    painter->drawPixmap(at.topLeft(), pixmap);
  }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> sizes;
    for (int f = 1; f <= 4; ++f) sizes.append(m_normal.size() * f);
    return sizes;
  }
  // QImage shares its data implicitly, so a clone copies no pixels.
  QIconEngine* clone() const override { return new CrispIconEngine(m_normal, m_disabled); }

 private:
  QImage m_normal, m_disabled;
};
}  // namespace

QIcon CrispIcon(const QImage& normal, const QImage& disabled) {
  // The QIcon takes ownership of the engine.
  return QIcon(new CrispIconEngine(normal.convertToFormat(QImage::Format_ARGB32),
                                   disabled.isNull() ? QImage() : disabled.convertToFormat(QImage::Format_ARGB32)));
}

QPixmap CrispStyleIcon(const QIcon& icon, int size, qreal ratio) {
  const int device = qRound(size * ratio);
  const QList<QSize> sizes = icon.availableSizes();
  // Size 32 at ratio 1.5 needs 48 device pixels: a listed 48 x 48 is used directly, otherwise the
  // picture for 32 is enlarged below. An empty list is taken to mean that the icon draws at any
  // size.
  if (sizes.isEmpty() || sizes.contains(QSize(device, device))) return icon.pixmap(QSize(size, size), ratio);
  QImage picture = ForDevicePixels(icon.pixmap(QSize(size, size), 1.0).toImage(), ratio);
  return QPixmap::fromImage(picture);
}
