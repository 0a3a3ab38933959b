// The loader's Dear ImGui as its binary interface sees it. The plug-in draws into
// the loader's context with a copy of its own, so its headers must give every
// colour the loader's index and every structure it reads or writes there the
// loader's size: Dear ImGui 1.75 with one more colour, ImGuiCol_RangeSliderBar
// right after ImGuiCol_CheckMark, and imconfig.h defining only
// IMGUI_DEFINE_MATH_OPERATORS (third_party/imgui/loader.patch).
// Included by the plug-in and by the test-engine copy; the compiler checks them in
// every build.
#pragma once

#include "imgui.h"
#include "imgui_internal.h"

static_assert(IMGUI_VERSION_NUM == 17500, "the loader's Dear ImGui is 1.75");

static_assert(ImGuiCol_CheckMark == 18 && ImGuiCol_RangeSliderBar == 19 && ImGuiCol_SliderGrab == 20,
              "the loader's extra colour sits right after ImGuiCol_CheckMark");
static_assert(ImGuiCol_Button == 22 && ImGuiCol_COUNT == 49, "every later colour is one more than upstream's");

static_assert(sizeof(ImDrawVert) == 20 && sizeof(ImDrawIdx) == 2, "the loader's vertex and index layout");

// The loader's sizes are those of the x64 Microsoft ABI (clang-cl or MSVC: _MSC_VER).
// GCC's x86-64 ABI on Linux lays these structures out the same (measured), so every
// 64-bit build checks the same numbers; a 32-bit build could not match the loader.
static_assert(sizeof(void*) == 8, "the loader is a 64-bit program");
static_assert(sizeof(ImGuiStyle) == 964, "ImGuiStyle as the loader lays it out");
static_assert(sizeof(ImGuiIO) == 5456, "ImGuiIO as the loader lays it out");
static_assert(sizeof(ImGuiContext) == 15808, "ImGuiContext as the loader lays it out");
