#pragma once

#include <cstddef>

namespace korva::c_interface {

// The cores this machine offers, at least 1.
int coreCount();

// The most threads one array call starts, whatever it asks for.
inline constexpr int maximumThreads = 256;

// The elements a thread takes at a time (forEachBlock says why these).
inline constexpr std::size_t minimumBlock = 16;
inline constexpr std::size_t maximumBlock = 64;

// Runs work(begin, end, context) over [0, n) on up to `threads` threads, the
// calling one included, each block of elements by exactly one call, so an
// elementwise work answers the same whatever the split. Never fails: where no
// thread can be started, the threads running finish the work.
using BlockWork = void (*)(std::size_t begin, std::size_t end, void* context);
void forEachBlock(std::size_t n, int threads, BlockWork work, void* context);

}  // namespace korva::c_interface
