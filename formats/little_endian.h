// Little-endian 32-bit integers in byte buffers, whatever the host's byte order.
#pragma once
#include <cstddef>
#include <cstdint>

inline void PutInt32(std::uint8_t* out, std::int32_t value) {
  // Unsigned, so the shifts work on the plain bit pattern: -2 is stored as FE FF FF FF.
  const auto v = static_cast<std::uint32_t>(value);
  out[0] = static_cast<std::uint8_t>(v);
  out[1] = static_cast<std::uint8_t>(v >> 8);
  out[2] = static_cast<std::uint8_t>(v >> 16);
  out[3] = static_cast<std::uint8_t>(v >> 24);
}

inline std::int32_t GetInt32(const std::uint8_t* in) {
  // Each byte is widened before its shift; as a promoted int, a top byte of 0x80 or more would
  // reach the sign bit.
  const std::uint32_t v = static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8 |
                          static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24;
  return static_cast<std::int32_t>(v);
}
