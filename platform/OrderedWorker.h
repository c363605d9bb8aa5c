// A thread that does jobs in the order they are handed to it, while the
// thread that hands them goes on with the next one.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace lorvane::platform {

// Does `work` on each job handed over, one job at a time, in order, on a
// thread of its own. At most `depth` jobs are in its hands at once (waiting
// or being done); a hand-over past that waits for room. A job that is done
// goes back, with the memory it holds, to the next hand-over, so that the
// handing thread refills the same buffers.
//
// The first job whose work throws stops the work: the jobs after it are
// only taken back, and the next Hand or Drain throws that failure, on the
// handing thread. It is the one way a failure comes back.
template <typename Job>
class OrderedWorker {
 public:
  using Work = std::function<void(Job&)>;

  // Starts no thread yet (see Start). Whatever `work` uses must outlive the
  // worker.
  OrderedWorker(Work work, std::size_t depth) : work_(std::move(work)), depth_(depth) {}

  // Stops the thread; jobs not yet done are dropped.
  ~OrderedWorker() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

  OrderedWorker(const OrderedWorker&) = delete;
  OrderedWorker& operator=(const OrderedWorker&) = delete;

  // Starts the thread if it is not running; throws std::system_error when
  // the system gives none. Hand starts it too; call it to learn at once.
  void Start() {
    if (!thread_.joinable()) thread_ = std::thread([this] { WorkLoop(); });
  }

  bool Started() const noexcept { return thread_.joinable(); }

  // Hands `job` over and leaves in its place a job that was done before,
  // or a new one. Throws the failure of an earlier job.
  void Hand(Job& job) {
    Start();
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_.size() + (busy_ ? 1 : 0) < depth_ || failure_; });
    if (failure_) std::rethrow_exception(failure_);
    waiting_.push_back(std::move(job));
    if (done_.empty()) {
      job = Job();
    } else {
      job = std::move(done_.back());
      done_.pop_back();
    }
    lock.unlock();
    changed_.notify_all();
  }

  // Returns once every job handed over is done; throws the failure of a job.
  void Drain() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return (waiting_.empty() && !busy_) || failure_; });
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  void WorkLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return !waiting_.empty() || stopping_; });
      if (stopping_) return;
      Job job = std::move(waiting_.front());
      waiting_.pop_front();
      busy_ = true;
      const bool failed = failure_ != nullptr;
      lock.unlock();
      std::exception_ptr failure;
      if (!failed) {
        try {
          work_(job);
        } catch (...) {
          failure = std::current_exception();
        }
      }
      lock.lock();
      busy_ = false;
      done_.push_back(std::move(job));
      if (failure && !failure_) failure_ = failure;
      changed_.notify_all();
    }
  }

  Work work_;
  std::size_t depth_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> waiting_;
  std::vector<Job> done_;  // with their memory, for the next hand-overs
  bool busy_ = false;      // a job in the thread's hands
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::thread thread_;  // last: it starts once everything above exists
};

}  // namespace lorvane::platform
