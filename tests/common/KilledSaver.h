#pragma once

// A child process that saves a growing number for ever, killed with SIGKILL at a random
// moment once it has saved a few: what the store then loads must be the last number saved
// or the one being saved, never a torn record.

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <new>
#include <random>
#include <thread>

class KilledSaver {
 public:
  // Shared with the child: the number it is about to save and the last whose save returned.
  struct Progress {
    std::atomic<int> attempted{0};
    std::atomic<int> saved{0};
  };

  KilledSaver() {
    void* shared = ::mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared != MAP_FAILED) progress_ = new (shared) Progress;
  }
  KilledSaver(const KilledSaver&) = delete;
  KilledSaver& operator=(const KilledSaver&) = delete;
  ~KilledSaver() {
    if (!progress_) return;
    progress_->~Progress();
    ::munmap(progress_, sizeof(Progress));
  }

  int attempted() const { return progress_->attempted; }
  int saved() const { return progress_->saved; }

  // The child runs openStore, then save(start + 1), save(start + 2), ... until it is killed.
  // Fails the test when the child cannot be made or never saved.
  void SaveUntilKilled(int start, std::mt19937& random, const std::function<void()>& openStore,
                       const std::function<void(int)>& save) {
    ASSERT_NE(progress_, nullptr) << "no shared memory for the child";
    progress_->attempted = start;
    progress_->saved = start;
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      openStore();
      for (int number = start + 1;; ++number) {
        progress_->attempted = number;
        save(number);
        progress_->saved = number;
      }
    }
    // Let it save a while, then kill it at a random moment.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (progress_->saved < start + 3 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GT(progress_->saved.load(), start) << "the child never saved";
  }

 private:
  Progress* progress_ = nullptr;
};
