#pragma once

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>

namespace parvex {

// How long the window thread waits for a drive that another file system may block.
inline constexpr std::chrono::milliseconds kDriveDeadline{1000};

// Runs `call` on a thread of its own and waits for it up to `deadline`. A call that has not
// returned by then is left to finish on its own (a stale mount may never answer) and the result
// is nothing; an exception thrown by a call that did return passes to the caller.
template <typename Call>
auto WithinDeadline(std::chrono::milliseconds deadline, Call call)
    -> std::optional<std::invoke_result_t<Call>> {
  using Result = std::invoke_result_t<Call>;
  auto task = std::make_shared<std::packaged_task<Result()>>(std::move(call));
  std::future<Result> result = task->get_future();
  std::thread([task] { (*task)(); }).detach();
  if (result.wait_for(deadline) != std::future_status::ready)
    return std::nullopt;
  return result.get();
}

}  // namespace parvex
