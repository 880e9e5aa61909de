/*
 * Captures log output for a test: the constructor installs an observer that copies each line under
 * a mutex, and the destructor hands the log back the observer it displaced. Queries work on the
 * snapshot that lines() returns, so matching runs without the lock and a logging thread waits only
 * while the list is copied.
 */
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"

// Every line logged while it lives, from any thread, in order; the observer it displaced is
// put back when it goes.
class LogLines {
 public:
  struct Line {
    engine::Log::Level level;
    std::string text;
  };

  LogLines() {
    // The lambda holds this, so the object must stay where it was built; the deleted copy
    // operations also rule out moving it.
    previous_ = engine::Log::SetObserver([this](engine::Log::Level level, std::string_view text) {
      std::lock_guard lock(mutex_);
      // The text arrives as a view, so it is copied to outlive the call.
      lines_.push_back({level, std::string(text)});
    });
  }
  ~LogLines() { engine::Log::SetObserver(std::move(previous_)); }
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;

  std::vector<Line> lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  std::vector<std::string> errors() const { return TextsAt(engine::Log::Level::Error); }
  std::vector<std::string> debug() const { return TextsAt(engine::Log::Level::Debug); }

  bool Has(engine::Log::Level level, std::string_view text) const {
    for (const Line& line : lines()) {
      if (line.level == level && line.text == text) return true;
    }
    return false;
  }
  bool HasContaining(engine::Log::Level level, std::string_view part) const { return CountContaining(level, part) > 0; }
  int CountContaining(engine::Log::Level level, std::string_view part) const {
    int count = 0;
    // Each comparison adds 0 or 1; an empty part matches each line of the level.
    for (const Line& line : lines()) count += line.level == level && line.text.find(part) != std::string::npos;
    return count;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
  }

 private:
  std::vector<std::string> TextsAt(engine::Log::Level level) const {
    std::vector<std::string> texts;
    for (const Line& line : lines()) {
      if (line.level == level) texts.push_back(line.text);
    }
    return texts;
  }

  mutable std::mutex mutex_;
  std::vector<Line> lines_;
  engine::Log::Observer previous_;
};
