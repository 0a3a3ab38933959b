/*
 * Makes a folder under a name of its own and removes it with its contents on destruction, and
 * reads and writes whole files as raw bytes.
 */
#include "tests/support/TempFolder.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

TempFolder::TempFolder() : TempFolder(std::filesystem::temp_directory_path()) {}

TempFolder::TempFolder(const std::filesystem::path& parent) {
    static std::atomic<unsigned> counter{0};
    std::random_device seed;
    // A name already taken (by another process's folder) is never shared: try again.
    do {
        // create_directory returns false only for a folder that already exists; other failures,
        // such as a missing parent, throw and so end the loop.
        root = parent / ("gorvane-" + std::to_string(seed()) + "-" + std::to_string(counter++));
    } while (!std::filesystem::create_directory(root));
}

TempFolder::~TempFolder() {
    // The overloads taking an error code keep a failed removal from throwing out of the
    // destructor.
    std::error_code ignored;
    // A test may have taken write permission away; give it back so removal works.
    std::filesystem::permissions(root, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(root, ignored);
}

std::filesystem::path inMemoryTempRoot() {
    std::error_code error;
    return std::filesystem::is_directory("/dev/shm", error) ? std::filesystem::path("/dev/shm")
                                                            : std::filesystem::temp_directory_path();
}

std::string readFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string, just like an empty file.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool writeFileBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a write that fails only then also turns the
    // result false.
    out.close();
    return out.good();
}
