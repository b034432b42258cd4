/*
 * Replaces every form of global operator new and delete with a malloc-backed allocator that counts
 * live blocks and can fail one chosen allocation. failNth arms a countdown that each allocation
 * decrements; the allocation that brings it to zero records the place last set by markPlace and
 * yields null, which the throwing forms turn into std::bad_alloc and the nothrow forms return as
 * is. disarm stops the countdown and hands back that record.
 */
#include "hardening/failing_allocation.h"

#include <cstdlib>
#include <new>

using namespace korva;

namespace {

std::uint64_t countdown = 0;
int currentPlace = 0;
FailingAllocation::Failure failure{false, 0};
std::int64_t live = 0;

void* allocate(std::size_t size) noexcept {
    // Zero means disarmed; after failNth(3) the third allocation takes the countdown 3, 2, 1, 0
    // and fails, and later ones succeed.
    if (countdown != 0 && --countdown == 0) {
        failure = {true, currentPlace};
        return nullptr;
    }
    // A zero-size request asks for one byte, since malloc(0) may give null, which would read as a
    // failure.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block != nullptr) {
        ++live;
    }
    return block;
}

void release(void* block) noexcept {
    if (block != nullptr) {
        --live;
        std::free(block);
    }
}

}  // namespace

namespace korva::FailingAllocation {

void failNth(std::uint64_t n) {
    countdown = n;
    failure = {false, 0};
}

void markPlace(int place) { currentPlace = place; }

Failure disarm() {
    countdown = 0;
    return failure;
}

std::int64_t liveBlocks() { return live; }

}  // namespace korva::FailingAllocation

// NOLINTBEGIN(misc-new-delete-overloads)
void* operator new(std::size_t size) {
    void* block = allocate(size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}
void* operator new[](std::size_t size) {
    void* block = allocate(size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}
void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t& /*tag*/) noexcept { return allocate(size); }
void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t /*size*/) noexcept { release(block); }
void operator delete[](void* block, std::size_t /*size*/) noexcept { release(block); }
void operator delete(void* block, const std::nothrow_t& /*tag*/) noexcept { release(block); }
void operator delete[](void* block, const std::nothrow_t& /*tag*/) noexcept { release(block); }
// NOLINTEND(misc-new-delete-overloads)
