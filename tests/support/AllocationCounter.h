// Counting a program's heap allocations: a replaced global operator new, in every
// form, that counts its calls, and counting allocator functions for Dear ImGui,
// which allocates through its own hooks rather than operator new. The replaced
// operator new serves the whole program, the libraries it loads included (ELF
// symbol interposition), so a loaded plug-in's allocations count too. Each thread
// counts its own: what a frame allocates is counted on the thread that draws it,
// not what the sandbox's game thread does meanwhile.
#pragma once

#include <cstddef>

// Allocations this thread made through operator new since it started.
std::size_t operatorNewCount();

// Allocations this thread made through Dear ImGui's allocator since
// countImGuiAllocations().
std::size_t imguiAllocationCount();

// Routes the linked Dear ImGui copy's allocations through a counter; call before
// creating a context.
void countImGuiAllocations();
