// The order in which a save's data reaches the disk, read from the fault library's
// journal of file calls, as SQLite checks the order of its own journal's writes.
// A kill keeps what the kernel holds, so only the order of the flushes tells what a
// power cut would leave. gorvane-sandbox runs with the library preloaded, loads a
// binding file holding a line it leaves out, and saves over it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "bindings/BindingFile.h"
#include "bindings/UnreadLinesCopy.h"
#include "tests/support/ProgramLauncher.h"
#include "tests/support/TempFolder.h"

using namespace gorvane;

namespace {

namespace fs = std::filesystem;

// One line of the journal (FaultInjection.h).
struct FileCall {
    std::string call;
    long result = 0;
    int error = 0;
    fs::path path;
    fs::path to;
};

std::vector<FileCall> readJournal(const fs::path& journal) {
    std::vector<FileCall> calls;
    std::ifstream in(journal);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');) {
            fields.push_back(field);
        }
        fields.resize(5);
        calls.push_back(FileCall{fields[0], std::strtol(fields[1].c_str(), nullptr, 10),
                                 static_cast<int>(std::strtol(fields[2].c_str(), nullptr, 10)), fields[3], fields[4]});
    }
    return calls;
}

// Whether two names lead to the same place, the journal's kernel names against the
// test's own.
bool same(const fs::path& journalled, const fs::path& name) {
    return !journalled.empty() && fs::weakly_canonical(journalled) == fs::weakly_canonical(name);
}

// The first successful call from `from` on, before `end`, that `matches`; `end` if none.
std::size_t firstCall(const std::vector<FileCall>& calls, std::size_t from, std::size_t end,
                      const std::function<bool(const FileCall&)>& matches) {
    for (std::size_t at = from; at < end; ++at) {
        if (calls[at].result >= 0 && matches(calls[at])) {
            return at;
        }
    }
    return end;
}

// The journal's calls on the files of one folder, for a failure's message.
std::string callsIn(const std::vector<FileCall>& calls, const fs::path& folder) {
    std::string text;
    const fs::path canonicalFolder = fs::weakly_canonical(folder);
    for (std::size_t at = 0; at < calls.size(); ++at) {
        const FileCall& call = calls[at];
        if (fs::weakly_canonical(call.path).parent_path() == canonicalFolder || same(call.path, folder)) {
            text += "  " + std::to_string(at) + ": " + call.call + " " + std::to_string(call.result) + " " +
                    call.path.string() + (call.to.empty() ? "" : " -> " + call.to.string()) + "\n";
        }
    }
    return text;
}

// The lines a load left out are copied beside the binding file, and the copy is the
// only place that keeps them once a save writes the file over. So the copy's bytes
// are flushed, and then its folder's entry for it, before the binding file changes
// in any way (a rename over it, a write into it, a truncating open).
TEST(FileCallOrder, TheLeftOutLinesReachTheDiskBeforeTheBindingFileIsWrittenOver) {
    TempFolder folder;
    const fs::path data = folder.path() / "data";
    fs::create_directory(data);
    const fs::path file = data / kBindingFileName;
    const fs::path copy = unreadCopyPath(file, 1);
    const fs::path journal = folder.path() / "journal.txt";
    ASSERT_TRUE(writeFileBytes(file, "1 a\r\nnot a binding\r\n"));

    ProgramLaunch launch;
    launch.program = SANDBOX_PROGRAM_PATH;
    launch.arguments = {"--data", data.string(), "-c", "gv_bind 5 x"};
    launch.input = folder.path() / "stdin.txt";
    launch.output = folder.path() / "stdout.txt";
    launch.errors = folder.path() / "stderr.txt";
    const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
    // The preloaded library comes before the sanitizer runtime, which it leaves working.
    launch.set = {std::string("LD_PRELOAD=") + GORVANE_FAULT_LIBRARY, "GORVANE_FAULT_JOURNAL=" + journal.string(),
                  std::string("ASAN_OPTIONS=") + (sanitizerOptions ? sanitizerOptions : "") +
                      ":verify_asan_link_order=0"};
    ASSERT_TRUE(writeFileBytes(launch.input, ""));
    const ProgramExit exit = launchProgram(launch);
    ASSERT_TRUE(exit.started) << exit.notStarted;
    ASSERT_EQ(exit.exitCode, 0) << readFileBytes(launch.errors);
    EXPECT_EQ(readFileBytes(copy), "not a binding\r\n");
    EXPECT_EQ(readFileBytes(file), "1 a\r\n5 x\r\n");

    const std::vector<FileCall> calls = readJournal(journal);
    const std::string seen = "the journal's calls in the data folder:\n" + callsIn(calls, data);
    const std::size_t end = calls.size();
    const std::size_t changed = firstCall(calls, 0, end, [&](const FileCall& call) {
        return (call.call == "rename" && same(call.to, file)) ||
               ((call.call == "write" || call.call == "ftruncate" || call.call == "fallocate" ||
                 call.call == "open-truncate") &&
                same(call.path, file));
    });
    ASSERT_NE(changed, end) << "the binding file was never written over; " << seen;

    std::size_t lastCopyWrite = changed;
    for (std::size_t at = 0; at < changed; ++at) {
        if (calls[at].call == "write" && calls[at].result > 0 && same(calls[at].path, copy)) {
            lastCopyWrite = at;
        }
    }
    ASSERT_NE(lastCopyWrite, changed) << "the copy was not written before the binding file; " << seen;
    const std::size_t copyFlushed = firstCall(calls, lastCopyWrite + 1, changed, [&](const FileCall& call) {
        return call.call == "fsync" && same(call.path, copy);
    });
    ASSERT_NE(copyFlushed, changed) << "the copy's bytes were not flushed before the binding file changed at call "
                                    << changed << "; " << seen;
    const std::size_t folderFlushed = firstCall(calls, copyFlushed + 1, changed, [&](const FileCall& call) {
        return call.call == "fsync-folder" && same(call.path, data);
    });
    EXPECT_NE(folderFlushed, changed) << "the copy's folder was not flushed after the copy and before the binding "
                                         "file changed at call "
                                      << changed << "; " << seen;
}

} // namespace
