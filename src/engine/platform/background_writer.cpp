/*
 * Takes whole-file writes off the main thread and gives them to one worker. Queue collects a
 * frame's jobs without locking, HandOver moves them into the shared waiting list and starts the
 * worker when first needed, and Run writes them one at a time with the mutex released. Results and
 * error texts come back under that mutex, and the errors are logged later by whoever calls
 * HandOver or Flush. Without threads, HandOver does the writing itself.
 */
#include "engine/platform/background_writer.h"

#if defined(__linux__)
#include <pthread.h>
#endif

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/threads.h"

namespace engine {

namespace {

struct Job {
  std::string path;
  std::string text;
};

// Named so that a debugger, a profiler or the kill test can tell it.
void NameThisThread() {
#if defined(__linux__)
  // Linux allows 15 characters in a thread name; a longer one is rejected and not set.
  pthread_setname_np(pthread_self(), "qb-writer");
#endif
}

class Writer {
 public:
  ~Writer() {
    {
      // Set under the mutex so that the worker cannot check the flag, miss the notify and then
      // sleep on, which would leave join waiting forever. Run drains waiting_ before it returns,
      // but jobs still in batch_ need a HandOver before this point.
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();  // what is still queued lands first
  }

  // Main thread: the frame's batch, not yet handed over.
  void Queue(const std::string& path, std::string text) { Replace(batch_, {path, std::move(text)}); }

  void HandOver() {
    LogErrors();
    if (batch_.empty()) return;
    std::deque<Job> batch;
    batch.swap(batch_);
    if constexpr (!Threads::kAvailable) {
      for (Job& job : batch) Landed(job.path, Files::WriteAllTextAtomic(job.path, job.text));
      return;
    }
    {
      std::lock_guard lock(mutex_);
      // The first batch starts the thread. Run needs the mutex held here, so it sees nothing until
      // the whole batch is in waiting_.
      if (!thread_.joinable())
        thread_ = std::thread([this] {
          NameThisThread();
          Run();
        });
      for (Job& job : batch) Replace(waiting_, std::move(job));
    }
    wake_.notify_all();
  }

  void Flush() {
    HandOver();
    std::unique_lock lock(mutex_);
    // Both conditions matter: Run empties waiting_ before the last write begins, so an empty list
    // alone would end the wait too early.
    done_.wait(lock, [this] { return waiting_.empty() && !writing_; });
    // LogErrors locks the same mutex, which is not recursive.
    lock.unlock();
    LogErrors();
  }

  void LogErrors() {
    std::vector<std::string> errors;
    {
      std::lock_guard lock(mutex_);
      // Swapped out so that logging happens without the lock and does not hold up the worker.
      errors.swap(errors_);
    }
    for (const std::string& e : errors) Debug::LogError(e);
  }

  void Landed(const std::string& path, bool ok) {
    std::lock_guard lock(mutex_);
    MarkLanded(path, ok);
  }

  // Searches from newest to oldest: with version 1 being written, version 2 in waiting_ and
  // version 3 in batch_, the answer is version 3. It reads batch_ before taking the lock, so it
  // belongs on the main thread.
  std::optional<std::string> Waiting(const std::string& path) {
    for (auto it = batch_.rbegin(); it != batch_.rend(); ++it)
      if (it->path == path) return it->text;
    std::lock_guard lock(mutex_);
    for (auto it = waiting_.rbegin(); it != waiting_.rend(); ++it)
      if (it->path == path) return it->text;
    if (writing_ && current_.path == path) return current_.text;
    return std::nullopt;
  }

  bool Failed(const std::string& path) {
    std::lock_guard lock(mutex_);
    return failed_.count(path) > 0;
  }

  int Pending() {
    std::lock_guard lock(mutex_);
    // A path can count more than once: one version in batch_, one in waiting_ and one being
    // written make 3.
    return static_cast<int>(batch_.size() + waiting_.size()) + (writing_ ? 1 : 0);
  }

 private:
  // The older version of the file has not begun: it never needs to land.
  static void Replace(std::deque<Job>& jobs, Job job) {
    // Keeps at most one job per path in a list. The new version goes to the back: A, B followed by
    // a new A becomes B, A.
    jobs.erase(std::remove_if(jobs.begin(), jobs.end(), [&](const Job& j) { return j.path == job.path; }), jobs.end());
    jobs.push_back(std::move(job));
  }

  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
      if (waiting_.empty()) return;  // stopping, and nothing left
      current_ = std::move(waiting_.front());
      waiting_.pop_front();
      writing_ = true;
      const Job job = current_;  // current_ stays readable by Waiting() meanwhile
      lock.unlock();
      std::string error;  // logged by the main thread: the log and its trace are not shared
      const bool ok = Files::WriteAllTextAtomic(job.path, job.text, &error);
      lock.lock();
      // Cleared under the same lock that records the result and the error, so when Flush wakes,
      // Failed() and LogErrors() already know about the last write.
      writing_ = false;
      MarkLanded(job.path, ok);
      if (!ok) errors_.push_back(std::move(error));
      if (waiting_.empty()) done_.notify_all();
    }
  }

  // The caller must hold mutex_; Landed is the entry for callers that do not.
  void MarkLanded(const std::string& path, bool ok) {
    if (ok)
      failed_.erase(path);
    else
      failed_.insert(path);
  }

  std::deque<Job> batch_;  // main thread only
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::deque<Job> waiting_;
  std::set<std::string> failed_;
  std::vector<std::string> errors_;
  Job current_;  // the write under way, while writing_
  bool writing_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

Writer& TheWriter() {
  static Writer writer;
  return writer;
}

}  // namespace

namespace {
bool& AtOnce() {
  static bool atOnce = false;
  return atOnce;
}
}  // namespace

bool BackgroundWriter::Write(const std::string& path, std::string text) {
  if (AtOnce()) {
    const bool ok = Files::WriteAllTextAtomic(path, text);
    // Recorded here too, so that Failed() answers the same way as for queued writes.
    TheWriter().Landed(path, ok);
    return ok;
  }
  TheWriter().Queue(path, std::move(text));
  return true;
}

void BackgroundWriter::SetWriteAtOnce(bool atOnce) { AtOnce() = atOnce; }

void BackgroundWriter::HandOver() { TheWriter().HandOver(); }

void BackgroundWriter::Flush() { TheWriter().Flush(); }

std::optional<std::string> BackgroundWriter::Waiting(const std::string& path) { return TheWriter().Waiting(path); }

bool BackgroundWriter::Failed(const std::string& path) { return TheWriter().Failed(path); }

int BackgroundWriter::Pending() { return TheWriter().Pending(); }

}  // namespace engine
