// How the console cuts a typed line: statements at ';' outside double quotes,
// words at blanks, double quotes grouping words and removed.
#pragma once

#include <string>
#include <vector>

namespace sandbox {

struct Statement {
    std::string text;               // the statement without its leading blanks
    std::vector<std::string> words; // the first word names a command or a variable
    std::string rest;               // everything after the first word and its blanks, untouched
};

// Raw statements of a line, empty ones included. A line end outside quotes also
// ends a statement, as the start of a second line would; inside quotes it is part
// of the word, as a line handed to executeCommand can carry one.
std::vector<std::string> splitStatements(const std::string& line);

Statement parseStatement(const std::string& rawStatement);

} // namespace sandbox
