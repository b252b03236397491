#include "WayruneCore/Concurrency/WorkerExecutor.hpp"

namespace wayrune {

ThreadPoolWorkerExecutor::ThreadPoolWorkerExecutor(std::size_t threads) {
    if (threads == 0) {
        threads = 1;
    }
    threads_.reserve(threads);
    for (std::size_t i = 0; i < threads; ++i) {
        threads_.emplace_back([this] { work(); });
    }
}

ThreadPoolWorkerExecutor::~ThreadPoolWorkerExecutor() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& thread : threads_) {
        thread.join();
    }
}

void ThreadPoolWorkerExecutor::submit(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void ThreadPoolWorkerExecutor::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) {
                return;  // stopping, and nothing left to run
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();  // jobs from `run` catch their own exceptions
    }
}

}  // namespace wayrune
