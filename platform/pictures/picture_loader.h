// Decodes a picture compiled into the program (a PNG file's bytes) into pixels, with libpng: the
// same pixels Qt's reader gives, so both window systems, and a build without Qt, draw alike.
#pragma once
#include <cstdint>
#include <span>

#include "platform/dc.h"

// Every PNG colour type and depth, interlaced or not, as non-premultiplied 0xAARRGGBB; 16-bit
// channels rounded to 8 bits, no gamma applied. An empty image when the bytes are no PNG, are
// damaged, or picture more than MAX_PICTURE_SIDE pixels a side.
CPixels DecodePng(std::span<const std::uint8_t> png);

inline constexpr int MAX_PICTURE_SIDE = 4096;
