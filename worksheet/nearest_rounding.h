#pragma once

#include <cfenv>
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace korva {

// Every answer of the property functions is defined for rounding to nearest
// with subnormals kept: the engine's arithmetic and our elementary functions
// alike. A host may have left another rounding mode set, or flush-to-zero, so
// the property core sets them for the length of a call and gives the caller
// its own back afterwards, with any exception flags the call raised.
class NearestRounding {
public:
#if defined(__SSE2__)
    // SSE arithmetic obeys MXCSR alone, which a host can change without the
    // x87 control word that fegetround reads on some targets: rounding
    // control, flush-to-zero and denormals-are-zero are all set here.
    NearestRounding() : saved_(_mm_getcsr()) {
        const unsigned nearest = saved_ & ~(roundingBits | flushToZero | denormalsAreZero);
        if (nearest != saved_) {
            _mm_setcsr(nearest);
        }
    }
    ~NearestRounding() {
        const unsigned now = _mm_getcsr();
        const unsigned restored = (saved_ & ~exceptionFlags) | (now & exceptionFlags);
        if (restored != now) {
            _mm_setcsr(restored);
        }
    }

private:
    static constexpr unsigned exceptionFlags = 0x3f;
    static constexpr unsigned denormalsAreZero = 0x40;
    static constexpr unsigned roundingBits = 0x6000;
    static constexpr unsigned flushToZero = 0x8000;
#else
    NearestRounding() : saved_(static_cast<unsigned>(std::fegetround())) {
        if (saved_ != FE_TONEAREST) {
            std::fesetround(FE_TONEAREST);
        }
    }
    ~NearestRounding() {
        if (saved_ != FE_TONEAREST) {
            std::fesetround(static_cast<int>(saved_));
        }
    }

private:
#endif
    unsigned saved_;

public:
    NearestRounding(const NearestRounding&) = delete;
    NearestRounding& operator=(const NearestRounding&) = delete;
};

}  // namespace korva
