// The std::filesystem calls the plug-in makes, through the __std_fs_* layer of
// the static runtime, on the real file system: joining paths, status, creating,
// renaming, sizing, listing and removing, and the error reports of a failed call
// (the system's message, through __std_system_error_allocate_message). Also the
// other compiled parts of the library the runtime carries: std::shared_mutex and
// sleeping (_Thrd_sleep_for).
#include "msvc-runtime/tests/Check.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <shared_mutex>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

int main() {
    const fs::path data = fs::path("bakkesmod") / "data";
    CHECK_EQ(data.string(), "bakkesmod\\data");
    CHECK_EQ((data / "preset_bindings.cfg").filename().string(), "preset_bindings.cfg");
    CHECK_EQ((data / "preset_bindings.cfg").parent_path(), data);

    const fs::path root = fs::temp_directory_path() / ("msvcabi-fs-" + std::to_string(GetCurrentProcessId()));
    fs::remove_all(root);
    const fs::path folder = root / data;
    CHECK(fs::create_directories(folder));
    CHECK(fs::is_directory(folder));
    CHECK_EQ(static_cast<int>(fs::status(folder).type()), static_cast<int>(fs::file_type::directory));

    const fs::path file = folder / "preset_bindings.cfg";
    CHECK(!fs::exists(file));
    CHECK_EQ(static_cast<int>(fs::status(file).type()), static_cast<int>(fs::file_type::not_found));
    {
        std::ofstream out(file, std::ios::binary);
        out << "0 code\n";
    }
    CHECK(fs::is_regular_file(file));
    CHECK_EQ(fs::file_size(file), 7u);

    const fs::path moved = folder / "preset_bindings.cfg.tmp";
    fs::rename(file, moved);
    CHECK(!fs::exists(file));
    CHECK(fs::exists(moved));

    int entries = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        CHECK_EQ(entry.path().filename().string(), "preset_bindings.cfg.tmp");
        ++entries;
    }
    CHECK_EQ(entries, 1);

    CHECK(fs::remove(moved));
    CHECK(!fs::remove(moved)); // already gone: no error

    std::error_code error;
    CHECK_EQ(fs::file_size(file, error), static_cast<std::uintmax_t>(-1));
    CHECK(error == std::errc::no_such_file_or_directory);
    CHECK(!error.message().empty());

    bool threw = false;
    try {
        (void)fs::file_size(file);
    } catch (const fs::filesystem_error& failure) {
        threw = true;
        CHECK(failure.code() == std::errc::no_such_file_or_directory);
        CHECK(std::string(failure.what()).find("preset_bindings.cfg") != std::string::npos);
    }
    CHECK(threw);

    CHECK(std::system_category().message(ERROR_ACCESS_DENIED).find("ccess") != std::string::npos);

    CHECK(fs::remove_all(root) >= 3u);
    CHECK(!fs::exists(root));

    std::shared_mutex mutex;
    {
        std::shared_lock<std::shared_mutex> reader(mutex);
        CHECK(!mutex.try_lock());
    }
    {
        std::unique_lock<std::shared_mutex> writer(mutex);
        CHECK(!mutex.try_lock_shared());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(0));

    return msvcabi::finish();
}
