// The PNG decoder on its own (no Qt): the game's pictures decode whole, and damaged or oversized
// bytes give no picture rather than a crash or a partial one.
#include <gtest/gtest.h>

#include <zlib.h>

#include <span>
#include <vector>

#include "platform/pictures/picture_loader.h"
#include "shell/res/pictures.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void PutBE(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// The header chunk (width at byte 16, height at 20) given new sides, its checksum made good again.
Bytes WithSides(std::span<const std::uint8_t> png, std::uint32_t width, std::uint32_t height) {
  Bytes b(png.begin(), png.end());
  PutBE(b, 16, width);
  PutBE(b, 20, height);
  PutBE(b, 29, static_cast<std::uint32_t>(crc32(0, b.data() + 12, 17)));
  return b;
}

TEST(PngDecoder, DecodesTheGamesPicturesOpaqueAtTheirSizes) {
  struct Case {
    std::span<const std::uint8_t> png;
    int width, height;
  } cases[] = {{PNG_floor, 30, 30}, {PNG_man_left_b, 30, 30}, {PNG_icon, 32, 32}, {PNG_toolbar_game, 200, 22}};
  for (const Case& c : cases) {
    const CPixels p = DecodePng(c.png);
    ASSERT_EQ(p.width, c.width);
    ASSERT_EQ(p.height, c.height);
    for (const std::uint32_t pixel : p.data) ASSERT_EQ(pixel >> 24, 0xFFu);
  }
  EXPECT_NE(DecodePng(PNG_floor), DecodePng(PNG_wall));
}

TEST(PngDecoder, DamagedBytesGiveNoPicture) {
  const std::span<const std::uint8_t> floor(PNG_floor);
  Bytes flipped(floor.begin(), floor.end());
  flipped[floor.size() / 2] ^= 0x55;  // inside the image data: its checksum no longer holds
  Bytes noSignature(floor.begin(), floor.end());
  noSignature[1] = 'Q';
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"nothing", {}},
      {"the signature alone", Bytes(floor.begin(), floor.begin() + 8)},
      {"cut inside the header", Bytes(floor.begin(), floor.begin() + 20)},
      {"cut inside the image data", Bytes(floor.begin(), floor.end() - 40)},
      {"a byte of the image data changed", flipped},
      {"no signature", noSignature},
      {"wider than a picture may be", WithSides(floor, MAX_PICTURE_SIDE + 1, 30)},
      {"taller than a picture may be", WithSides(floor, 30, 1u << 30)},
      {"no pixels", WithSides(floor, 0, 30)},
  };
  for (const auto& c : cases) EXPECT_TRUE(DecodePng(c.bytes).Empty()) << c.name;
}

}  // namespace
