#include "thermal/parallel.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

namespace thermal::detail {
namespace {

// One call of shareWork: its `help`, and the threads inside it.
class Job {
public:
    explicit Job(const std::function<void()>& help) : help_(help) {}

    // Runs help once, unless the job has closed.
    void join()
    {
        {
            const std::lock_guard lock(lock_);
            if (closed_)
                return;
            ++inside_;
        }
        help_();
        const std::lock_guard lock(lock_);
        if (--inside_ == 0)
            left_.notify_all();
    }

    // No thread joins from now on; returns once those inside have left.
    void close()
    {
        std::unique_lock lock(lock_);
        closed_ = true;
        left_.wait(lock, [this] { return inside_ == 0; });
    }

private:
    const std::function<void()>& help_;
    std::mutex lock_;
    std::condition_variable left_;
    int inside_ = 0;
    bool closed_ = false;
};

// The waiting threads, started on first use and ended with the program.
class Workers {
public:
    static Workers& shared()
    {
        static Workers workers;
        return workers;
    }

    bool empty() const { return threads_.empty(); }

    // Offers `job` to every thread that waits, until the next offer or withdraw(job).
    void offer(const std::shared_ptr<Job>& job)
    {
        {
            const std::lock_guard lock(lock_);
            job_ = job;
            ++offers_;
        }
        offered_.notify_all();
    }

    void withdraw(const std::shared_ptr<Job>& job)
    {
        const std::lock_guard lock(lock_);
        if (job_ == job)
            job_.reset();
    }

    ~Workers()
    {
        {
            const std::lock_guard lock(lock_);
            ending_ = true;
        }
        offered_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }

private:
    Workers()
    {
        const unsigned cores = std::thread::hardware_concurrency();
        const unsigned others = std::clamp(cores, 1u, 16u) - 1;
        try {
            for (unsigned i = 0; i < others; ++i)
                threads_.emplace_back([this] { wait(); });
        } catch (const std::system_error&) {
            // No more threads to be had: those started share the work.
        }
    }

    void wait()
    {
        std::uint64_t seen = 0;
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(lock_);
                offered_.wait(lock, [&] { return ending_ || (job_ && offers_ != seen); });
                if (ending_)
                    return;
                seen = offers_;
                job = job_;
            }
            job->join();
        }
    }

    std::mutex lock_;
    std::condition_variable offered_;
    std::shared_ptr<Job> job_; // the work on offer, if any
    std::uint64_t offers_ = 0; // counts the offers, so that a thread takes each one once
    bool ending_ = false;
    std::vector<std::thread> threads_;
};

} // namespace

void shareWork(const std::function<void()>& help)
{
    Workers& workers = Workers::shared();
    if (workers.empty()) {
        help();
        return;
    }
    const auto job = std::make_shared<Job>(help);
    workers.offer(job);
    help();
    workers.withdraw(job);
    job->close();
}

} // namespace thermal::detail
