#pragma once

#include <algorithm>
#include <cfenv>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "korva.h"
#include "python/src/interruption.h"

// The ufunc inner loops: one per state count and integer type of the unit
// code. NumPy hands a loop n elements as a base pointer and a byte stride per
// operand (a stride of 0 for a broadcast value); it runs without the GIL.
namespace korva::python {

// The thread count set from Python (korva.set_threads).
int threadSetting();

// A code that does not fit korva.h's int is "any other value": -1 stands for
// it, which the worksheet functions read as the fallback system and the
// property functions refuse; truncating it would pick another system.
template <class Code>
int unitSystemOfCode(Code code) {
    if constexpr (std::is_same_v<Code, int>) {
        return code;
    } else if constexpr (std::is_signed_v<Code>) {
        const bool fits = code >= std::numeric_limits<int>::min() && code <= std::numeric_limits<int>::max();
        return fits ? static_cast<int>(code) : -1;
    } else {
        const bool fits = code <= static_cast<std::make_unsigned_t<int>>(std::numeric_limits<int>::max());
        return fits ? static_cast<int>(code) : -1;
    }
}

template <class T>
T load(const char* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// The add-in answers every call silently, so the floating-point flags its
// arithmetic raises (an invalid operation for a NaN state, a division by a
// zero volume) are not the caller's business: NumPy would turn them into
// warnings, or errors under np.errstate, and only for the part of the array
// this thread computed. The flags are left as the loop found them.
class FloatingPointFlagsKept {
  public:
    FloatingPointFlagsKept() { std::fegetexceptflag(&flags_, FE_ALL_EXCEPT); }
    ~FloatingPointFlagsKept() { std::fesetexceptflag(&flags_, FE_ALL_EXCEPT); }
    FloatingPointFlagsKept(const FloatingPointFlagsKept&) = delete;
    FloatingPointFlagsKept& operator=(const FloatingPointFlagsKept&) = delete;

  private:
    std::fexcept_t flags_{};
};

// A loop on Python's main thread runs in chunks of about a tenth of a second
// and, at most that often, looks for Ctrl+C between them
// (python/src/interruption.h). The first chunk is small and each next one is
// sized from the last one's time; the time of the last look is the thread's,
// so that NumPy's many short calls of a loop over a strided array are looked
// at too. Each element is still computed by one call, so the split changes no
// answer.
inline constexpr std::size_t firstChunkPerThread = 64;
inline constexpr double chunkSeconds = 0.1;
inline constexpr std::size_t chunkGrowth = 8;
inline thread_local std::chrono::steady_clock::time_point lastLookForInterrupt{};

// The next chunk's size: about chunkSeconds of work at the pace of the last
// chunk, at most chunkGrowth times that one and at least firstChunk.
inline std::size_t nextChunk(std::size_t last, double seconds, std::size_t firstChunk) {
    const double most = static_cast<double>(last * chunkGrowth);
    const double wanted = seconds > 0.0 ? static_cast<double>(last) * chunkSeconds / seconds : most;
    return std::max(firstChunk, static_cast<std::size_t>(std::min(wanted, most)));
}

// Runs body(begin, end) over [0, n) on the C library's thread pool
// (korva_for_each_block, whose threads compute in the caller's
// floating-point environment), the floating-point
// flags left as found. False when it stopped for Ctrl+C, with Python's
// exception set (the rest of the elements not computed); every thread it
// started has ended by then.
template <class Body>
bool forEachBlockOf(std::size_t n, const Body& body) {
    FloatingPointFlagsKept kept;
    const int threads = threadSetting();
    struct Chunk {
        const Body* body;
        std::size_t from;
    };
    const auto run = [&](std::size_t from, std::size_t to) {
        Chunk chunk{&body, from};
        korva_for_each_block(
            to - from, threads,
            [](std::size_t begin, std::size_t end, void* context) {
                const auto& c = *static_cast<const Chunk*>(context);
                (*c.body)(c.from + begin, c.from + end);
            },
            &chunk);
    };
    if (!onMainThread()) {
        run(0, n);
        return true;
    }
    using Clock = std::chrono::steady_clock;
    const std::size_t firstChunk = firstChunkPerThread * static_cast<std::size_t>(std::max(threads, 1));
    std::size_t done = 0;
    std::size_t chunk = firstChunk;
    for (;;) {
        const std::size_t size = std::min(chunk, n - done);
        const Clock::time_point started = Clock::now();
        run(done, done + size);
        done += size;
        const Clock::time_point ended = Clock::now();
        if (std::chrono::duration<double>(ended - lastLookForInterrupt).count() >= chunkSeconds) {
            lastLookForInterrupt = ended;
            if (interruptedNow()) {
                return false;
            }
        }
        if (done == n) {
            return true;
        }
        chunk = nextChunk(size, std::chrono::duration<double>(ended - started).count(), firstChunk);
    }
}

// Runs body(at) for each of a ufunc loop's elements, as forEachBlockOf;
// at(operand) is the element's address in that operand. After Ctrl+C the
// loop returns with the exception set, which NumPy raises.
template <class Body>
void forEachElement(char** args, const std::intptr_t* dimensions, const std::intptr_t* steps,
                    const Body& body) {
    if (onMainThread() && stoppedEarlier()) {
        return;
    }
    forEachBlockOf(static_cast<std::size_t>(dimensions[0]), [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            body([&](int operand) {
                return args[operand] + static_cast<std::intptr_t>(i) * steps[operand];
            });
        }
    });
}

// A worksheet ufunc: its code in korva.h's list of worksheet functions, for
// its names, and its function as the C library exports it (korva_HofTP ...).
struct WorksheetUfunc {
    int function;
    double (*one)(double, int);
    double (*two)(double, double, int);
};

template <int States, class Code>
void worksheetLoop(char** args, const std::intptr_t* dimensions, const std::intptr_t* steps,
                   void* data) {
    static_assert(States == 1 || States == 2);
    const auto& function = *static_cast<const WorksheetUfunc*>(data);
    forEachElement(args, dimensions, steps, [&](const auto& at) {
        const int units = unitSystemOfCode(load<Code>(at(States)));
        double result;
        if constexpr (States == 1) {
            result = function.one(load<double>(at(0)), units);
        } else {
            result = function.two(load<double>(at(0)), load<double>(at(1)), units);
        }
        std::memcpy(at(States + 1), &result, sizeof result);
    });
}

}  // namespace korva::python
