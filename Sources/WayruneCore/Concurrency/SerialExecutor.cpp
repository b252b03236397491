#include "WayruneCore/Concurrency/SerialExecutor.hpp"

namespace wayrune {

SerialExecutor::SerialExecutor(MainLoop& loop) : loop_(loop), thread_([this] { work(); }) {}

SerialExecutor::~SerialExecutor() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void SerialExecutor::submit(std::function<void()> job) {
    enqueue([this, job = std::move(job)] {
        try {
            job();
        } catch (...) {
            std::function<void(std::exception_ptr)> onError;
            {
                std::lock_guard lock(mutex_);
                onError = onError_;
            }
            if (onError) {
                onError(std::current_exception());
            }
        }
    });
}

void SerialExecutor::setErrorHandler(std::function<void(std::exception_ptr)> onError) {
    std::lock_guard lock(mutex_);
    onError_ = std::move(onError);
}

void SerialExecutor::enqueue(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void SerialExecutor::work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

}  // namespace wayrune
