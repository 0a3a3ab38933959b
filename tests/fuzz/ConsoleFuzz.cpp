// Fuzz target: console lines typed at the sandbox console with the Gorvane library
// loaded. Each input is one fresh session: a seeded binding file, the plug-in
// loaded, the input's LF-separated lines typed, the plug-in unloaded. A line that
// would itself run an item-mod command or the host's `plugin` command is skipped, so
// that whatever reaches the game came from the plug-in. Checked as it happens:
// - the game receives only item-mod pairs: "cl_itemmod_code " and a code bound in
//   the table at that moment made only of bytes the console passes whole (printable
//   ASCII but ';' and '"', and bytes from 0x80 up), then "cl_itemmod_enabled 1";
// - after every line and after the unload, the binding file loads to the table in
//   memory as far as the file can hold it (a code's leading blanks are lost, an
//   empty code is dropped), and the data folder holds nothing else.
// Both oracles are written from the rules in forms of their own and call no rule of
// the product: which codes may be sent as the set of bytes the console passes whole
// (the product names the bytes it holds back), what the file keeps in StoredTable.h.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#ifndef _WIN32
#  include <dlfcn.h>
#endif

#include "bindings/BindingFile.h"
#include "bindings/BindingFileIO.h"
#include "sandbox/pluginsdk/ConsoleLine.h"
#include "tests/fuzz/FuzzCheck.h"
#include "plugin/Gorvane.h"
#include "tests/support/SandboxSession.h"
#include "tests/fuzz/StoredTable.h"

using namespace gorvane;

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kCodeCommand = "cl_itemmod_code ";
constexpr std::string_view kEnableCommand = "cl_itemmod_enabled 1";
// Bindings to apply from the start; slots 4, 5 and 10 hold codes that must never be sent.
constexpr std::string_view kSeedFile = "1 abc\r\n3 x y\r\n-1 q\r\n4 tab\there\r\n5 del\x7f\r\n10 b;c\r\n";
constexpr std::size_t kMaxLines = 64;

// The rule from the console's side, written as the bytes it lets through: printable
// ASCII but for ';' (which ends a statement) and '"' (which groups words), and every
// byte from 0x80 up. A code may be sent only if all its bytes are among them.
bool passesTheConsoleWhole(unsigned char byte) {
    const bool printableAscii = byte >= ' ' && byte <= '~';
    return byte >= 0x80 || (printableAscii && byte != ';' && byte != '"');
}

bool isSendable(std::string_view code) {
    return std::all_of(code.begin(), code.end(),
                       [](char c) { return passesTheConsoleWhole(static_cast<unsigned char>(c)); });
}

bool isBoundCode(const BindingTable& table, std::string_view code) {
    for (const auto& binding : table) {
        if (binding.second == code) {
            return true;
        }
    }
    return false;
}

// Parsed the console's own way, so quotes cannot hide a command name.
bool runsItemModOrHostCommand(const std::string& line) {
    for (const std::string& rawStatement : sandbox::splitStatements(line)) {
        const sandbox::Statement statement = sandbox::parseStatement(rawStatement);
        if (!statement.words.empty() &&
            (statement.words[0].compare(0, 3, "cl_") == 0 || statement.words[0] == "plugin")) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> linesOf(std::string_view input) {
    std::vector<std::string> lines;
    for (;;) {
        const std::size_t end = input.find('\n');
        lines.emplace_back(input.substr(0, end));
        if (end == std::string_view::npos || lines.size() == kMaxLines) {
            return lines;
        }
        input.remove_prefix(end + 1);
    }
}

// A session whose folder is in memory where it can be: every save flushes to disk.
class Session : SandboxSession {
public:
    Session() : SandboxSession(GORVANE_PLUGIN_PATH, inMemoryTempRoot()) {
#ifndef _WIN32
        // libFuzzer reads the library's coverage counters after each input, so the
        // library stays mapped while the host unloads and reloads it.
        fuzzCheck(dlopen(GORVANE_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL) != nullptr, "the plug-in library opens");
#endif
        host.setOutputListener([this](const std::string&) { checkNewGameCommands(); });
    }

    void run(std::string_view input) {
        startFresh();
        fuzzCheck(host.loadPlugin(GORVANE_PLUGIN_PATH), "the plug-in loads");
        checkFileFollows(plugin().bindings);
        for (const std::string& line : linesOf(input)) {
            if (runsItemModOrHostCommand(line)) {
                continue;
            }
            host.execute(line);
            host.clearConsoleOutput();
            checkNewGameCommands();
            fuzzCheck(host.gameCommands().size() % 2 == 0, "every item-mod code is followed by the enable command");
            checkFileFollows(plugin().bindings);
        }
        const BindingTable lastTable = plugin().bindings;
        host.unloadPlugin();
        checkFileFollows(lastTable);
    }

private:
    void startFresh() {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.path())) {
            fs::remove_all(entry.path());
        }
        fuzzCheck(writeFileBytes(bindingFile(), std::string(kSeedFile)), "the seed binding file is written");
        host.clearConsoleOutput();
        host.clearGameCommands();
        gameCommandsChecked = 0;
    }

    // Runs on every console line printed, so each game command is checked right
    // after the game took it, against the table as it is at that moment.
    void checkNewGameCommands() {
        const std::vector<std::string>& received = host.gameCommands();
        for (; gameCommandsChecked < received.size(); ++gameCommandsChecked) {
            const std::string_view command = received[gameCommandsChecked];
            if (gameCommandsChecked % 2 == 1) {
                fuzzCheck(command == kEnableCommand, "the second command of a pair is cl_itemmod_enabled 1");
                continue;
            }
            fuzzCheck(host.pluginLoaded(), "game commands come only from the loaded plug-in");
            fuzzCheck(command.substr(0, kCodeCommand.size()) == kCodeCommand,
                      "the first command of a pair is cl_itemmod_code");
            const std::string_view code = command.substr(kCodeCommand.size());
            fuzzCheck(isSendable(code), "a code sent holds no ';', '\"' or control byte");
            fuzzCheck(isBoundCode(plugin().bindings, code), "a code sent is bound in the table");
        }
    }

    void checkFileFollows(const BindingTable& table) {
        BindingTable loaded;
        fuzzCheck(loadBindingFile(bindingFile(), loaded) == LoadResult::Loaded, "the binding file reads");
        fuzzCheck(loaded == asStored(table), "the binding file loads to the table in memory");
        std::size_t entries = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.path())) {
            fuzzCheck(entry.path().filename() == kBindingFileName, "the data folder holds only the binding file");
            ++entries;
        }
        fuzzCheck(entries == 1, "the binding file is there");
    }

    std::size_t gameCommandsChecked = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Session session;
    session.run(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
