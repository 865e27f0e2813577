// The framework's built-in message texts (idle prompt, value-exchange and file-error messages).
#pragma once
#include <span>

#include "platform/resources.h"

std::span<const StringDef> FrameworkStrings();
