// Waiting, with the thread's messages pumped as a browser would.
#pragma once

#include <chrono>
#include <functional>

namespace korvala::test {

// Generous, because it is only reached by a test that fails and the machine may be busy.
constexpr std::chrono::seconds kDeadline{15};

// Pumps messages until the condition holds, which is asked after each one. False when the deadline came first.
//   ASSERT_TRUE(WaitUntil([&] { return plugin.state().currentCamera == 2; }));
[[nodiscard]] bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline = kDeadline);

// Whether a posted message, input or a due timer or paint is waiting.
bool MessagesWaiting();

}  // namespace korvala::test
