// The action files the soak writes read back as the actions that were played, answers and all; lines
// that are no action are left out, not guessed at.
#include <gtest/gtest.h>

#include "tests/files/temp_folder.h"
#include "tests/soak/actions.h"

namespace {

using K = SoakAnswer::Kind;

TEST(SoakActions, EveryKindOfActionAndAnswerReadsBackAsWritten) {
  const std::vector<SoakAction> played = {
      {SoakAction::Kind::Key, 0x27, 0, {}, {}},
      {SoakAction::Kind::Key, 'H', MOD_CONTROL | MOD_ALT | MOD_SHIFT, {}, {{K::Ok, 0, {}, 250}}},
      {SoakAction::Kind::Command, 32773, 0, {}, {{K::Type, 1001, "0"}, {K::Ok, 0, {}}, {K::Type, 1001, ""}, {K::Cancel, 0, {}}}},
      {SoakAction::Kind::Clock, 130, 0, {}, {}},
      {SoakAction::Kind::Keys, 0, 0, "rrDLu", {{K::Ok, 0, {}}, {K::File, 0, "game1.vek", 40}, {K::NoFile, 0, {}}}},
  };
  TempFolder folder;
  const std::string file = (folder / "played.actions").string();
  WriteActionFile(file, played, "a comment line");
  EXPECT_EQ(ReadActionFile(file), played);
}

TEST(SoakActions, LinesThatAreNoActionAreLeftOut) {
  for (const char* line : {"", "# key 39", "key", "key 39 meta", "cmd x", "walk 3", "key 39 | maybe", "clock 50 | type 1001 7", "key 39 | ok soon", "key 39 | ok 5 6"}) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(ParseAction(line).has_value());
  }
}

}  // namespace
