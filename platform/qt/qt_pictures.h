// Pixels for Qt: framework images as QImages, crisp whole-factor scaling for high-density screens,
// and the toolbar's button images (normal and greyed) cut from a picture strip.
#pragma once
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QRect>

#include "platform/dc.h"

// The whole part of a device-pixel ratio, at least 1: pictures are scaled by it and never blurred.
int WholeScaleFactor(qreal devicePixelRatio);

// A copy of part of a framework image (0xAARRGGBB rows), as ARGB32.
QImage ImageFromPixels(const CPixels& pixels, const QRect& part);
QImage ImageFromPixels(const CPixels& pixels);

// Every pixel repeated factor x factor times (nearest neighbour, exact).
QImage ScaleNearest(const QImage& image, int factor);

// The same picture at `factor` times its size, marked with that device-pixel ratio.
QImage ScaledForScreen(const QImage& image, int factor);

// Nearest neighbour to any size: each pixel of the result is the source pixel it lies in.
QImage ScaleNearestTo(const QImage& image, QSize size);
// The picture in device pixels at any device-pixel ratio (1.5 too), nearest neighbour, marked with
// the ratio: painted 1:1, never smoothed by the painter.
QImage ForDevicePixels(const QImage& image, qreal ratio);

// Toolbar button `index` of a strip, with the key grey RGB(192,192,192) replaced by `background`.
QImage ToolBarButtonImage(const QImage& strip, int index, int width, int height, QColor background);
// The greyed look of a disabled button: the drawing embossed, a white highlight under a grey shadow,
// on a transparent face. Ink is what is clearly darker than the button face `background`.
QImage DisabledButtonImage(const QImage& button, QColor background);

// An icon of the picture at any size and device-pixel ratio, by nearest neighbour: never smoothed.
// `disabled` (if not null) is its greyed look.
QIcon CrispIcon(const QImage& normal, const QImage& disabled);

// A standard icon of Qt's style (a message box's) at `size` for the device-pixel ratio: the style's
// own picture when it has one of that many device pixels or draws at any size, else its picture at
// `size` repeated by nearest neighbour.
QPixmap CrispStyleIcon(const QIcon& icon, int size, qreal ratio);
