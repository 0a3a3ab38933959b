// A small disk for a fixture: a tmpfs mounted over the fixture's folder, in a mount
// namespace of the test process's own, and filled once the fixture is built. Mounts
// need root, as CI has it; a test that cannot mount fails.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

// Where a fixture lives: on the temporary folder's own file system, or on a small
// tmpfs mounted at `data`, left with room or filled up once the fixture is built, so
// that no block is free (a full disk) or no inode (no new file can be made).
enum class Disk { ordinary, tmpfs, noFreeBlocks, noFreeInodes };

// Mounts stay in a mount namespace of the test process's own, so that none reaches
// the machine's and all vanish with the process, however it ends.
inline testing::AssertionResult ownMountNamespace() {
    static bool made = false;
    if (!made && (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)) {
        return testing::AssertionFailure()
               << "cannot make a mount namespace of the test's own (" << std::strerror(errno)
               << "); the full-disk situations need root, as CI runs them";
    }
    made = true;
    return testing::AssertionSuccess();
}

// A small tmpfs mounted over a fixture's folder, with that folder's owner and mode,
// and filled after the fixture is built by unnamed files (O_TMPFILE), which hold
// their space while open and show in no folder. Unmounted when destroyed.
class SmallDisk {
public:
    SmallDisk() = default;
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    ~SmallDisk() {
        for (const int fd : fillers) {
            close(fd);
        }
        if (!at.empty() && umount2(at.c_str(), MNT_DETACH) != 0) {
            ADD_FAILURE() << "umount " << at << ": " << std::strerror(errno);
        }
    }

    testing::AssertionResult mount(const std::filesystem::path& folder, Disk disk) {
        struct stat status = {};
        if (stat(folder.c_str(), &status) != 0) {
            return testing::AssertionFailure() << "stat " << folder << ": " << std::strerror(errno);
        }
        // 16 pages hold the old file and the large new table; 8 inodes leave a few
        // free to fill once the fixture is built.
        char options[128];
        std::snprintf(options, sizeof options, "size=64k,nr_inodes=%d,mode=%04o,uid=%u,gid=%u",
                      disk == Disk::noFreeInodes ? 8 : 1024, static_cast<unsigned>(status.st_mode & 07777),
                      static_cast<unsigned>(status.st_uid), static_cast<unsigned>(status.st_gid));
        const testing::AssertionResult own = ownMountNamespace();
        if (!own) {
            return own;
        }
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options) != 0) {
            return testing::AssertionFailure() << "cannot mount a tmpfs (" << options << ") at " << folder << ": "
                                               << std::strerror(errno) << "; the full-disk situations need root";
        }
        at = folder;
        return testing::AssertionSuccess();
    }

    // Takes every free block (one file, written until ENOSPC) or every free inode (a
    // file each, until ENOSPC); the bound only stops a tmpfs that ignored nr_inodes.
    testing::AssertionResult fill(Disk disk) {
        const std::string block(4096, 'f');
        for (int files = 0; files < 64; ++files) {
            const int fd = open(at.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
            if (fd < 0 && errno == ENOSPC && disk == Disk::noFreeInodes) {
                break;
            }
            if (fd < 0) {
                return testing::AssertionFailure() << "O_TMPFILE in " << at << ": " << std::strerror(errno);
            }
            fillers.push_back(fd);
            if (disk == Disk::noFreeBlocks) {
                while (write(fd, block.data(), block.size()) > 0) {
                }
                if (errno != ENOSPC) {
                    return testing::AssertionFailure() << "filling " << at << ": " << std::strerror(errno);
                }
                break;
            }
        }
        struct statvfs space = {};
        if (statvfs(at.c_str(), &space) != 0) {
            return testing::AssertionFailure() << "statvfs " << at << ": " << std::strerror(errno);
        }
        const unsigned long freeLeft = disk == Disk::noFreeBlocks ? space.f_bfree : space.f_ffree;
        if (freeLeft != 0) {
            return testing::AssertionFailure() << at << " still has " << freeLeft << " free after filling";
        }
        return testing::AssertionSuccess();
    }

private:
    std::filesystem::path at;
    std::vector<int> fillers;
};
