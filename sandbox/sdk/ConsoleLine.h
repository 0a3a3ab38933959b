// How the console cuts a typed line: statements at ';' outside double quotes,
// words at blanks, double quotes grouping words and removed.
#pragma once

#include <string>
#include <vector>

namespace sandbox {

struct Statement {
    std::string text;                // the statement without its leading blanks
    std::vector<std::string> words;  // the first word names a command or a variable
    std::string rest;                // everything after the first word and its blanks, untouched
};

// Raw statements of a line, empty ones included. A line end inside a line also
// ends a statement: a console line never holds one, so it would be a second line.
std::vector<std::string> splitStatements(const std::string& line);

Statement parseStatement(const std::string& rawStatement);

} // namespace sandbox
