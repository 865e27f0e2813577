// The number dialogs' value exchange: parsing, range messages, focus, and what the caller gets.
#include "platform/dialog.h"
#include "play/dialogs.h"
#include "tests/support/bench.h"

namespace {

TEST(DialogNumber, ParsesOneSignedDecimalNumber) {
  // 0 and 00 are numbers, but -0 and +0 are refused. Both ends of the int range are accepted, and
  // 99999999999 is refused instead of being cut to fit. The smallest int is written as a
  // difference, because 2147483648 does not fit an int.
  const struct {
    const char* text;
    std::optional<int> value;
  } cases[] = {
      {"7", 7}, {"007", 7}, {" 12\t", 12}, {"\t 3  ", 3}, {"-5", -5}, {"+5", 5}, {"0", 0}, {"00", 0},
      {"", std::nullopt}, {"   ", std::nullopt}, {"1a", std::nullopt}, {"a1", std::nullopt},
      {"1 2", std::nullopt}, {"-", std::nullopt}, {"-0", std::nullopt}, {"+0", std::nullopt},
      {"3.0", std::nullopt}, {"99999999999", std::nullopt}, {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseDialogInteger(c.text), c.value) << "'" << c.text << "'";
  // The 5 is the 32nd character, so only blanks are left and the text counts as empty.
  EXPECT_EQ(ParseDialogInteger(std::string(31, ' ') + "5"), std::nullopt) << "only 31 characters are read";
}

// message decides which half of the test runs. level is read only when message is null, so refused
// cases just hold 0.
struct LevelDialogCase {
  const char* typed;
  const char* message;  // nullptr: accepted
  int level;            // the level started when accepted
};

TEST(DialogNumber, LevelDialogRefusesAndAcceptsAsThePlayerTypes) {
  const LevelDialogCase cases[] = {
      {"0", "“请填入一个在1和100之间的整数。”", 0},
      {"101", "“请填入一个在1和100之间的整数。”", 0},
      {"", "请键入一个整数。", 0},
      {"1a", "请键入一个整数。", 0},
      {"007", nullptr, 7},
      {" 12\t", nullptr, 12},
      {"100", nullptr, 100},
  };
  for (const auto& c : cases) {
    Bench b;
    b.ws.QueueAnswer(TypeAndOk(IDC_LEVEL_NUMBER, c.typed));
    if (c.message) {
      // The dialog stays open after a refusal. The answers therefore go in turn to the entry, to
      // the message box and to the dialog again, which needs the cancel to close.
      b.ws.QueueAnswer(PressOk());
      b.ws.QueueAnswer(DialogCancel());
    }
    b.Command(ID_SELECT_LEVEL);
    if (c.message) {
      // The dialog counts as one modal although it is answered twice, so the message is at index
      // 1.
      ASSERT_EQ(b.ws.modals.size(), 2u) << c.typed;
      EXPECT_EQ(b.ws.modals[1].text, c.message) << c.typed;
      EXPECT_EQ(b.ws.modals[1].caption, "青梧方格");
      EXPECT_EQ(b.ws.modals[1].type, MB_OK | MB_ICONEXCLAMATION);
      EXPECT_EQ(b.ws.dialogFocusSelects, std::vector<int>{IDC_LEVEL_NUMBER}) << "focus back on the field";
      EXPECT_EQ(b.Title(), "青梧方格") << "cancel after a refused entry starts nothing";
    } else {
      EXPECT_EQ(b.Title(), "青梧方格-[第" + std::to_string(c.level) + "关]") << c.typed;
    }
    // An answer left over would mean that a box expected above never opened.
    EXPECT_EQ(b.ws.PendingAnswers(), 0u);
  }
}

TEST(DialogNumber, APresetOutsideTheRangeIsShownUnchanged) {
  Bench b;
  CSelectLevelDlg dialog;
  // 0 lies below the allowed 1. The range is not checked when the field is filled, nor on cancel,
  // so no message appears.
  dialog.m_levelNumber = 0;
  b.ws.QueueAnswer(DialogCancel());
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(b.ws.modals.back().fieldsShown[IDC_LEVEL_NUMBER], "0");
  EXPECT_EQ(b.ws.modals.back().caption, "青梧方格");
}

TEST(DialogNumber, StepLimitDialogTakesOneTo3000) {
  Bench b;
  CMaxStepsDlg dialog;
  dialog.m_maxSteps = 999;
  // One past the limit, then the limit itself, both typed into the same open dialog.
  b.ws.QueueAnswer(TypeAndOk(IDC_MAX_STEPS, "3001"));
  b.ws.QueueAnswer(PressOk());
  b.ws.QueueAnswer(TypeAndOk(IDC_MAX_STEPS, "3000"));
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.m_maxSteps, 3000);
  EXPECT_EQ(b.ws.modals[0].caption, "最大步数");
  EXPECT_EQ(b.ws.modals[0].fieldsShown[IDC_MAX_STEPS], "999");
  EXPECT_EQ(b.ws.modals[1].text, "“请填入一个在1和3000之间的整数。”");
}

TEST(DialogNumber, TheAboutDialogNamesTheGameAndItsVersion) {
  const DialogDef* about = AfxFindDialog(IDD_ABOUT);
  Bench b;  // the resources are registered by the application
  about = AfxFindDialog(IDD_ABOUT);
  ASSERT_NE(about, nullptr);
  // Each flag may be met by any control, so the order of the controls does not matter.
  bool version = false, ok = false, greyMaker = false;
  for (const ControlDef& c : about->controls) {
    version |= std::string(c.text) == "青梧方格 1.02版";
    ok |= c.id == IDOK && std::string(c.text) == "确定";
    greyMaker |= c.kind == ControlKind::GreyLabel;
  }
  EXPECT_TRUE(version && ok && greyMaker);
}

}  // namespace
