#include "platform/pictures/picture_loader.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace {
struct Input {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* in = static_cast<Input*>(png_get_io_ptr(png));
  if (count > in->bytes.size() - in->at) png_error(png, "the picture ends early");
  std::memcpy(out, in->bytes.data() + in->at, count);
  in->at += count;
}

// libpng reports through longjmp; a damaged picture is no picture, and nothing is printed.
void Quiet(png_structp, png_const_charp) {}

// Everything libpng allocates is freed on every path out, the longjmp of an error included.
struct Reader {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~Reader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// Decodes into `pixels`; false on any fault. Kept free of objects with destructors, which the
// longjmp of an error would skip.
bool Decode(Reader& r, Input& input, std::vector<png_bytep>& rows, std::vector<std::uint8_t>& rgba, int& width,
            int& height) {
  if (setjmp(png_jmpbuf(r.png))) return false;
  png_set_read_fn(r.png, &input, ReadFromMemory);
  png_set_user_limits(r.png, MAX_PICTURE_SIDE, MAX_PICTURE_SIDE);
  png_read_info(r.png, r.info);

  // Everything becomes 8-bit RGBA: palettes and small greys expanded, transparency as alpha,
  // 16-bit channels rounded, opaque pictures given full alpha.
  const int type = png_get_color_type(r.png, r.info);
  png_set_expand(r.png);
  png_set_scale_16(r.png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(r.png);
  png_set_add_alpha(r.png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(r.png);
  png_read_update_info(r.png, r.info);

  width = static_cast<int>(png_get_image_width(r.png, r.info));
  height = static_cast<int>(png_get_image_height(r.png, r.info));
  if (png_get_rowbytes(r.png, r.info) != static_cast<std::size_t>(width) * 4) return false;
  rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  rows.resize(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) rows[static_cast<std::size_t>(y)] = rgba.data() + static_cast<std::size_t>(y) * width * 4;
  png_read_image(r.png, rows.data());
  png_read_end(r.png, nullptr);
  return true;
}
}  // namespace

CPixels DecodePng(std::span<const std::uint8_t> png) {
  if (png.size() < 8 || png_sig_cmp(png.data(), 0, 8) != 0) return {};
  Reader r;
  r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Quiet, Quiet);
  if (!r.png) return {};
  r.info = png_create_info_struct(r.png);
  if (!r.info) return {};
  Input input{png};
  std::vector<png_bytep> rows;
  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0;
  if (!Decode(r, input, rows, rgba, width, height)) return {};

  CPixels pixels(width, height);
  for (std::size_t i = 0; i < pixels.data.size(); ++i) {
    const std::uint8_t* p = rgba.data() + 4 * i;
    pixels.data[i] = static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[0]) << 16 |
                     static_cast<std::uint32_t>(p[1]) << 8 | p[2];
  }
  return pixels;
}
