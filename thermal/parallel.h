#pragma once
// Work spread over the machine's cores: the indices 0 … count − 1 handed out in small blocks from
// one counter, so that a core busy with another program, or blocks that cost more than others
// (laminar points against turbulent ones, the wall iteration's steps), leave no other core idle.
//
// Each index is done once, by whichever thread takes its block, with that thread's own state: what
// it computes must depend on nothing but the index and the state as `make` gave it, so that the
// results are those of one thread to the bit, whatever the number of cores.

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace thermal {

// Calls work(state, first, last) for blocks [first, last) of at most `block` indices that cover
// [0, count) once, on the calling thread and on as many others as there are further cores and
// further blocks; each thread makes its `state` once, as make() returns it. Where no further thread
// can be started, the threads there are do every block. The first exception that make or work
// throws is rethrown here once every thread has ended; the blocks no thread had started by then
// are left undone.
template <class Make, class Work>
void forBlocks(int count, int block, const Make& make, const Work& work)
{
    if (count <= 0)
        return;
    const int blocks = (count + block - 1) / block;
    const int threads = std::clamp(int(std::thread::hardware_concurrency()), 1, blocks);
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    std::mutex errorLock;
    std::exception_ptr error;
    const auto run = [&] {
        try {
            auto state = make();
            while (!failed) {
                const int first = next.fetch_add(block);
                if (first >= count)
                    return;
                work(state, first, std::min(count, first + block));
            }
        } catch (...) {
            const std::lock_guard lock(errorLock);
            if (!error)
                error = std::current_exception();
            failed = true;
        }
    };
    {
        std::vector<std::jthread> others;
        others.reserve(std::size_t(threads - 1));
        try {
            for (int t = 1; t < threads; ++t)
                others.emplace_back(run);
        } catch (const std::system_error&) {
            // No more threads to be had: those started and this one share the blocks.
        }
        run();
    }
    if (error)
        std::rethrow_exception(error);
}

// The same without a state of each thread's own: work(first, last).
template <class Work>
void forBlocks(int count, int block, const Work& work)
{
    forBlocks(
        count, block, [] { return 0; }, [&](int, int first, int last) { work(first, last); });
}

} // namespace thermal
