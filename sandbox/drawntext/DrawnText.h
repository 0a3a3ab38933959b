// Reading back the text a frame drew: each glyph quad in the draw lists is mapped
// back to its character through the font atlas, and neighbouring glyphs of one
// colour on one line join into runs. What the player would read, where and in
// which colour, from real render output.
#pragma once

#include <string>
#include <vector>

#include "imgui.h"
#include "imgui_internal.h"

struct DrawnText {
    std::string window; // name of the window whose draw list holds it
    std::string text;   // UTF-8; blanks restored from the gaps between glyphs
    ImU32 colour = 0;
    ImRect rect;     // the glyphs' bounding box
    ImVec2 position; // where the pen started: the top left of the text's line
};

// Runs in draw order. A run ends where the colour, the line or the draw command
// changes, or where anything but a glyph was drawn in between.
std::vector<DrawnText> readDrawnText(const ImDrawData& drawData, const ImFont& font);
