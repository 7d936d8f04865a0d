// The one way in which other threads get work done on the window thread. Tasks run in the order in which they were
// handed over, with their instance held; a flood of them leaves room for input and paints.
//
// A task may outlive the call that handed it over, so it captures by value.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/thread.h"

namespace korvala {

struct PluginInstance;

using Task = std::function<void()>;

// The thread that opens the queue is the window thread. Closing drops what has not run.
void OpenHandOver();
void CloseHandOver();
bool OnWindowThread();

// Never blocks. The instance is null for a task that belongs to none.
void PostToWindowThread(PluginInstance* inst, Task task);

// Waits until the task has run. False when it was dropped, or as soon as `stop` is set: the task may then still be
// running or yet to run, so joining a thread that waits here cannot deadlock. On the window thread it runs at once.
bool RunOnWindowThread(PluginInstance* inst, Task task, const Event* stop);

// The same for a task with a result.
template <typename Function>
auto AskWindowThread(PluginInstance* inst, Function function, const Event* stop) {
    using Answer = std::optional<decltype(function())>;
    const auto answer = std::make_shared<Answer>();
    const Task task = [answer, function]() mutable { *answer = function(); };
    return RunOnWindowThread(inst, task, stop) ? std::move(*answer) : Answer();
}

// For an instance that is going away, once its threads have ended.
void DropHandedOverTasks(PluginInstance* inst);

}  // namespace korvala
