// The soak's actions as a player makes them, and their text form: one action a line, so a failing run
// can be saved, replayed and cut down by hand or by the shrinker.
//
//   key 39                       an arrow (virtual-key code), no modifiers
//   key 66 alt                   an accelerator (Alt+B)
//   cmd 32771                    a menu item or toolbar button by command id
//   clock 130                    the virtual clock runs on 130 ms (ticks fire inside)
//   keys rrDLu                   arrows typed as a solution is written, a tick after each
//   ... | ok 300 | file game2.vek  the answers given to the windows the action opened, in order
//
// Answers: ok, cancel (message windows and dialogs), type ID =TEXT (a dialog field, then OK; TEXT has no
// spaces), file NAME (a file dialog: NAME in the soak's folder), nofile (a file dialog cancelled); each
// may end in a number of milliseconds the player waits with the window open (the game's ticks run on).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

struct SoakAnswer {
  enum class Kind { Ok, Cancel, Type, File, NoFile };
  Kind kind = Kind::Ok;
  int control = 0;   // Type
  std::string text;  // Type: the text typed; File: the file's name
  UINT waitMs = 0;   // the clock runs on this long before the answer
  friend bool operator==(const SoakAnswer&, const SoakAnswer&) = default;
};

struct SoakAction {
  enum class Kind { Key, Command, Clock, Keys };
  Kind kind = Kind::Clock;
  UINT code = 0;       // Key: virtual-key code; Command: id; Clock: milliseconds
  UINT modifiers = 0;  // Key
  std::string moves;   // Keys: l u r d, capitals for pushes
  std::vector<SoakAnswer> answers;
  friend bool operator==(const SoakAction&, const SoakAction&) = default;
};

std::string FormatAction(const SoakAction& action);
// Nothing when the line is no action; blank lines and lines starting with # are none either.
std::optional<SoakAction> ParseAction(const std::string& line);

// An action file: one action a line, comment lines kept out.
std::vector<SoakAction> ReadActionFile(const std::string& path);
void WriteActionFile(const std::string& path, const std::vector<SoakAction>& actions, const std::string& comment);
