// A replaced global operator new that counts, and counting allocator functions
// for Dear ImGui, which allocates through its own hooks rather than operator new.
// The benchmarks run on one thread, so plain counters do.
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

#include "imgui.h"

namespace {

std::size_t operatorNewCalls = 0;
std::size_t imguiAllocCalls = 0;

void* allocateCounted(std::size_t size) {
    ++operatorNewCalls;
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

void* allocateAlignedCounted(std::size_t size, std::align_val_t alignment) {
    ++operatorNewCalls;
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* block = std::aligned_alloc(align, rounded == 0 ? align : rounded)) {
        return block;
    }
    throw std::bad_alloc();
}

void* imguiAllocate(std::size_t size, void* /*userData*/) {
    ++imguiAllocCalls;
    return std::malloc(size);
}

void imguiFree(void* block, void* /*userData*/) {
    std::free(block);
}

} // namespace

// The array and nothrow forms of the C++ library call these two.
void* operator new(std::size_t size) {
    return allocateCounted(size);
}

void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateAlignedCounted(size, alignment);
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t /*size*/) noexcept {
    std::free(block);
}

void operator delete(void* block, std::align_val_t /*alignment*/) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t /*size*/, std::align_val_t /*alignment*/) noexcept {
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
