// The main window: creation parameters, the two display modes, the status panes, prompts and the clock.
#include "platform/resources.h"
#include "tests/support/bench.h"

namespace {

TEST(MainFrame, IsAFixedWindowWithTheGameMenuAndToolbar) {
  Bench b;
  const CREATESTRUCT& cs = b.frame().m_createStruct;
  // With FWS_ADDTOTITLE off the framework does not put the document's name into the title, which
  // shows the game and the level instead.
  EXPECT_EQ(cs.style & (WS_THICKFRAME | WS_MAXIMIZEBOX | FWS_ADDTOTITLE), 0u);
  EXPECT_NE(cs.style & WS_DLGFRAME, 0u);
  EXPECT_NE(cs.style & WS_MINIMIZEBOX, 0u);
  EXPECT_TRUE(b.ws.frameCentred);
  EXPECT_TRUE(b.ws.frameShown);
  EXPECT_EQ(b.ws.menu, AfxFindMenu(IDR_MAINFRAME));
  EXPECT_TRUE(b.ws.toolBarVisible[&b.frame().m_gameToolBar]);
  EXPECT_FALSE(b.ws.toolBarVisible[&b.frame().m_replayToolBar]);
  EXPECT_EQ(b.view().GetClientRect(), (CRect{0, 0, 420, 360}));
}

TEST(MainFrame, ReplayBarsAndGameBarsSwitchOnlyTheMenuAndTheToolbar) {
  Bench b;
  // A level with one step taken puts text into panes 1 and 2, so wiping them would be noticed.
  b.Command(ID_FILE_NEW);
  b.Keys({VK_LEFT});
  const std::string panes = b.Pane(1) + b.Pane(2), board = b.Board();
  // Called directly, without entering replay, so a change to the board or the panes would be the
  // bars' own doing.
  b.frame().ShowReplayBars();
  EXPECT_EQ(b.ws.menu, AfxFindMenu(IDR_REPLAY_MENU));
  EXPECT_FALSE(b.ws.toolBarVisible[&b.frame().m_gameToolBar]);
  EXPECT_TRUE(b.ws.toolBarVisible[&b.frame().m_replayToolBar]);
  EXPECT_EQ(b.Pane(1) + b.Pane(2), panes);
  EXPECT_EQ(b.Board(), board);
  b.frame().ShowGameBars();
  EXPECT_EQ(b.ws.menu, AfxFindMenu(IDR_MAINFRAME));
  EXPECT_TRUE(b.ws.toolBarVisible[&b.frame().m_gameToolBar]);
  EXPECT_FALSE(b.ws.toolBarVisible[&b.frame().m_replayToolBar]);
}

TEST(MainFrame, StatusPanesTakeTheirWidthFromPlaceholders) {
  Bench b;
  const CStatusBar& bar = b.frame().m_statusBar;
  ASSERT_EQ(bar.PaneCount(), 4);
  EXPECT_EQ(bar.Pane(0).style, SBPS_STRETCH);
  EXPECT_EQ(bar.Pane(0).width, 30);
  // The expected widths are measured by the same window system as the panes, so no pixel number
  // depends on a font here.
  EXPECT_EQ(bar.Pane(1).width, b.ws.StatusTextWidth("          "));
  EXPECT_EQ(bar.Pane(2).width, b.ws.StatusTextWidth("            "));
  EXPECT_EQ(bar.Pane(3).width, b.ws.StatusTextWidth("00:00:00"));
  // Index 3 ties the clock's ID to the pane that was measured with 00:00:00.
  EXPECT_EQ(bar.CommandToIndex(ID_INDICATOR_CLOCK), 3);
}

TEST(MainFrame, PromptsShowInPaneZeroAndReadyOtherwise) {
  Bench b;
  EXPECT_EQ(b.Pane(0), "就绪");
  const std::pair<UINT, const char*> prompts[] = {
      {ID_FILE_NEW, "开始新局"}, {ID_SELECT_LEVEL, "选择关数"}, {ID_REPLAY_STOP, "停止过关演示"}};
  for (auto [id, prompt] : prompts) {
    b.frame().SetMessageTextForCommand(id);
    EXPECT_EQ(b.Pane(0), prompt);
  }
  b.frame().SetIdleMessage();
  EXPECT_EQ(b.Pane(0), "就绪");
  EXPECT_EQ(AfxCommandTooltip(ID_UNDO), "悔步");
}

TEST(MainFrame, TheClockShowsLocalTimeWithAnUnpaddedHour) {
  // Minutes and seconds keep two digits while the hour loses its leading zero, which leaves a
  // single 0 at midnight.
  const struct {
    LocalTime at;
    const char* shown;
  } cases[] = {{{2026, 1, 1, 0, 0, 5}, "0:00:05"}, {{2026, 1, 1, 9, 5, 3}, "9:05:03"}, {{2026, 1, 1, 23, 59, 59}, "23:59:59"}};
  for (const auto& c : cases) {
    Bench b;
    b.ws.SetLocalTime(c.at);
    // The idle pass writes the clock pane, so the time has to be set before it.
    b.Idle();
    EXPECT_EQ(b.Pane(3), c.shown);
  }
  Bench b;
  b.ws.SetLocalTime({2026, 1, 1, 9, 59, 58});
  b.ws.Advance(1000);  // the one-second timer alone, without an idle pass
  EXPECT_EQ(b.Pane(3), "9:59:59");
}

}  // namespace
