// The view's four mode flags (m_bPlaying, m_bReplay, m_bAutoPlay, m_bEditMode) and the modes they
// make together. Any other combination of them is a fault.
#pragma once
#include <cstdint>
#include <optional>

struct ModeFlags {
  bool playing = false;
  bool replay = false;
  bool autoPlay = false;
  bool editing = false;
  friend bool operator==(const ModeFlags&, const ModeFlags&) = default;
};

enum class ViewMode : std::uint8_t {
  Idle,           // before any level: the empty board
  EditingBlank,   // the editor entered before any level, on an empty canvas
  Playing,        // a level in play
  Editing,        // the editor, over the level in play
  Replay,         // a saved solution, stepped through
  AutoReplay,     // a saved solution playing itself
};

struct ModeRow {
  ViewMode mode;
  ModeFlags flags;
  const char* name;
};

// Every combination the game can be in: replay lies on play and shuts out the editor, automatic replay
// lies on replay, and nothing but the editor comes before the first level.
inline constexpr ModeRow VIEW_MODES[] = {
    {ViewMode::Idle, {false, false, false, false}, "idle"},
    {ViewMode::EditingBlank, {false, false, false, true}, "editing before any level"},
    {ViewMode::Playing, {true, false, false, false}, "playing"},
    {ViewMode::Editing, {true, false, false, true}, "editing"},
    {ViewMode::Replay, {true, true, false, false}, "replay"},
    {ViewMode::AutoReplay, {true, true, true, false}, "automatic replay"},
};

// The mode the flags make, or nothing when they make none.
constexpr std::optional<ViewMode> ModeOf(const ModeFlags& flags) {
  for (const ModeRow& row : VIEW_MODES)
    if (row.flags == flags) return row.mode;
  return std::nullopt;
}
