// Drawing: pixel images, bitmaps and the drawing context that copies between them.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/types.h"

// An image of 0xAARRGGBB pixels, row by row.
struct CPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> data;

  CPixels() = default;
  CPixels(int w, int h, std::uint32_t fill = 0xFF000000u) : width(w), height(h), data(static_cast<std::size_t>(w) * h, fill) {}
  std::uint32_t At(int x, int y) const { return data[static_cast<std::size_t>(y) * width + x]; }
  std::uint32_t& At(int x, int y) { return data[static_cast<std::size_t>(y) * width + x]; }
  bool Empty() const { return width == 0 || height == 0; }
  friend bool operator==(const CPixels&, const CPixels&) = default;
};

// A bitmap: either a picture loaded from the resources (shared, never changed) or a surface made
// to be drawn into.
class CBitmap {
 public:
  // Loads picture resource `id`; false if there is none. Pictures are decoded once and kept.
  bool LoadBitmap(UINT id);
  bool CreateBitmap(int width, int height);
  void DeleteObject();
  bool IsNull() const { return !m_pixels; }
  int Width() const { return m_pixels ? m_pixels->width : 0; }
  int Height() const { return m_pixels ? m_pixels->height : 0; }
  const CPixels* Pixels() const { return m_pixels.get(); }
  CPixels* WritablePixels() { return m_writable ? m_pixels.get() : nullptr; }

 private:
  std::shared_ptr<CPixels> m_pixels;
  bool m_writable = false;
};

// A drawing context: a target image, a clip rectangle, and the drawing operations the game uses.
class CDC {
 public:
  CDC() = default;
  explicit CDC(CPixels* target) : m_target(target) { ResetClip(); }
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  // A memory context; `SelectObject` then gives it a bitmap to draw into or copy from.
  bool CreateCompatibleDC(CDC* /*screen*/) { return true; }
  void SelectObject(CBitmap* bitmap);
  void DeleteDC() { m_target = nullptr; m_source = nullptr; }

  void SetClip(const CRect& clip);  // within the image
  void ResetClip();
  const CRect& Clip() const { return m_clip; }

  // Copies a w x h block from `src` at (sx, sy) to (x, y), unchanged, within the clip.
  void BitBlt(int x, int y, int w, int h, const CDC* src, int sx, int sy);
  // The default pen and brush: a one-pixel black outline around white; right and bottom exclusive.
  void Rectangle(int left, int top, int right, int bottom);
  void FillSolidRect(const CRect& r, std::uint32_t colour);

  const CPixels* Source() const { return m_target ? m_target : m_source; }
  CPixels* Target() const { return m_target; }

 private:
  void Put(int x, int y, std::uint32_t colour);
  CPixels* m_target = nullptr;        // drawn into
  const CPixels* m_source = nullptr;  // a read-only picture selected for copying
  CRect m_clip;
};
