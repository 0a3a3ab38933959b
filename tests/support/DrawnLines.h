// Reading back the horizontal rules a frame drew: what ImGui::Separator leaves in
// the draw lists, so that a test can see a separator between two texts.
#pragma once

#include <string>
#include <vector>

#include "imgui.h"
#include "imgui_internal.h"

struct DrawnLine {
    std::string window; // name of the window whose draw list holds it
    ImU32 colour = 0;
    ImRect rect; // the stroke's bounding box, its anti-aliased fringe included
};

// Every lone straight horizontal stroke of one pixel, in draw order.
// ImDrawList::AddLine with anti-aliased lines (Dear ImGui's default) gives one
// segment of six vertices and twelve indices; the outlines of windows and frames
// are closed strokes whose segments share their vertices, and are not read.
std::vector<DrawnLine> readDrawnLines(const ImDrawData& drawData);
