// The step limits: the range the game's own dialogs accept, and the limit a level gets when nothing
// names one (a new canvas in the editor, a text level without our comment, a level the tool cannot prove).
#pragma once
#include <cstdint>

constexpr std::int32_t MIN_DIALOG_STEP_LIMIT = 1;
constexpr std::int32_t MAX_DIALOG_STEP_LIMIT = 3000;
constexpr std::int32_t DEFAULT_STEP_LIMIT = MAX_DIALOG_STEP_LIMIT;

constexpr bool IsDialogStepLimit(std::int32_t n) { return n >= MIN_DIALOG_STEP_LIMIT && n <= MAX_DIALOG_STEP_LIMIT; }
