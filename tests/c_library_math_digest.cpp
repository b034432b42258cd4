// Prints one digest per elementary function of the C library: its answers'
// bits over a fixed set of arguments (made with integer and exact double
// arithmetic only, so they are the same everywhere). The library picks an
// implementation of the double functions by the processor's features (FMA,
// AVX2), and the long double ones use the x87 unit's own transcendental
// instructions, so two processors can print different digests;
// scripts/test-emulated.sh compares the digests here and under an emulated
// processor without those features, to show that the emulation takes the
// library's other code paths.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// A reproducible stream of 64-bit words (splitmix64).
std::uint64_t nextWord(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// [0, 1), exactly.
double unitOf(std::uint64_t word) { return static_cast<double>(word >> 11) * 0x1p-53; }

struct Function {
    const char* name;
    double (*of)(double x);
    // Arguments uniform on [lo, hi], or, with spread, 1 + u scaled by a power
    // of two from -spread to spread - 1.
    double lo;
    double hi;
    int spread;
};

constexpr int argumentsPerFunction = 200000;

const Function functions[] = {
    {"exp", [](double x) { return std::exp(x); }, -745.0, 709.0, 0},
    {"log", [](double x) { return std::log(x); }, 0.0, 0.0, 1000},
    {"pow", [](double x) { return std::pow(x, 0.7390851332151607); }, 0.0, 0.0, 1000},
    {"pow(x,-2.5)", [](double x) { return std::pow(x, -2.5); }, 0.0, 0.0, 200},
    {"sin", [](double x) { return std::sin(x); }, -100.0, 100.0, 0},
    {"cos", [](double x) { return std::cos(x); }, -100.0, 100.0, 0},
    {"tan", [](double x) { return std::tan(x); }, -100.0, 100.0, 0},
    {"atan", [](double x) { return std::atan(x); }, -50.0, 50.0, 0},
    {"expm1", [](double x) { return std::expm1(x); }, -40.0, 40.0, 0},
    {"log1p", [](double x) { return std::log1p(x); }, -0.99, 100.0, 0},
    {"log2", [](double x) { return std::log2(x); }, 0.0, 0.0, 1000},
    {"log10", [](double x) { return std::log10(x); }, 0.0, 0.0, 1000},
    {"exp2", [](double x) { return std::exp2(x); }, -1074.0, 1023.0, 0},
    {"cbrt", [](double x) { return std::cbrt(x); }, -1e3, 1e3, 0},
};

// The long double functions, whose answers the x87 unit forms.
struct ExtendedFunction {
    const char* name;
    long double (*of)(long double x);
    double lo;
    double hi;
};

const ExtendedFunction extendedFunctions[] = {
    {"expl", [](long double x) { return std::exp(x); }, -100.0, 100.0},
    {"logl", [](long double x) { return std::log(x); }, 1e-6, 1e6},
    {"powl", [](long double x) { return std::pow(x, 0.7390851332151607L); }, 1e-3, 1e3},
};

// FNV-1a over the bytes that carry a value's bits.
void addBytes(std::uint64_t& digest, const unsigned char* bytes, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) {
        digest = (digest ^ bytes[k]) * 0x100000001b3ULL;
    }
}

}  // namespace

int main() {
    for (const Function& f : functions) {
        std::uint64_t state = 1;
        std::uint64_t digest = 0xcbf29ce484222325ULL;
        for (int i = 0; i < argumentsPerFunction; ++i) {
            const std::uint64_t word = nextWord(state);
            const double u = unitOf(word);
            const double x = f.spread > 0
                                 ? std::ldexp(1.0 + u, static_cast<int>(word % (2 * f.spread)) - f.spread)
                                 : f.lo + (f.hi - f.lo) * u;
            const double y = f.of(x);
            unsigned char bytes[sizeof y];
            std::memcpy(bytes, &y, sizeof y);
            addBytes(digest, bytes, sizeof bytes);
        }
        std::printf("%-12s %016llx\n", f.name, static_cast<unsigned long long>(digest));
    }
    for (const ExtendedFunction& f : extendedFunctions) {
        std::uint64_t state = 1;
        std::uint64_t digest = 0xcbf29ce484222325ULL;
        for (int i = 0; i < argumentsPerFunction; ++i) {
            const long double x = f.lo + (f.hi - f.lo) * unitOf(nextWord(state));
            const long double y = f.of(x);
            // The 64-bit significand and the sign and exponent; the rest is padding.
            unsigned char bytes[sizeof y];
            std::memcpy(bytes, &y, sizeof y);
            addBytes(digest, bytes, 10);
        }
        std::printf("%-12s %016llx\n", f.name, static_cast<unsigned long long>(digest));
    }
    return 0;
}
