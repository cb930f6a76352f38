#pragma once
// Work spread over the machine's cores: the indices 0 … count − 1 handed out in small blocks from
// one counter, so that a core busy with another program, or blocks that cost more than others
// (laminar points against turbulent ones, the wall iteration's steps), leave no other core idle.
//
// Each index is done once, by whichever thread takes its block, with that thread's own state: what
// it computes must depend on nothing but the index and the state as `make` gave it, so that the
// results are those of one thread to the bit, whatever the number of cores.
//
// The other threads are a few kept for the whole run of the program, one fewer than the cores
// (at most 15), waiting for work while there is none. The calling thread takes blocks too and
// waits at the end only for the blocks other threads have begun: where the machine is busy and no
// other thread gets a core in time, it does every block itself, as fast as without them.

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>

namespace thermal {

namespace detail {

// Runs `help` on the calling thread and on each waiting thread that takes it before the calling
// thread's call returns, then waits until every thread that took it has returned from it. `help`
// must return once nothing is left to do, on whichever thread it runs.
void shareWork(const std::function<void()>& help);

} // namespace detail

// Calls work(state, first, last) for blocks [first, last) of at most `block` indices that cover
// [0, count) once, on the calling thread and on the waiting threads that join in; each thread
// makes its `state` as make() returns it, before its first block. The first exception that make
// or work throws is rethrown here once every thread has left the work; the blocks no thread had
// begun by then are left undone.
template <class Make, class Work>
void forBlocks(int count, int block, const Make& make, const Work& work)
{
    if (count <= 0)
        return;
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    std::mutex errorLock;
    std::exception_ptr error;
    const std::function<void()> help = [&] {
        try {
            std::optional<decltype(make())> state;
            while (!failed) {
                const int first = next.fetch_add(block);
                if (first >= count)
                    return;
                if (!state)
                    state.emplace(make());
                work(*state, first, std::min(count, first + block));
            }
        } catch (...) {
            const std::lock_guard lock(errorLock);
            if (!error)
                error = std::current_exception();
            failed = true;
        }
    };
    if (count <= block)
        help();
    else
        detail::shareWork(help);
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
