#pragma once
// Work handed to the UI thread from any thread: postTask queues a function,
// and the UI thread's message loop runs queued functions in the order they
// were posted, through a hidden message window of its own.
#include <functional>

namespace host {

// Makes the hidden task window (UI thread, after initialize()); idempotent,
// and made again after a shutdown and a new initialize(). False when the
// window system is not running.
bool initUiTasks();
// Any thread: queues the task and wakes the loop. False when no task window
// stands or posting is refused (the task is then dropped).
bool postTask(std::function<void()> task);
// UI thread: runs every task queued so far; returns how many ran.
int runUiTasks();
// Tasks queued and not yet run.
int pendingUiTasks();
// Runs on the UI thread after runUiTasks ran at least one task (the shell
// paints what the tasks marked dirty); null for none.
void setUiTasksDoneHook(void (*hook)());

}  // namespace host
