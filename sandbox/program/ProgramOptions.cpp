// Parsing the command line, and where the data folder and plug-in are by default.
#include "sandbox/program/ProgramOptions.h"

#include <cstdlib>

#ifdef _WIN32
#  include <windows.h>
#else
#  include <unistd.h>
#endif

namespace sandbox {

// Turns the argument list into a ProgramOptions in one pass from left to right, then checks the
// combinations and fills in the default paths. Options that take a value consume the next
// argument, and repeatable ones append to lists that keep the order given. The first problem ends
// the parse with a message in `error`, and `options` may by then be partly filled. The defaults
// depend on the platform's environment variables and on where the running program lies.
const char* const kProgramUsage =
    "Usage: gorvane-sandbox [--data DIR] [--plugin PATH] [--script FILE] [-c LINE]... [--echo]\n"
    "                       [--saved NAME=VALUE]... [--window | --screenshot FILE [--ui-step STEP]...]\n"
    "  --data DIR         the host's data folder (created if missing)\n"
    "  --plugin PATH      the plug-in library to load (default: Gorvane beside this program)\n"
    "  --saved NAME=VALUE a saved setting: console variable NAME starts at VALUE when it is\n"
    "                     registered, with no change notification, as the game restores\n"
    "                     its saved settings (repeatable)\n"
    "  --script FILE      run the file's lines as console lines, then exit\n"
    "  -c LINE            run one console line, then exit (repeatable, in order with --script)\n"
    "  --echo             print each -c and script line after \"> \" before it runs\n"
    "  --window           open the window (settings, console, garage) after any lines above;\n"
    "                     without a display, the terminal console instead\n"
    "  --screenshot FILE  write a PNG of the window after any lines above, then exit;\n"
    "                     without a display it is drawn on a private Xvfb\n"
    "  --ui-step STEP     before the screenshot, after the lines above, act on the settings\n"
    "                     page as drawn (repeatable, in order). STEP is \"open TEXT\" or\n"
    "                     \"press TEXT\": click the header or button that shows TEXT;\n"
    "                     \"hover TEXT\": rest the pointer on TEXT (a code shows its tooltip).\n"
    "                     TEXT is the whole text as drawn, e.g. \"open Preset 3\", \"press Edit\",\n"
    "                     \"open Help\"; the topmost one counts. A step that finds no TEXT on\n"
    "                     the page fails the screenshot\n"
    "Without --script or -c the console reads lines from the terminal or from standard input.";

namespace {

constexpr const char* kDataFolderName = "gorvane-sandbox";

// A variable that is set but empty counts as unset and the next choice is tried. With no
// XDG_DATA_HOME and HOME=/home/me, the result is /home/me/.local/share/gorvane-sandbox.
std::filesystem::path defaultDataFolder() {
#ifdef _WIN32
    if (const wchar_t* appData = _wgetenv(L"APPDATA"); appData && *appData) {
        return std::filesystem::path(appData) / kDataFolderName;
    }
#else
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome) {
        return std::filesystem::path(dataHome) / kDataFolderName;
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / kDataFolderName;
    }
#endif
    // With no usable variable the bare name is a relative path, so the folder lies in the current
    // directory.
    return kDataFolderName;
}

// "VERB TEXT": the verb, one blank, then the text as drawn (blanks kept).
bool parseUiStep(const std::string& given, UiStep& step) {
    const std::size_t blank = given.find(' ');
    // Refuses a verb alone, as in "open", and a verb with nothing after its blank, as in "open ".
    if (blank == std::string::npos || blank + 1 == given.size()) {
        return false;
    }
    const std::string verb = given.substr(0, blank);
    // Headers and buttons are both clicked, so the two verbs share one action; `given` keeps the
    // word that was typed.
    if (verb == "open" || verb == "press") {
        step.action = UiStep::Press;
    } else if (verb == "hover") {
        step.action = UiStep::Hover;
    } else {
        return false;
    }
    // Only the first blank separates: "press Preset 3" gives the text "Preset 3", and a second
    // blank after the verb would become part of the text.
    step.text = given.substr(blank + 1);
    step.given = given;
    return true;
}

std::filesystem::path programFolder() {
#ifdef _WIN32
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = 0;
    // A result equal to the buffer size means the path was cut off, so the buffer doubles, from
    // 260 to 520 and so on, until the path fits.
    while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) == path.size()) {
        path.resize(path.size() * 2);
    }
    // Cuts off the unused null characters, which would otherwise become part of the path.
    path.resize(length);
    return std::filesystem::path(path).parent_path();
#else
    std::error_code error;
    // On Linux this link names the running executable, so the plug-in beside it is found whatever
    // the current directory is. If it cannot be read, the current directory stands in.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : self.parent_path();
#endif
}

} // namespace

bool parseProgramOptions(const std::vector<std::string>& arguments, ProgramOptions& options, std::string& error) {
    // Flags rather than tests for an empty path, so an explicitly given empty value is not
    // replaced by the default.
    bool dataGiven = false;
    bool pluginGiven = false;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string& option = arguments[at];
        if (option == "-h" || option == "--help") {
            // Parsing goes on after a help option, so a later mistake still makes the whole parse
            // fail.
            options.showUsage = true;
            continue;
        }
        if (option == "--echo") {
            options.echo = true;
            continue;
        }
        if (option == "--window") {
            options.window = true;
            continue;
        }
        // Comes before the check for a missing value, so an unknown option at the end is reported
        // as unknown.
        if (option != "--data" && option != "--plugin" && option != "--script" && option != "-c" &&
            option != "--screenshot" && option != "--saved" && option != "--ui-step") {
            error = "Unknown option: " + option;
            return false;
        }
        if (at + 1 == arguments.size()) {
            error = "Missing argument after " + option;
            return false;
        }
        // The next argument is taken whatever it looks like: `-c --echo` runs the console line
        // "--echo" and does not turn echo on.
        const std::string& value = arguments[++at];
        if (option == "--data") {
            options.dataFolder = std::filesystem::path(value);
            dataGiven = true;
        } else if (option == "--plugin") {
            options.plugin = std::filesystem::path(value);
            pluginGiven = true;
        } else if (option == "--screenshot") {
            options.screenshot = std::filesystem::path(value);
        } else if (option == "--ui-step") {
            UiStep step{};
            if (!parseUiStep(value, step)) {
                error = "--ui-step needs \"open TEXT\", \"press TEXT\" or \"hover TEXT\", not: " + value;
                return false;
            }
            options.uiSteps.push_back(step);
        } else if (option == "--saved") {
            // The name ends at the first '='; the value may be empty or hold '='.
            const std::size_t equals = value.find('=');
            // "a=b=c" gives name "a" and value "b=c", and "a=" gives an empty value, but "=5" is
            // refused because it has no name.
            if (equals == std::string::npos || equals == 0) {
                error = "--saved needs NAME=VALUE, not: " + value;
                return false;
            }
            options.saved.push_back(SavedSetting{value.substr(0, equals), value.substr(equals + 1)});
        } else {
            // Both kinds share one list, which is what keeps -c lines and scripts in the order
            // they were mixed.
            options.actions.push_back(
                ScriptedAction{option == "-c" ? ScriptedAction::ConsoleLine : ScriptedAction::ScriptFile, value});
        }
    }
    // Checked after the loop, so the order of the two options does not matter.
    if (options.window && !options.screenshot.empty()) {
        error = "--window and --screenshot cannot be used together";
        return false;
    }
    if (!options.uiSteps.empty() && options.screenshot.empty()) {
        error = "--ui-step needs --screenshot";
        return false;
    }
    if (!dataGiven) {
        options.dataFolder = defaultDataFolder();
    }
    if (!pluginGiven) {
        options.plugin = programFolder() / GORVANE_PLUGIN_FILE_NAME;
    }
    return true;
}

} // namespace sandbox
