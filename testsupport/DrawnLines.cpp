// Lone stroke segments back to lines. ImDrawList::AddPolyline, on its textured
// anti-aliased path, writes two vertices per point (the stroke's two edges) and,
// for the segment from the vertex pair a to the pair a + 2, the indices
// a+2 a a+1  a+3 a+1 a+2. A stroke of one segment is an AddLine.
#include "DrawnLines.h"

#include <algorithm>

namespace {

// Taller than this and the stroke is no horizontal rule: a one-pixel line is
// three pixels high with its fringe.
constexpr float kMostLineHeight = 4.0f;

bool isSegmentAt(const ImDrawList& list, unsigned int index, unsigned int& first) {
    const ImDrawIdx* at = list.IdxBuffer.Data + index;
    const unsigned int a = at[1];
    first = a;
    return at[0] == a + 2 && at[2] == a + 1 && at[3] == a + 3 && at[4] == a + 1 && at[5] == a + 2;
}

// Whether any of the six indices from `index` names a vertex from `low` to `high`.
bool names(const ImDrawList& list, unsigned int index, unsigned int low, unsigned int high) {
    for (unsigned int i = index; i < index + 6; ++i) {
        const unsigned int vertex = list.IdxBuffer.Data[i];
        if (vertex >= low && vertex <= high) {
            return true;
        }
    }
    return false;
}

void readCommand(const ImDrawList& list, const ImDrawCmd& command, std::vector<DrawnLine>& lines) {
    const unsigned int begin = command.IdxOffset;
    const unsigned int end = command.IdxOffset + command.ElemCount;
    unsigned int index = begin;
    while (index + 3 <= end) {
        unsigned int a = 0;
        if (index + 6 > end || !isSegmentAt(list, index, a)) {
            index += 3;
            continue;
        }
        // A segment of a longer stroke shares its first pair with the segment
        // before it, or its second pair with the one after it.
        const bool joinsBefore = index >= begin + 6 && names(list, index - 6, a, a + 1);
        const bool joinsAfter = index + 12 <= end && names(list, index + 6, a + 2, a + 3);
        const unsigned int vertex = command.VtxOffset + a;
        if (joinsBefore || joinsAfter || vertex + 4 > static_cast<unsigned int>(list.VtxBuffer.Size)) {
            index += 6;
            continue;
        }
        const ImDrawVert* v = list.VtxBuffer.Data + vertex;
        ImRect rect(v[0].pos, v[0].pos);
        bool oneColour = true;
        for (int corner = 1; corner < 4; ++corner) {
            rect.Add(v[corner].pos);
            oneColour = oneColour && v[corner].col == v[0].col;
        }
        if (oneColour && rect.GetHeight() <= kMostLineHeight && rect.GetWidth() > rect.GetHeight()) {
            lines.push_back(DrawnLine{list._OwnerName ? list._OwnerName : "", v[0].col, rect});
        }
        index += 6;
    }
}

} // namespace

std::vector<DrawnLine> readDrawnLines(const ImDrawData& drawData) {
    std::vector<DrawnLine> lines;
    for (int list = 0; list < drawData.CmdListsCount; ++list) {
        const ImDrawList& drawList = *drawData.CmdLists[list];
        for (const ImDrawCmd& command : drawList.CmdBuffer) {
            if (command.UserCallback == nullptr) {
                readCommand(drawList, command, lines);
            }
        }
    }
    return lines;
}
