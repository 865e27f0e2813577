#include "platform/pictures/picture_loader.h"

#include <QImage>

CPixels DecodeResourcePicture(const char* path) {
  QImage image(QString::fromUtf8(path));
  if (image.isNull()) return {};
  image = image.convertToFormat(QImage::Format_ARGB32);
  CPixels pixels(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) pixels.At(x, y) = line[x];
  }
  return pixels;
}
