// Lone stroke segments back to lines. ImDrawList::AddPolyline, on its anti-aliased
// path for strokes of one pixel, writes three vertices per point (on the line in
// the stroke's colour, then its two fringes in that colour made transparent) and,
// for the segment from the vertex triple a to the triple a + 3, the indices
// a+3 a a+2  a+2 a+5 a+3  a+4 a+1 a  a a+3 a+4. A stroke of one segment is an AddLine.
#include "tests/support/DrawnLines.h"

namespace {

constexpr unsigned int kSegmentIndices = 12;
constexpr unsigned int kSegmentVertices = 6;

// Taller than this and the stroke is no horizontal rule: a one-pixel line is
// two pixels high with its fringes.
constexpr float kMostLineHeight = 4.0f;

bool isSegmentAt(const ImDrawList& list, unsigned int index, unsigned int& first) {
    const ImDrawIdx* at = list.IdxBuffer.Data + index;
    const unsigned int a = at[1];
    first = a;
    const unsigned int expected[kSegmentIndices] = {a + 3, a,     a + 2, a + 2, a + 5, a + 3,
                                                    a + 4, a + 1, a,     a,     a + 3, a + 4};
    for (unsigned int i = 0; i < kSegmentIndices; ++i) {
        if (at[i] != expected[i]) {
            return false;
        }
    }
    return true;
}

// Whether any of the segment's indices from `index` names a vertex from `low` to `high`.
bool names(const ImDrawList& list, unsigned int index, unsigned int low, unsigned int high) {
    for (unsigned int i = index; i < index + kSegmentIndices; ++i) {
        const unsigned int vertex = list.IdxBuffer.Data[i];
        if (vertex >= low && vertex <= high) {
            return true;
        }
    }
    return false;
}

// The two points in the stroke's colour, the four fringe vertices in the same
// colour with no alpha.
bool isOneColour(const ImDrawVert* v) {
    const ImU32 colour = v[0].col;
    const ImU32 fringe = colour & ~IM_COL32_A_MASK;
    return v[3].col == colour && v[1].col == fringe && v[2].col == fringe && v[4].col == fringe && v[5].col == fringe;
}

void readCommand(const ImDrawList& list, const ImDrawCmd& command, std::vector<DrawnLine>& lines) {
    const unsigned int begin = command.IdxOffset;
    const unsigned int end = command.IdxOffset + command.ElemCount;
    unsigned int index = begin;
    while (index + 3 <= end) {
        unsigned int a = 0;
        if (index + kSegmentIndices > end || !isSegmentAt(list, index, a)) {
            index += 3;
            continue;
        }
        // A segment of a longer stroke shares its first triple with the segment
        // before it, or its second triple with the one after it.
        const bool joinsBefore = index >= begin + kSegmentIndices && names(list, index - kSegmentIndices, a, a + 2);
        const bool joinsAfter =
            index + 2 * kSegmentIndices <= end && names(list, index + kSegmentIndices, a + 3, a + 5);
        const unsigned int vertex = command.VtxOffset + a;
        if (joinsBefore || joinsAfter || vertex + kSegmentVertices > static_cast<unsigned int>(list.VtxBuffer.Size)) {
            index += kSegmentIndices;
            continue;
        }
        const ImDrawVert* v = list.VtxBuffer.Data + vertex;
        ImRect rect(v[0].pos, v[0].pos);
        for (unsigned int corner = 1; corner < kSegmentVertices; ++corner) {
            rect.Add(v[corner].pos);
        }
        if (isOneColour(v) && rect.GetHeight() <= kMostLineHeight && rect.GetWidth() > rect.GetHeight()) {
            lines.push_back(DrawnLine{list._OwnerName ? list._OwnerName : "", v[0].col, rect});
        }
        index += kSegmentIndices;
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
