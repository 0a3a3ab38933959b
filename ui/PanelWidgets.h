// Widgets the two blocks of the settings panel share.
#pragma once

#include "imgui.h"

struct ButtonColours {
    ImVec4 normal;
    ImVec4 hovered;
};

// "Save" and "Add Binding" are the same green.
inline const ButtonColours kGreenButton = {ImVec4(0.2f, 0.7f, 0.2f, 1.0f), ImVec4(0.3f, 0.8f, 0.3f, 1.0f)};

// A button tinted with its own colours; the pressed colour stays the style's, and
// both pushed colours are popped before the caller acts on the press.
bool buttonWithColours(const char* label, const ButtonColours& colours, const ImVec2& size = ImVec2(0, 0));

// Spacing, a separator line, spacing: the break between the panel's sections.
void drawSeparatorWithSpacing();
