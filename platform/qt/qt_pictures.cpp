#include "platform/qt/qt_pictures.h"

#include <QPixmap>
#include <algorithm>
#include <cmath>

int WholeScaleFactor(qreal devicePixelRatio) {
  // A little slack so that a ratio computed as 1.9999 still counts as 2.
  return std::max(1, static_cast<int>(std::floor(devicePixelRatio + 1e-6)));
}

QImage ImageFromPixels(const CPixels& pixels, const QRect& part) {
  if (pixels.Empty()) return {};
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
    if (p == bg || qAlpha(p) < 128) return false;
    return qGray(p) < std::min(160, qGray(bg) - 24);
  };
  const QRgb highlight = qRgb(255, 255, 255);
  const QRgb shadow = qRgb(128, 128, 128);
  for (int y = 0; y < in.height(); ++y)
    for (int x = 0; x < in.width(); ++x)
      if (ink(x, y) && x + 1 < in.width() && y + 1 < in.height()) out.setPixel(x + 1, y + 1, highlight);
  for (int y = 0; y < in.height(); ++y)
    for (int x = 0; x < in.width(); ++x)
      if (ink(x, y)) out.setPixel(x, y, shadow);
  return out;
}

QIcon CrispIcon(const QImage& normal, const QImage& disabled, int maxFactor) {
  QIcon icon;
  for (int f = 1; f <= std::max(1, maxFactor); ++f) {
    icon.addPixmap(QPixmap::fromImage(ScaledForScreen(normal, f)), QIcon::Normal);
    if (!disabled.isNull()) icon.addPixmap(QPixmap::fromImage(ScaledForScreen(disabled, f)), QIcon::Disabled);
  }
  return icon;
}
