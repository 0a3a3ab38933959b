// Glyph quads back to text. ImFont::RenderText writes each visible glyph as four
// vertices (corners U0V0, U1V0, U1V1, U0V1 of the glyph's atlas rectangle) and six
// indices (0 1 2 0 2 3); every other primitive uses other texture coordinates.
#include "sandbox/drawntext/DrawnText.h"

#include <cmath>
#include <map>
#include <utility>

namespace {

using AtlasCorner = std::pair<float, float>;

// The line of text being collected. penY and nextPenX are what the next glyph is measured against
// to decide whether it belongs to the same line; they mean nothing while open is false.
struct Run {
    DrawnText drawn;
    float penY = 0.0f;
    float nextPenX = 0.0f; // where the pen stood after the last glyph
    bool open = false;
};

// Walks the draw lists, their commands and each command's indices, and feeds the glyphs it
// recognises into one open run, which endRun moves into texts. The glyph map points into
// font.Glyphs, so the font must stay unchanged while the reader is in use.
class TextReader {
public:
    // The font must contain a space glyph: the lookup without fallback gives null for a missing
    // one, and its advance is later the divisor that turns gaps into blanks.
    explicit TextReader(const ImFont& font) : spaceAdvance(font.FindGlyphNoFallback(' ')->AdvanceX) {
        for (const ImFontGlyph& glyph : font.Glyphs) {
            // Blanks have no pixels, and no place of their own in the atlas.
            if (glyph.X0 != glyph.X1 && glyph.Y0 != glyph.Y1) {
                // Float keys can be compared exactly here because the vertices carry the same U0
                // and V0 values unchanged. If two glyphs share a corner, the later one replaces
                // the earlier.
                glyphsByCorner[{glyph.U0, glyph.V0}] = &glyph;
            }
        }
    }

    std::vector<DrawnText> read(const ImDrawData& drawData) {
        for (int list = 0; list < drawData.CmdListsCount; ++list) {
            readList(*drawData.CmdLists[list]);
        }
        // texts is a member, so without the move the return would copy it. The reader is left
        // without its results and serves for one read.
        return std::move(texts);
    }

private:
    void readList(const ImDrawList& list) {
        window = list._OwnerName ? list._OwnerName : "";
        for (const ImDrawCmd& command : list.CmdBuffer) {
            endRun();
            if (command.UserCallback == nullptr) {
                readCommand(list, command);
            }
        }
        endRun();
    }

    void readCommand(const ImDrawList& list, const ImDrawCmd& command) {
        const unsigned int end = command.IdxOffset + command.ElemCount;
        unsigned int index = command.IdxOffset;
        // A glyph takes six indices, anything else is skipped one triangle at a time. With nine
        // indices, a triangle and then a glyph, index goes 0, 3, 9 and the glyph is still found.
        while (index + 3 <= end) {
            const ImFontGlyph* glyph = nullptr;
            const ImDrawVert* corners = nullptr;
            if (index + 6 <= end && glyphQuadAt(list, command, index, glyph, corners)) {
                addGlyph(*glyph, corners, command.ClipRect);
                index += 6;
            } else {
                endRun();
                index += 3;
            }
        }
    }

    bool glyphQuadAt(const ImDrawList& list, const ImDrawCmd& command, unsigned int index, const ImFontGlyph*& glyph,
                     const ImDrawVert*& corners) const {
        unsigned int indices[6];
        for (unsigned int corner = 0; corner < 6; ++corner) {
            indices[corner] = list.IdxBuffer.Data[index + corner];
        }
        const unsigned int first = indices[0];
        // For first = 8 the indices must be 8 9 10 8 10 11.
        if (indices[1] != first + 1 || indices[2] != first + 2 || indices[3] != first || indices[4] != first + 2 ||
            indices[5] != first + 3) {
            return false;
        }
        // Indices count from the command's VtxOffset, not from the start of the list's vertex
        // buffer.
        const unsigned int vertex = command.VtxOffset + first;
        if (vertex + 4 > static_cast<unsigned int>(list.VtxBuffer.Size)) {
            return false;
        }
        const ImDrawVert* v = list.VtxBuffer.Data + vertex;
        const auto found = glyphsByCorner.find({v[0].uv.x, v[0].uv.y});
        if (found == glyphsByCorner.end()) {
            return false;
        }
        const ImFontGlyph& g = *found->second;
        const bool isQuadOfGlyph = v[1].uv.x == g.U1 && v[1].uv.y == g.V0 && v[2].uv.x == g.U1 && v[2].uv.y == g.V1 &&
                                   v[3].uv.x == g.U0 && v[3].uv.y == g.V1;
        const bool oneColour = v[1].col == v[0].col && v[2].col == v[0].col && v[3].col == v[0].col;
        if (!isQuadOfGlyph || !oneColour) {
            return false;
        }
        glyph = &g;
        corners = v;
        return true;
    }

    void addGlyph(const ImFontGlyph& glyph, const ImDrawVert* corners, const ImVec4& clip) {
        const ImRect rect(corners[0].pos, corners[2].pos);
        const ImVec2 centre = rect.GetCenter();
        // Outside the scissor rectangle the glyph never reaches the screen.
        if (centre.x < clip.x || centre.x >= clip.z || centre.y < clip.y || centre.y >= clip.w) {
            // Ending the run here keeps the visible text on either side of a clipped glyph from
            // being joined as if nothing lay between.
            endRun();
            return;
        }
        // Taking the glyph's own offset off its corner gives back the pen. X0 and Y0 are unscaled,
        // so this holds for text drawn at the font's own size.
        const float penX = rect.Min.x - glyph.X0;
        const float penY = rect.Min.y - glyph.Y0;
        const ImU32 colour = corners[0].col;
        // A pen that moved left of the expected place starts a new run, so the blank count below
        // cannot be negative.
        const bool continues = run.open && colour == run.drawn.colour && penY == run.penY && penX >= run.nextPenX;
        if (continues) {
            // With a space advance of 7, a pen expected at 40 and found at 54 gives two blanks;
            // found at 43 it gives none, since the gap rounds to zero.
            const long blanks = std::lround((penX - run.nextPenX) / spaceAdvance);
            run.drawn.text.append(static_cast<std::size_t>(blanks), ' ');
            run.drawn.rect.Add(rect);
        } else {
            endRun();
            run.open = true;
            run.drawn = DrawnText{window, "", colour, rect, ImVec2(penX, penY)};
            run.penY = penY;
        }
        const ImWchar character[] = {glyph.Codepoint, 0};
        // Four bytes for the longest UTF-8 character and one for the terminator.
        char utf8[5];
        ImTextStrToUtf8(utf8, sizeof utf8, character, character + 1);
        run.drawn.text += utf8;
        run.nextPenX = penX + glyph.AdvanceX;
    }

    void endRun() {
        if (run.open) {
            texts.push_back(std::move(run.drawn));
            // The moved-from run is reset as a whole, so a second call in a row adds nothing.
            run = Run{};
        }
    }

    std::map<AtlasCorner, const ImFontGlyph*> glyphsByCorner;
    float spaceAdvance;
    std::string window;
    Run run;
    std::vector<DrawnText> texts;
};

} // namespace

std::vector<DrawnText> readDrawnText(const ImDrawData& drawData, const ImFont& font) {
    return TextReader(font).read(drawData);
}
