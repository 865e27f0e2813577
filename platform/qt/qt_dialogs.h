// How dialog templates become Qt dialogs: their font and the dialog units' pixel sizes.
#pragma once
#include <QFont>
#include <QRect>
#include <QString>

#include "platform/resources.h"

// The face of a template font: "宋体" becomes the system's Chinese serif face (any Chinese face
// without one); anything else the application's default face.
QString DialogFontFamily(const char* templateFont);
QFont DialogFont(const DialogDef& def);

// Dialog base units of a font: the average width of the 52 letters A-Z a-z, and the font's height.
struct DialogBaseUnits {
  int x = 0, y = 0;
};
DialogBaseUnits DialogBaseUnitsOf(const QFont& font);
// A rectangle in dialog units in pixels: x * bx / 4, y * by / 8, each rounded to the nearest pixel.
QRect DialogUnitsToPixels(const DialogBaseUnits& units, int x, int y, int width, int height);
