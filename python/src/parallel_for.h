#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

// Runs body(begin, end) over [0, n) on up to `threads` threads, the calling
// thread included. Work is handed out in small blocks from one counter, so a
// block of slow states (the inverse functions' bisections) does not leave the
// other threads idle. Each element is computed by exactly one call whatever
// the split, so elementwise work gives the same result for any thread count.
namespace korva::python {

// Below this many elements per thread, starting a thread costs more than the
// cheapest functions (about 0.1 us an element) save by it.
inline constexpr std::size_t minimumElementsPerThread = 1024;

inline int threadsWorthStarting(std::size_t n, int threads) {
    const std::size_t useful = n / minimumElementsPerThread;
    return static_cast<int>(
        std::clamp<std::size_t>(useful, 1, static_cast<std::size_t>(std::max(threads, 1))));
}

template <class Body>
void parallelFor(std::size_t n, int threads, const Body& body) {
    const int count = threadsWorthStarting(n, threads);
    if (count <= 1) {
        body(std::size_t{0}, n);
        return;
    }
    const std::size_t block =
        std::clamp<std::size_t>(n / (16 * static_cast<std::size_t>(count)), 64, 4096);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (;;) {
            const std::size_t begin = next.fetch_add(block, std::memory_order_relaxed);
            if (begin >= n) {
                return;
            }
            body(begin, std::min(n, begin + block));
        }
    };
    std::vector<std::thread> helpers;
    try {
        helpers.reserve(static_cast<std::size_t>(count - 1));
        for (int k = 1; k < count; ++k) {
            helpers.emplace_back(work);
        }
    } catch (const std::exception&) {
        // No more threads (or memory for them) to be had: the ones running
        // and this one finish the blocks between them. Nothing may escape
        // into the caller, which is C.
    }
    work();
    for (std::thread& helper : helpers) {
        helper.join();
    }
}

}  // namespace korva::python
