// The framework's background work on the test bench: when a task runs, when its answer arrives, and
// that a cancelled task's answer never does.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/headless/headless_window_system.h"
#include "platform/wnd.h"

namespace {

struct Number : CTaskResult {
  explicit Number(int v) : value(v) {}
  int value;
};

class Receiver : public CWnd {
 public:
  void OnTaskDone(UINT id, std::unique_ptr<CTaskResult> result) override {
    ids.push_back(id);
    values.push_back(static_cast<Number&>(*result).value);
  }
  std::vector<UINT> ids;
  std::vector<int> values;
};

class BackgroundTask : public ::testing::Test {
 protected:
  void SetUp() override { AfxSetWindowSystem(&ws); }
  void TearDown() override {
    receiver.reset();
    ws.WaitForTasks();
    AfxSetWindowSystem(nullptr);
  }
  CHeadlessWindowSystem ws;
  std::unique_ptr<Receiver> receiver = std::make_unique<Receiver>();
};

// Work that runs until it is told to stop, and says whether it was cancelled.
TaskWork SpinUntilStopped(std::atomic<bool>& started, std::atomic<bool>& sawCancel) {
  return [&started, &sawCancel](const CTaskControl& control) {
    started = true;
    while (!control.ShouldStop()) std::this_thread::yield();
    sawCancel = control.Cancelled();
    return std::make_unique<Number>(1);
  };
}

TEST_F(BackgroundTask, RunsWhenTheClockAdvancesAndAnswersBeforeThatAdvancesTimers) {
  int runs = 0;
  std::vector<std::string> order;
  ws.StartTimer(50, [&] { order.push_back("tick"); });
  const UINT id = receiver->StartTask(
      [&](const CTaskControl& control) {
        ++runs;
        EXPECT_FALSE(control.ShouldStop());
        return std::make_unique<Number>(42);
      },
      1000);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(ws.PendingTasks(), 1u);
  ws.Advance(50);
  order.push_back(receiver->values.empty() ? "no answer" : "answer");
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(receiver->ids, std::vector<UINT>{id});
  EXPECT_EQ(receiver->values, std::vector<int>{42});
  EXPECT_EQ(order, (std::vector<std::string>{"tick", "answer"}));
  ws.Advance(50);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(receiver->values.size(), 1u);
}

TEST_F(BackgroundTask, ACancelledTaskNeverAnswers) {
  bool ran = false;
  const UINT first = receiver->StartTask([&](const CTaskControl&) { ran = true; return std::make_unique<Number>(1); }, 1000);
  const UINT second = receiver->StartTask([](const CTaskControl&) { return std::make_unique<Number>(2); }, 1000);
  receiver->CancelTask(first);
  ws.Advance(50);
  EXPECT_FALSE(ran);
  EXPECT_EQ(receiver->ids, std::vector<UINT>{second});
  EXPECT_EQ(receiver->values, std::vector<int>{2});
}

TEST_F(BackgroundTask, OutOfTimeATaskSeesItsDeadlinePassed) {
  ws.tasksOutOfTime = true;
  receiver->StartTask([](const CTaskControl& c) { return std::make_unique<Number>(c.PastDeadline() && !c.Cancelled()); }, 60000);
  ws.Advance(1);
  EXPECT_EQ(receiver->values, std::vector<int>{1});
}

// On a worker thread: the work runs at once, the answer waits for the user-interface thread.
TEST_F(BackgroundTask, OnAThreadTheAnswerArrivesAtTheNextAdvance) {
  ws.threadedTasks = true;
  std::atomic<bool> started{false};
  receiver->StartTask(
      [&](const CTaskControl& control) {
        started = true;
        while (!control.ShouldStop()) std::this_thread::yield();
        return std::make_unique<Number>(control.PastDeadline() ? 7 : -1);
      },
      30);
  while (!started) std::this_thread::yield();
  ws.WaitForTasks();
  EXPECT_EQ(receiver->values, std::vector<int>{7});
}

TEST_F(BackgroundTask, CancellingStopsTheWorkAndDropsItsAnswer) {
  ws.threadedTasks = true;
  std::atomic<bool> started{false}, sawCancel{false};
  const UINT id = receiver->StartTask(
      SpinUntilStopped(started, sawCancel),
      60000);
  while (!started) std::this_thread::yield();
  receiver->CancelTask(id);
  ws.WaitForTasks();
  ws.Advance(50);
  EXPECT_TRUE(sawCancel);
  EXPECT_TRUE(receiver->values.empty());
}

// The window goes while its task runs: the task is told to stop and its answer goes nowhere.
TEST_F(BackgroundTask, AWindowThatGoesCancelsItsTasks) {
  ws.threadedTasks = true;
  std::atomic<bool> started{false}, sawCancel{false};
  receiver->StartTask(
      SpinUntilStopped(started, sawCancel),
      60000);
  while (!started) std::this_thread::yield();
  receiver.reset();
  ws.WaitForTasks();
  EXPECT_TRUE(sawCancel);
}

// An answer that comes while a modal window is open waits for it to close, and then for the loop's
// next turn, so the command that opened the window finishes first; what that command cancels never
// arrives. Answers held together arrive in the order they came.
TEST_F(BackgroundTask, AnAnswerWaitsUntilTheModalWindowsAreClosed) {
  auto number = [](int v) { return [v](const CTaskControl&) { return std::make_unique<Number>(v); }; };
  receiver->StartTask(number(1), 1000);
  receiver->StartTask(number(2), 1000);
  std::vector<int> seenInside;
  ws.QueueAnswer(PressOk([&] {
    ws.QueueAnswer(PressOk([&] {
      ws.Advance(50);  // both tasks run and answer, one window above another
      seenInside = receiver->values;
    }));
    receiver->MessageBox("inner", "test", MB_OK);
    ws.Advance(50);
    seenInside.push_back(int(receiver->values.size()));
  }));
  receiver->MessageBox("outer", "test", MB_OK);
  EXPECT_EQ(seenInside, std::vector<int>{0}) << "nothing arrives while a window is open";
  EXPECT_TRUE(receiver->values.empty()) << "nor before the command that opened it ends";
  ws.Advance(0);
  EXPECT_EQ(receiver->values, (std::vector<int>{1, 2}));

  const UINT third = receiver->StartTask(number(3), 1000);
  receiver->StartTask(number(4), 1000);
  ws.QueueAnswer(PressOk([&] { ws.Advance(50); }));
  receiver->MessageBox("window", "test", MB_OK);
  receiver->CancelTask(third);  // as a level chosen in a dialog ends the search
  ws.Advance(0);
  EXPECT_EQ(receiver->values, (std::vector<int>{1, 2, 4}));
}

}  // namespace
