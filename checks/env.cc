/*
 * Gives disk Envs the system's wall clock, in nanoseconds from its epoch, and a wait that blocks
 * the calling thread.
 */
#include "checks/env.h"

#include <chrono>
#include <thread>

namespace velkaro {

int64_t SystemNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void SystemSleepFor(int64_t nanoseconds) {
  std::this_thread::sleep_for(std::chrono::nanoseconds(nanoseconds));
}

}  // namespace velkaro
