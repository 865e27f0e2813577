/*
 * Loads or creates pixel images and draws between them in software. A CBitmap owns or shares its
 * pixels; SelectObject lends them to a CDC as bare pointers, so the bitmap must keep them while
 * selected. Drawing needs a writable target and stays inside the clip, which selecting a bitmap
 * resets to the whole image.
 */
#include "platform/dc.h"

#include <algorithm>
#include <map>

#include "platform/window_system.h"

namespace {
// Decoded resource pictures, kept for the life of the program.
std::map<UINT, std::shared_ptr<CPixels>>& PictureCache() {
  static std::map<UINT, std::shared_ptr<CPixels>> cache;
  return cache;
}
}  // namespace

bool CBitmap::LoadBitmap(UINT id) {
  auto& cache = PictureCache();
  auto it = cache.find(id);
  if (it == cache.end()) {
    CPixels pixels = AfxGetWindowSystem().LoadPicture(id);
    // A failed load is not cached, so a later call with the same id tries again.
    if (pixels.Empty()) return false;
    it = cache.emplace(id, std::make_shared<CPixels>(std::move(pixels))).first;
  }
  m_pixels = it->second;
  // The pixels are shared by every bitmap loaded with this id, so drawing into them would change
  // them all.
  m_writable = false;
  return true;
}

bool CBitmap::CreateBitmap(int width, int height) {
  m_pixels = std::make_shared<CPixels>(width, height);
  m_writable = true;
  return true;
}

void CBitmap::DeleteObject() {
  m_pixels.reset();
  m_writable = false;
}

void CDC::SelectObject(CBitmap* bitmap) {
  // A loaded picture gives null here, which makes the drawing calls return early while it can
  // still be copied from.
  m_target = bitmap ? bitmap->WritablePixels() : nullptr;
  m_source = bitmap ? bitmap->Pixels() : nullptr;
  ResetClip();
}

void CDC::SetClip(const CRect& clip) {
  ResetClip();
  m_clip = m_clip.Intersect(clip);
}

void CDC::ResetClip() {
  const CPixels* p = Source();
  m_clip = p ? CRect{0, 0, p->width, p->height} : CRect{};
}

void CDC::BitBlt(int x, int y, int w, int h, const CDC* src, int sx, int sy) {
  const CPixels* from = src ? src->Source() : nullptr;
  if (!m_target || !from) return;
  const CRect want{x, y, x + w, y + h};
  // The source image laid out in target coordinates: with x = 10, sx = 4 and a source 20 wide it
  // spans 6 to 26. Intersecting with it keeps reads inside the source.
  const CRect fromArea{x - sx, y - sy, x - sx + from->width, y - sy + from->height};
  const CRect r = want.Intersect(m_clip).Intersect(fromArea);
  for (int ty = r.top; ty < r.bottom; ++ty) {
    const std::uint32_t* in = &from->data[static_cast<std::size_t>(ty - y + sy) * from->width + (r.left - x + sx)];
    std::copy(in, in + r.Width(), &m_target->At(r.left, ty));
  }
}

void CDC::Put(int px, int py, std::uint32_t colour) {
  if (px >= m_clip.left && px < m_clip.right && py >= m_clip.top && py < m_clip.bottom) m_target->At(px, py) = colour;
}

void CDC::Rectangle(int left, int top, int right, int bottom) {
  if (!m_target || right <= left || bottom <= top) return;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      const bool edge = x == left || x == right - 1 || y == top || y == bottom - 1;
      Put(x, y, edge ? 0xFF000000u : 0xFFFFFFFFu);
    }
}

void CDC::FillSolidRect(const CRect& r, std::uint32_t colour) {
  if (!m_target) return;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) Put(x, y, colour);
}
