/*
 * A mutex-guarded, bounded deque of log records with one lazily built process-wide instance.
 * pushed_ counts every push ever made, so mark changes even when trimming keeps the size constant.
 */
#include "tuifw/log_buffer.hpp"

namespace vesk::tuifw {

LogBuffer& LogBuffer::global() {
  static LogBuffer buffer;
  return buffer;
}

void LogBuffer::push(LogRecord record) {
  std::lock_guard lock(mutex_);
  records_.push_back(std::move(record));
  ++pushed_;
  while (records_.size() > limit_) records_.pop_front();
}

std::size_t LogBuffer::size() const {
  std::lock_guard lock(mutex_);
  return records_.size();
}

LogMark LogBuffer::mark() const {
  std::lock_guard lock(mutex_);
  return {pushed_, records_.size()};
}

void LogBuffer::clear() {
  std::lock_guard lock(mutex_);
  // pushed_ is left unchanged, so record numbering continues after a clear.
  records_.clear();
}

}  // namespace vesk::tuifw
