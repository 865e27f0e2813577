// Decodes a picture compiled into the program's resources (a PNG) into pixels; both window systems use it.
#pragma once
#include "platform/dc.h"

CPixels DecodeResourcePicture(const char* path);
