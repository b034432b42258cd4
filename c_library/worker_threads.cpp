#include "c_library/worker_threads.h"

#include "korva.h"

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <functional>

// The Windows add-ins' compilers (the win32 thread flavour, chosen so that no
// thread library is linked in) have no std::thread: there the threads are
// the system's own.
#ifdef _WIN32
#include <windows.h>
#else
#include <system_error>
#include <thread>
#endif

namespace korva::c_interface {

namespace {

struct Shared {
    std::size_t n;
    std::size_t block;
    BlockWork work;
    void* context;
    std::fenv_t callersEnvironment;
    std::atomic<std::size_t> next{0};
};

// Blocks are handed out from one counter, so a run of slow states (a flash
// near the critical point) does not leave the other threads idle.
void takeBlocks(Shared& shared) {
    for (;;) {
        const std::size_t begin = shared.next.fetch_add(shared.block, std::memory_order_relaxed);
        if (begin >= shared.n) {
            return;
        }
        shared.work(begin, std::min(shared.n, begin + shared.block), shared.context);
    }
}

// A helper computes in the caller's floating-point environment. On Windows
// a new thread starts from the system's (the x87 unit at 53-bit precision)
// while the run-time set the main thread's to 64-bit: the C run-time's pow,
// exp and log then answer other last bits on other threads.
void helperWork(Shared& shared) {
    std::fesetenv(&shared.callersEnvironment);
    takeBlocks(shared);
}

#ifdef _WIN32
DWORD WINAPI threadEntry(LPVOID shared) {
    helperWork(*static_cast<Shared*>(shared));
    return 0;
}
#endif

}  // namespace

int coreCount() {
#ifdef _WIN32
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return std::max(1, static_cast<int>(info.dwNumberOfProcessors));
#else
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
#endif
}

void forEachBlock(std::size_t n, int threads, BlockWork work, void* context) {
    // One rule for every array, of states (a microsecond to a millisecond
    // each near the critical point) and of the worksheet functions (a tenth of
    // a microsecond): about eight blocks a thread, of 16 to 64 elements. At
    // least 16, and a thread only for a block of its own, so that its start
    // and join (some tens of microseconds) buy at least 16 states; at most 64,
    // so that a run of slow states is shared out, while taking a block (one
    // atomic add) costs nothing beside 64 of even the cheapest elements.
    const auto wanted = static_cast<std::size_t>(std::clamp(threads, 1, maximumThreads));
    const std::size_t block = std::clamp<std::size_t>(n / (8 * wanted), minimumBlock, maximumBlock);
    const std::size_t count = std::min(wanted, n / block);
    if (count <= 1) {
        work(0, n, context);
        return;
    }
    Shared shared{n, block, work, context, {}};
    std::fegetenv(&shared.callersEnvironment);
#ifdef _WIN32
    HANDLE helpers[maximumThreads];
    std::size_t started = 0;
    for (; started + 1 < count; ++started) {
        helpers[started] = CreateThread(nullptr, 0, threadEntry, &shared, 0, nullptr);
        if (helpers[started] == nullptr) {
            break;
        }
    }
    takeBlocks(shared);
    for (std::size_t k = 0; k < started; ++k) {
        WaitForSingleObject(helpers[k], INFINITE);
        CloseHandle(helpers[k]);
    }
#else
    std::thread helpers[maximumThreads];
    std::size_t started = 0;
    try {
        for (; started + 1 < count; ++started) {
            helpers[started] = std::thread(helperWork, std::ref(shared));
        }
    } catch (const std::system_error&) {
        // No more threads to be had: the running ones share the rest. Nothing
        // may escape into the caller, which is C.
    }
    takeBlocks(shared);
    for (std::size_t k = 0; k < started; ++k) {
        helpers[k].join();
    }
#endif
}

}  // namespace korva::c_interface

extern "C" void korva_for_each_block(size_t n, int threads, korva_block_work work, void* context) {
    if (work == nullptr || n == 0) {
        return;
    }
    korva::c_interface::forEachBlock(n, threads == 0 ? korva::c_interface::coreCount() : threads, work, context);
}
