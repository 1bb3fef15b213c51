/*
 * Runs a job on a POSIX thread with a requested stack size, handing it over by address through
 * run_job.
 */
#include "platform/big_stack_thread.hpp"

#include <pthread.h>

#include "platform/os_error.hpp"

namespace platform {
namespace {

void* run_job(void* job) {
  (*static_cast<std::function<void()>*>(job))();
  return nullptr;
}

}  // namespace

std::expected<void, std::string> run_on_big_stack(std::size_t stack_bytes,
                                                  std::function<void()> job) {
  pthread_attr_t attributes;
  if (int error = pthread_attr_init(&attributes); error != 0)
    return std::unexpected(os_error_text(error));
  int error = pthread_attr_setstacksize(&attributes, stack_bytes);
  pthread_t thread;
  // A refused stack size skips the start, yet the attributes are still destroyed.
  if (error == 0) error = pthread_create(&thread, &attributes, run_job, &job);
  pthread_attr_destroy(&attributes);
  if (error != 0) return std::unexpected(os_error_text(error));
  // `job` lives in this call's frame, so returning before the thread ends would leave it a
  // dangling pointer.
  pthread_join(thread, nullptr);
  return {};
}

}  // namespace platform
