// The PNG decoder gives the pixels Qt's reader gives: for every committed picture, and for pictures
// in each other kind of PNG (alpha, grey, palettes with transparency, 16-bit channels, interlaced).
#include <gtest/gtest.h>

#include <png.h>

#include <QBuffer>
#include <QDir>
#include <QImage>

#include <string>
#include <vector>

#include "platform/pictures/picture_loader.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// ARGB32 holds colours not multiplied by alpha, 8 bits a channel, whatever kind of PNG came in;
// this is the form DecodePng's pixels are compared in.
QImage QtDecoded(const Bytes& png) {
  return QImage::fromData(png.data(), static_cast<int>(png.size()), "PNG").convertToFormat(QImage::Format_ARGB32);
}

// The first pixel that differs, or an empty string.
std::string FirstDifference(const CPixels& ours, const QImage& qt) {
  // Sizes come first, so the loop below reads only pixels that both pictures have.
  if (ours.width != qt.width() || ours.height != qt.height())
    return "size " + std::to_string(ours.width) + "x" + std::to_string(ours.height) + ", Qt " +
           std::to_string(qt.width()) + "x" + std::to_string(qt.height());
  for (int y = 0; y < qt.height(); ++y)
    for (int x = 0; x < qt.width(); ++x)
      if (ours.At(x, y) != qt.pixel(x, y)) {
        char text[96];
        // Eight hex digits, alpha first, then red, green and blue. The text is what a failing
        // EXPECT_EQ against "" prints.
        std::snprintf(text, sizeof text, "(%d, %d): %08X, Qt %08X", x, y, ours.At(x, y), qt.pixel(x, y));
        return text;
      }
  return {};
}

Bytes FileBytes(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  const QByteArray all = file.readAll();
  return {all.begin(), all.end()};
}

// Qt picks the kind of PNG from the image's format, so the callers choose colour type and depth
// through the format they pass in.
Bytes QtWritten(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, "PNG"));
  return {bytes.begin(), bytes.end()};
}

// Colours and alphas that change in every direction, on odd sides so no row is a round length.
QImage Sample(QImage::Format format) {
  QImage image(37, 23, QImage::Format_ARGB32);
  // Red reaches 36 * 7 = 252 and green 22 * 11 = 242 without wrapping; blue and alpha are cut to 8
  // bits, so at (20, 15) blue is 300 & 0xFF = 44.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, qRgba(x * 7, y * 11, (x * y) & 0xFF, (x * 13 + y * 29) & 0xFF));
  return image.convertToFormat(format);
}

// A 16-bit grey picture of every 16-bit value once: how each is rounded to 8 bits.
QImage EveryGrey16() {
  QImage image(256, 256, QImage::Format_Grayscale16);
  for (int y = 0; y < 256; ++y) {
    // Written straight into the row as 16-bit numbers, because a QRgb has only 8 bits a channel.
    auto* line = reinterpret_cast<quint16*>(image.scanLine(y));
    // The row gives the high byte and the column the low one. Value 456, at (200, 1), shows why
    // the whole range matters: dropping the low byte gives 1, while rounding 456 / 257 gives 2.
    for (int x = 0; x < 256; ++x) line[x] = static_cast<quint16>(y * 256 + x);
  }
  return image;
}

QImage Palette() {
  QImage image(37, 23, QImage::Format_Indexed8);
  // The table has to be set before the pixels, since on an indexed image setPixel takes a position
  // in this table and not a colour. Alphas of 0, 7, 128 and 255 cover clear, nearly clear, half
  // and opaque entries.
  image.setColorTable({qRgba(0, 0, 0, 0), qRgba(255, 0, 0, 128), qRgba(10, 200, 30, 255), qRgba(90, 90, 255, 7)});
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, static_cast<uint>((x + 2 * y) % 4));
  return image;
}

// An interlaced picture, which Qt does not write: libpng writes it, RGBA with 8-bit channels.
Bytes Interlaced() {
  const QImage image = Sample(QImage::Format_ARGB32);
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng takes a plain function pointer, so the lambda captures nothing and finds the output
  // vector through the io pointer set here.
  png_set_write_fn(png, &out, [](png_structp p, png_bytep data, png_size_t n) {
    auto* bytes = static_cast<Bytes*>(png_get_io_ptr(p));
    bytes->insert(bytes->end(), data, data + n);
  }, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<std::vector<png_byte>> rows(static_cast<std::size_t>(image.height()));
  std::vector<png_bytep> pointers;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      rows[static_cast<std::size_t>(y)].insert(rows[static_cast<std::size_t>(y)].end(),
                                               {png_byte(qRed(c)), png_byte(qGreen(c)), png_byte(qBlue(c)), png_byte(qAlpha(c))});
    }
    // The pointer is taken only once the row is complete, because inserting more bytes could move
    // the row's storage.
    pointers.push_back(rows[static_cast<std::size_t>(y)].data());
  }
  // libpng keeps these pointers and does not copy the rows, so rows and pointers must live until
  // png_write_png returns. That call also makes the separate Adam7 passes from the whole rows.
  png_set_rows(png, info, pointers.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

TEST(PngDecoder, GivesQtsPixelsForEveryCommittedPicture) {
  int pictures = 0;
  for (const QString& folder : {QStringLiteral(VEK_RES_DIR), QStringLiteral(VEK_ICON_DIR)})
    for (const QFileInfo& file : QDir(folder).entryInfoList({"*.png"}, QDir::Files)) {
      const Bytes png = FileBytes(file.filePath());
      EXPECT_EQ(FirstDifference(DecodePng(png), QtDecoded(png)), "") << file.filePath().toStdString();
      ++pictures;
    }
  // Without this count, a wrong or empty folder would pass with nothing compared. A new committed
  // picture changes the number here as well as in the generator test.
  EXPECT_EQ(pictures, 17 + 7) << "the tiles, icon and toolbars, and the seven desktop icons";
}

TEST(PngDecoder, GivesQtsPixelsForEveryKindOfPng) {
  struct Case {
    const char* name;
    Bytes png;
    int depth, colourType;  // as the file's header states them, so each case is the kind it names
  } cases[] = {
      {"RGB", QtWritten(Sample(QImage::Format_RGB32)), 8, PNG_COLOR_TYPE_RGB},
      {"RGBA", QtWritten(Sample(QImage::Format_ARGB32)), 8, PNG_COLOR_TYPE_RGBA},
      {"grey", QtWritten(Sample(QImage::Format_Grayscale8)), 8, PNG_COLOR_TYPE_GRAY},
      {"16-bit grey, every value", QtWritten(EveryGrey16()), 16, PNG_COLOR_TYPE_GRAY},
      {"16-bit RGBA", QtWritten(Sample(QImage::Format_RGBA64)), 16, PNG_COLOR_TYPE_RGBA},
      {"palette with transparency", QtWritten(Palette()), 8, PNG_COLOR_TYPE_PALETTE},
      {"two-colour palette", QtWritten(Sample(QImage::Format_Mono)), 1, PNG_COLOR_TYPE_PALETTE},
      {"interlaced RGBA", Interlaced(), 8, PNG_COLOR_TYPE_RGBA},
  };
  for (const Case& c : cases) {
    // Bytes 24 and 25 hold the bit depth and the colour type: 8 bytes of signature, 4 of chunk
    // length, 4 of chunk type, then 4 each for width and height make 24. If Qt wrote some format
    // as another kind of PNG, the pixels could still agree while the kind named went untested;
    // these checks catch that.
    ASSERT_GT(c.png.size(), 26u) << c.name;
    EXPECT_EQ(c.png[24], c.depth) << c.name;
    EXPECT_EQ(c.png[25], c.colourType) << c.name;
    EXPECT_EQ(FirstDifference(DecodePng(c.png), QtDecoded(c.png)), "") << c.name;
  }
}

}  // namespace
