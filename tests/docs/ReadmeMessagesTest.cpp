// Every text a player reads in double quotes is one the product prints or draws: a
// message, a label, a header. The player reads the README's player part, the
// players' page (docs/players.md) and the release's README. A quote is read as the product
// builds its texts, from pieces: string literals of plugin/, bindings/ and ui/,
// joined end to end (as "Binding not stored: " + "it contains ';'" is), a literal
// cut at a printf conversion, with a number in the conversion's place ("Preset 4"
// for "Preset %" PRId64). "..." in a quote stands for any text. The few quotes that
// are the loader's own words, not Gorvane's, are listed below.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Texts of BakkesMod's own window that the players' texts quote.
const std::set<std::string> kLoaderTexts = {"Plugins"};

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The pieces a C++ source can build a text from: its string literals, unescaped,
// each cut at its printf conversions. Include lines name files, not texts.
std::vector<std::string> literalPieces(const std::string& source) {
    std::vector<std::string> pieces;
    std::istringstream lines(source);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find("#include") != std::string::npos) {
            continue;
        }
        std::string current;
        bool inside = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (!inside) {
                // A character literal's quote ('"') opens no string.
                if (c == '"' && !(i > 0 && line[i - 1] == '\'')) {
                    inside = true;
                    current.clear();
                }
                continue;
            }
            if (c == '\\' && i + 1 < line.size()) {
                const char next = line[++i];
                current += next == 'n' ? ' ' : next;
            } else if (c == '"') {
                inside = false;
                pieces.push_back(current);
            } else if (c == '%' && i + 1 < line.size() && line[i + 1] != '%') {
                pieces.push_back(current);
                current.clear();
                while (i + 1 < line.size() && std::string("-0123456789.lz").find(line[i + 1]) != std::string::npos) {
                    ++i;
                }
                if (i + 1 < line.size() && line[i + 1] != '"') {
                    ++i; // the conversion's letter
                }
            } else {
                current += c;
            }
        }
    }
    return pieces;
}

std::vector<std::string> productPieces() {
    std::vector<std::string> pieces;
    for (const char* folder : {"plugin", "bindings", "ui"}) {
        for (const auto& entry : fs::directory_iterator(fs::path(GORVANE_SOURCE_ROOT) / folder)) {
            const std::string extension = entry.path().extension().string();
            if (extension == ".cpp" || extension == ".h") {
                const std::vector<std::string> found = literalPieces(fileText(entry.path()));
                pieces.insert(pieces.end(), found.begin(), found.end());
            }
        }
    }
    return pieces;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Whether `text` is built of pieces joined end to end: the first may be any tail
// of a piece, the last any head, those between whole pieces, and a run of digits
// may stand between two of them (a number printed in a conversion's place).
bool builtOfPieces(const std::string& text, const std::vector<std::string>& pieces) {
    if (text.empty()) {
        return true;
    }
    for (const std::string& piece : pieces) {
        if (!piece.empty() && piece.find(text) != std::string::npos) {
            return true;
        }
    }
    // reachable[i]: text[0, i) is built, ending at the end of a piece (or is the
    // number a text may start with).
    std::vector<bool> reachable(text.size() + 1, false);
    std::size_t leadingDigits = 0;
    while (leadingDigits < text.size() && std::isdigit(static_cast<unsigned char>(text[leadingDigits])) != 0) {
        ++leadingDigits;
    }
    reachable[leadingDigits] = leadingDigits != 0;
    for (const std::string& piece : pieces) {
        for (std::size_t length = 1; length <= piece.size() && length <= text.size(); ++length) {
            if (endsWith(piece, text.substr(0, length))) {
                reachable[length] = true;
            }
        }
    }
    for (std::size_t at = 1; at < text.size(); ++at) {
        if (!reachable[at]) {
            continue;
        }
        std::size_t digitsEnd = at;
        while (digitsEnd < text.size() && std::isdigit(static_cast<unsigned char>(text[digitsEnd])) != 0) {
            ++digitsEnd;
        }
        if (digitsEnd == text.size()) {
            return true;
        }
        for (const std::size_t from : {at, digitsEnd}) {
            const std::string rest = text.substr(from);
            for (const std::string& piece : pieces) {
                if (piece.empty()) {
                    continue;
                }
                if (rest.compare(0, piece.size(), piece) == 0) {
                    reachable[from + piece.size()] = true;
                } else if (piece.compare(0, rest.size(), rest) == 0) {
                    return true; // the last part: a head of a piece
                }
            }
        }
    }
    return reachable[text.size()];
}

// A quote matches when each part between its "..." is built of pieces.
bool productSays(const std::string& quote, const std::vector<std::string>& pieces) {
    std::string rest = quote;
    for (const char* ellipsis : {"\xE2\x80\xA6", "..."}) {
        for (std::size_t at; (at = rest.find(ellipsis)) != std::string::npos;) {
            rest.replace(at, std::string(ellipsis).size(), "\n");
        }
    }
    std::istringstream parts(rest);
    for (std::string text; std::getline(parts, text);) {
        while (!text.empty() && text.back() == ' ') {
            text.pop_back();
        }
        while (!text.empty() && text.front() == ' ') {
            text.erase(0, 1);
        }
        if (!builtOfPieces(text, pieces)) {
            return false;
        }
    }
    return true;
}

// A text the player reads: a whole file, or the part of it from the line `from` up
// to the line `to`.
struct PlayersText {
    const char* path; // from the source tree's top
    const char* from; // null: the whole file
    const char* to;
};

const PlayersText kPlayersTexts[] = {
    {"README.md", "## For players", "## For developers"},
    {"docs/players.md", nullptr, nullptr},
    {"scripts/release/README.txt", nullptr, nullptr},
};

// The part the player reads; empty when its first heading is gone.
std::string playersPart(const PlayersText& text, const std::string& file) {
    if (text.from == nullptr) {
        return file;
    }
    const std::size_t start = file.find(text.from);
    if (start == std::string::npos) {
        return {};
    }
    return file.substr(start, file.find(text.to, start) - start);
}

// The part's double-quoted texts, its lines joined as a reader reads them; code
// spans are commands and file contents, not texts shown.
std::vector<std::string> quotesOf(const std::string& source) {
    // One line, each line break with the blanks around it read as one space, and
    // no code spans.
    std::string part;
    bool inCode = false;
    for (const char c : source) {
        if (c == '`') {
            inCode = !inCode;
        } else if (!inCode) {
            const bool blank = c == ' ' || c == '\n' || c == '\r';
            if (!(blank && (part.empty() || part.back() == ' '))) {
                part += blank ? ' ' : c;
            }
        }
    }
    std::vector<std::string> quotes;
    for (std::size_t open = part.find('"'); open != std::string::npos;) {
        const std::size_t close = part.find('"', open + 1);
        if (close == std::string::npos) {
            break;
        }
        if (close > open + 1) {
            quotes.push_back(part.substr(open + 1, close - open - 1));
        }
        open = part.find('"', close + 1);
    }
    return quotes;
}

TEST(ReadmeMessages, MatcherReadsTextsAsTheProductBuildsThem) {
    const std::vector<std::string> pieces = literalPieces("log(std::string(\"Binding not stored: \") + reason);\n"
                                                          "return \"it contains ';'\";\n"
                                                          "ImGui::Text(\"Currently equipped: Preset %\" PRId64, n);\n"
                                                          "ImGui::Text(\"Total bindings: %d\", size);\n"
                                                          "return std::to_string(count) + \" lines were kept\";\n");
    struct Case {
        std::string quote;
        bool said;
    };
    const Case cases[] = {
        {"Binding not stored: it contains ';'", true},
        {"Binding not stored: ...", true},
        {"Currently equipped: Preset 4", true},
        {"Total bindings: 12", true},
        {"3 lines were kept", true},
        {"three lines were kept", false},
        {"contains ';'", true},
        {"Binding stored: it contains ';'", false},
        {"Binding not stored: it contains a tab", false},
        {"Currently equipped: Preset four", false},
        {"Bindings not loaded", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(productSays(c.quote, pieces), c.said) << c.quote;
    }
}

TEST(ReadmeMessages, PlayersTextsQuoteOnlyWhatTheProductSays) {
    const std::vector<std::string> pieces = productPieces();
    for (const PlayersText& text : kPlayersTexts) {
        SCOPED_TRACE(text.path);
        const std::string file = fileText(fs::path(GORVANE_SOURCE_ROOT) / text.path);
        const std::vector<std::string> quotes = quotesOf(playersPart(text, file));
        EXPECT_FALSE(quotes.empty()) << text.path << " quotes nothing: is it there, and still headed as above?";
        for (const std::string& quote : quotes) {
            if (kLoaderTexts.count(quote) == 0) {
                EXPECT_TRUE(productSays(quote, pieces))
                    << text.path << " quotes \"" << quote << "\", which Gorvane never says";
            }
        }
    }
}

// The quotes of a text are read as a player reads them: across line ends, whatever
// the file's line ends, and outside code spans and fenced blocks only.
TEST(ReadmeMessages, QuotesAreReadAcrossLinesAndOutsideCode) {
    const std::string text = "Press \"Add\r\n   Binding\" or type `gv_bind 3 \"a b\"`.\n"
                             "```\nBound \"x y\"\n```\n"
                             "Then \"Undo\".\n";
    EXPECT_EQ(quotesOf(text), (std::vector<std::string>{"Add Binding", "Undo"}));
}

} // namespace
