// Counting a program's heap allocations: a replaced global operator new, in every
// form, that counts its calls, and counting allocator functions for Dear ImGui,
// which allocates through its own hooks rather than operator new. The replaced
// operator new serves the whole program, the libraries it loads included (ELF
// symbol interposition), so a loaded plug-in's allocations count too.
// Plain counters: the programs that count run on one thread.
#pragma once

#include <cstddef>

// Allocations made through operator new since the program started.
std::size_t operatorNewCount();

// Allocations made through Dear ImGui's allocator since countImGuiAllocations().
std::size_t imguiAllocationCount();

// Routes the linked Dear ImGui copy's allocations through a counter; call before
// creating a context.
void countImGuiAllocations();
