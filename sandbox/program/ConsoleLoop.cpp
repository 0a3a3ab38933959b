// The console loops of gorvane-sandbox.
#include "sandbox/program/ConsoleLoop.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <istream>
#include <string>

#ifdef _WIN32
#  include <windows.h>
#else
#  include <editline/readline.h>
#  include <unistd.h>
#endif

namespace sandbox {

namespace {

// Lines written on Windows end in CR LF; the console gets the line without it.
void dropCarriageReturn(std::string& line) {
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
}

bool isQuit(const std::string& line) {
    return line == "quit" || line == "exit";
}

// Echoed lines read like a console transcript: each line before what it printed.
void runLine(PluginHost& host, const std::string& line, bool echo) {
    if (echo) {
        std::cout << "> " << line << std::endl;
    }
    host.execute(line);
}

void runStream(PluginHost& host, std::istream& in, bool echo) {
    std::string line;
    while (std::getline(in, line)) {
        dropCarriageReturn(line);
        if (isQuit(line)) {
            return;
        }
        runLine(host, line, echo);
    }
}

bool runScript(PluginHost& host, const std::string& file, bool echo) {
    const std::filesystem::path path(file);
    std::error_code ignored;
    std::ifstream in(path);
    if (!in || std::filesystem::is_directory(path, ignored)) {
        return false;
    }
    runStream(host, in, echo);
    return !in.bad();
}

bool stdinIsTerminal() {
#ifdef _WIN32
    // _isatty also says yes for the NUL device; only a console has a console mode.
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
#else
    return isatty(fileno(stdin)) != 0;
#endif
}

#ifdef _WIN32
void runTerminal(PluginHost& host) {
    std::string line;
    while (std::cout << "> " << std::flush, std::getline(std::cin, line)) {
        if (isQuit(line)) {
            return;
        }
        host.execute(line);
    }
}
#else
// libedit calls back with plain functions, so completion reads the names from here.
struct Completion {
    PluginHost* host = nullptr;
    std::vector<std::string> matches;
    std::size_t next = 0;
} completion;

char* nextNameMatch(const char* text, int state) {
    if (state == 0) {
        completion.matches.clear();
        completion.next = 0;
        const std::size_t length = std::strlen(text);
        for (const std::string& name : completion.host->consoleNames()) {
            if (name.compare(0, length, text) == 0) {
                completion.matches.push_back(name);
            }
        }
    }
    if (completion.next == completion.matches.size()) {
        return nullptr;
    }
    return strdup(completion.matches[completion.next++].c_str());
}

char** completeWord(const char* text, int start, int /*end*/) {
    // Later words fall back to file names, which `plugin load` takes.
    if (start != 0) {
        return nullptr;
    }
    rl_attempted_completion_over = 1;
    return rl_completion_matches(text, nextNameMatch);
}

void runTerminal(PluginHost& host) {
    completion.host = &host;
    rl_readline_name = "gorvane-sandbox";
    rl_attempted_completion_function = completeWord;
    while (char* typed = readline("> ")) {
        const std::string line(typed);
        std::free(typed);
        if (isQuit(line)) {
            break;
        }
        if (!line.empty()) {
            add_history(line.c_str());
        }
        host.execute(line);
    }
    completion.host = nullptr;
}
#endif

} // namespace

int runScriptedActions(PluginHost& host, const std::vector<ScriptedAction>& actions, bool echo) {
    for (const ScriptedAction& action : actions) {
        if (action.kind == ScriptedAction::ConsoleLine) {
            runLine(host, action.text, echo);
        } else if (!runScript(host, action.text, echo)) {
            std::cerr << "Cannot read script " << action.text << std::endl;
            return 1;
        }
    }
    return 0;
}

void runConsole(PluginHost& host) {
    if (!stdinIsTerminal()) {
        runStream(host, std::cin, false);
        return;
    }
    std::cout << "Gorvane sandbox: type help for the commands, quit or end of input to leave." << std::endl;
    runTerminal(host);
}

} // namespace sandbox
