// Cutting console lines into statements and words.
#include "sandbox/pluginsdk/ConsoleLine.h"

namespace sandbox {

namespace {

// Cuts a console line in two passes. splitStatements breaks it at separators outside double quotes
// but leaves the quotes in, because parseStatement needs them again to group words before it drops
// them.
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}

std::size_t skipBlanks(const std::string& text, std::size_t at) {
    while (at < text.size() && isBlank(text[at])) {
        ++at;
    }
    return at;
}

} // namespace

std::vector<std::string> splitStatements(const std::string& line) {
    // Starts with one empty statement, so an empty line gives one entry and "a;" gives two. A
    // quote left open carries later separators into the same statement.
    std::vector<std::string> statements(1);
    bool quoted = false;
    for (char c : line) {
        if ((c == ';' || isLineEnd(c)) && !quoted) {
            statements.emplace_back();
        } else {
            if (c == '"') {
                quoted = !quoted;
            }
            statements.back() += c;
        }
    }
    return statements;
}

Statement parseStatement(const std::string& rawStatement) {
    Statement statement;
    statement.text = rawStatement.substr(skipBlanks(rawStatement, 0));

    const std::string& text = statement.text;
    std::size_t at = 0;
    while (at < text.size()) {
        // A word runs to the next blank outside quotes; "" alone still makes an (empty) word.
        std::string word;
        bool quoted = false;
        for (; at < text.size() && (quoted || !isBlank(text[at])); ++at) {
            if (text[at] == '"') {
                quoted = !quoted;
            } else {
                word += text[at];
            }
        }
        statement.words.push_back(word);
        at = skipBlanks(text, at);
        if (statement.words.size() == 1) {
            // Cut from the text rather than rejoined from words, so quotes and inner blanks
            // survive: say "a b" c gives the words say, a b and c, but the rest "a b" c.
            statement.rest = text.substr(at);
        }
    }
    return statement;
}

} // namespace sandbox
