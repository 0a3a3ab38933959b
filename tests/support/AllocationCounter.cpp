// The replaced global operator new and delete, in every form, and Dear ImGui's
// counting allocator. Kept apart from the code that allocates, so no caller sees
// malloc and free inlined into new and delete. Every form is replaced, not only
// the two the C++ library's other forms call: under AddressSanitizer each form
// is the sanitizer's own, and a block must be freed by the library that made it.
#include "tests/support/AllocationCounter.h"

#include <cstdlib>
#include <new>

#include "imgui.h"

namespace {

// Per thread: a page's frame is counted on the thread that draws it, while the
// sandbox's game thread may allocate for work of its own at the same time.
thread_local std::size_t operatorNewCalls = 0;
thread_local std::size_t imguiAllocCalls = 0;

// A counted block, or null when there is no memory.
void* countedBlock(std::size_t size) noexcept {
    ++operatorNewCalls;
    return std::malloc(size == 0 ? 1 : size);
}

void* countedAlignedBlock(std::size_t size, std::align_val_t alignment) noexcept {
    ++operatorNewCalls;
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size + align - 1) / align * align;
    return std::aligned_alloc(align, rounded == 0 ? align : rounded);
}

void* orThrow(void* block) {
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

void* imguiAllocate(std::size_t size, void* /*userData*/) {
    ++imguiAllocCalls;
    return std::malloc(size);
}

void imguiFree(void* block, void* /*userData*/) {
    std::free(block);
}

} // namespace

void* operator new(std::size_t size) {
    return orThrow(countedBlock(size));
}

void* operator new[](std::size_t size) {
    return orThrow(countedBlock(size));
}

void* operator new(std::size_t size, std::align_val_t alignment) {
    return orThrow(countedAlignedBlock(size, alignment));
}

void* operator new[](std::size_t size, std::align_val_t alignment) {
    return orThrow(countedAlignedBlock(size, alignment));
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return countedBlock(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return countedBlock(size);
}

void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return countedAlignedBlock(size, alignment);
}

void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return countedAlignedBlock(size, alignment);
}

// Every block above comes from malloc or aligned_alloc: free takes them all.
void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete[](void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t /*size*/) noexcept {
    std::free(block);
}

void operator delete[](void* block, std::size_t /*size*/) noexcept {
    std::free(block);
}

void operator delete(void* block, std::align_val_t /*alignment*/) noexcept {
    std::free(block);
}

void operator delete[](void* block, std::align_val_t /*alignment*/) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t /*size*/, std::align_val_t /*alignment*/) noexcept {
    std::free(block);
}

void operator delete[](void* block, std::size_t /*size*/, std::align_val_t /*alignment*/) noexcept {
    std::free(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}

void operator delete(void* block, std::align_val_t /*alignment*/, const std::nothrow_t&) noexcept {
    std::free(block);
}

void operator delete[](void* block, std::align_val_t /*alignment*/, const std::nothrow_t&) noexcept {
    std::free(block);
}

std::size_t operatorNewCount() {
    return operatorNewCalls;
}

std::size_t imguiAllocationCount() {
    return imguiAllocCalls;
}

void countImGuiAllocations() {
    ImGui::SetAllocatorFunctions(imguiAllocate, imguiFree, nullptr);
}
