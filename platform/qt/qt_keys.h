// Qt keys as the framework's virtual-key codes and modifiers.
#pragma once
#include <Qt>

#include "platform/types.h"

// The virtual-key code of a Qt key, or 0 for keys the framework has no code for.
UINT VirtualKeyFromQt(int qtKey);
// MOD_SHIFT / MOD_CONTROL / MOD_ALT of held modifiers (keypad and meta are ignored).
UINT ModifiersFromQt(Qt::KeyboardModifiers modifiers);
