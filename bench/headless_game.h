// The whole game on the headless window system, started as start-up starts it, on a built-in level:
// the fixture the benchmarks of play and of the solver's help drive.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "board/catalogue.h"
#include "platform/frame.h"
#include "platform/headless/headless_window_system.h"
#include "play/resource_ids.h"
#include "play/vek_view.h"
#include "shell/vek_app.h"

struct HeadlessGame {
  CHeadlessWindowSystem ws;
  std::unique_ptr<CVekApp> app;

  // Level `level` (0 for the first) in play. With `threaded`, background tasks run on a worker thread
  // as under a real window system, not on the bench's virtual clock.
  explicit HeadlessGame(int level = 0, bool threaded = false) {
    AfxSetWindowSystem(&ws);
    ws.threadedTasks = threaded;
    ws.onUnexpectedModal = [](const std::string& what) {
      std::fprintf(stderr, "%s\n", what.c_str());
      std::abort();
    };
    app = std::make_unique<CVekApp>();
    app->m_pszAppName = "青梧方格";
    if (!app->InitInstance()) std::abort();
    LoadBuiltinLevel(level);
    app->m_pMainWnd->ExecuteCommand(ID_FILE_NEW);
  }
  ~HeadlessGame() {
    app.reset();
    AfxSetWindowSystem(nullptr);
  }
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;
  CVekView& view() { return *static_cast<CVekView*>(app->m_pMainWnd->GetActiveView()); }
};
