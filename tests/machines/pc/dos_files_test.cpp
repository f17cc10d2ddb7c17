// DOS files over the host file system: opening with DOS error numbers, the
// handle table, reads with a count, seeking and sizes.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "support/host_machine.h"

namespace {

using pc::DosFiles;

// The fixture puts two files into the host folder, and the tests call the DOS file services
// directly through `files`. Open returns 0 or an error number and hands out a handle by reference,
// which Read, Seek, Size and Close then take. Opens that could hang or that need an ordinary
// user's rights run in a forked child, which passes its error number back as its exit status.
// Expectations are therefore checked in the parent, and such numbers must fit in 8 bits.
class DosFilesTest : public HostMachine {
protected:
    DosFilesTest() {
        std::vector<uint8_t> bytes(10);
        // Each byte equals its offset, so the contents of a read show where it started: three
        // bytes from position 2 are 2, 3, 4.
        std::iota(bytes.begin(), bytes.end(), uint8_t{0});
        WriteFile("TEN.BIN", bytes);
        // The mixed case on disk matters: the open test asks for this file in other spellings and
        // with either kind of slash.
        WriteFile("sub/Inner.Dat", {42});
    }
    DosFiles& files = machine.files;
};

struct OpenCase {
    std::string name;
    uint16_t error;
};

TEST_F(DosFilesTest, OpenGivesDosErrorNumbers) {
    const OpenCase cases[] = {
        {"TEN.BIN", 0},
        {"ten.bin", 0},  // DOS names ignore case
        {"SUB\\inner.dat", 0},
        {"sub/INNER.DAT", 0},
        {"missing.exe", DosFiles::NotFound},
        {"nowhere\\dorvane.exe", DosFiles::PathNotFound},
        {"TEN.BIN\\inside", DosFiles::PathNotFound},
        {"sub", DosFiles::AccessDenied},  // a folder is no file
    };
    for (const auto& [name, error] : cases) {
        SCOPED_TRACE(name);
        uint16_t handle = 0;
        EXPECT_EQ(files.Open(name, handle), error);
        // The handle means something only after a successful open, so only then is it closed.
        if (error == 0) {
            EXPECT_EQ(files.Close(handle), 0);
        }
    }
}

// The error number of opening `name` as an ordinary user: root reads every
// file, so as root the open runs in a child process as nobody.
uint16_t OpenAsUser(DosFiles& files, const std::string& name) {
    uint16_t handle = 0;
    if (geteuid() != 0) return files.Open(name, handle);
    constexpr uid_t Nobody = 65534;
    const pid_t child = fork();
    if (child == 0) {
        // The user id goes last: once it is dropped, the process may no longer change its groups.
        // If a step fails, the file is not tried, since root's rights would hide a refusal.
        const bool dropped = setgroups(0, nullptr) == 0 && setgid(Nobody) == 0 && setuid(Nobody) == 0;
        // _exit ends the child at once, without the exit handlers and buffered output it inherited
        // from the test program.
        _exit(dropped ? files.Open(name, handle) : 255);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? static_cast<uint16_t>(WEXITSTATUS(status)) : 255;
}

TEST_F(DosFilesTest, FilesOpenReadOnly) {
    using std::filesystem::perms;
    struct PermissionCase {
        perms permissions;
        uint16_t error;
    };
    // Others must be able to list and enter the folder, or the child would fail there whatever the
    // file's own permissions say.
    std::filesystem::permissions(folder, perms::owner_all | perms::others_read | perms::others_exec);
    // The owner's bit serves a run as an ordinary user, the others' bit the child of a root run.
    // With no write bit set, an open that also asked for writing would be refused in the first
    // case.
    for (const auto [permissions, error] : {PermissionCase{perms::owner_read | perms::others_read, 0},
                                            PermissionCase{perms::none, DosFiles::AccessDenied}}) {
        SCOPED_TRACE(static_cast<int>(permissions));
        std::filesystem::permissions(folder / "TEN.BIN", permissions);
        EXPECT_EQ(OpenAsUser(files, "TEN.BIN"), error);
    }
}

// The error number of opening `name` in a child process that an alarm ends
// after two seconds: Blocked when the open did not return by then.
constexpr uint16_t Blocked = 0xFFFF;
// The alarm is set in the child because a fork does not inherit a pending one. Its signal kills
// the child, so WIFEXITED is false and the result is Blocked, which no 8-bit exit status can
// equal.
uint16_t OpenWithin2Seconds(DosFiles& files, const std::string& name) {
    const pid_t child = fork();
    if (child == 0) {
        alarm(2);
        uint16_t handle = 0;
        const uint16_t error = files.Open(name, handle);
        uint32_t size = 0;
        // A successful open must also yield a size, so 0 means that both calls worked.
        _exit(error != 0 ? error : files.Size(handle, size));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? static_cast<uint16_t>(WEXITSTATUS(status)) : Blocked;
}

TEST_F(DosFilesTest, OnlyRegularFilesDosCanMeasureOpenAndAnythingElseIsRefusedAtOnce) {
    // Nobody writes to this pipe, so a plain blocking open for reading would wait until the alarm.
    ASSERT_EQ(mkfifo((folder / "fifo.exe").c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", folder / "device.exe");
    // The links show that the target decides: one to a pipe is refused, one to a regular file
    // opens. Relative targets are resolved from the folder that holds the link.
    std::filesystem::create_symlink("fifo.exe", folder / "tofifo.exe");
    std::filesystem::create_symlink("TEN.BIN", folder / "tofile.exe");
    // Sparse: no disk space taken.
    WriteFile("largest.exe", {});
    std::filesystem::resize_file(folder / "largest.exe", DosFiles::LargestSize);
    WriteFile("4gib.exe", {});
    // One byte more than the file above: the two sizes mark both sides of the limit.
    std::filesystem::resize_file(folder / "4gib.exe", DosFiles::LargestSize + 1);
    const OpenCase cases[] = {
        {"fifo.exe", DosFiles::AccessDenied},   {"device.exe", DosFiles::AccessDenied},
        {"tofifo.exe", DosFiles::AccessDenied}, {"tofile.exe", 0},
        {"largest.exe", 0},                     {"4gib.exe", DosFiles::AccessDenied},
    };
    for (const auto& [name, error] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(OpenWithin2Seconds(files, name), error);
    }
}

TEST_F(DosFilesTest, AFileThatGrowsPastWhatDosCanMeasureHasNoSize) {
    uint16_t handle = 0;
    ASSERT_EQ(files.Open("TEN.BIN", handle), 0);
    // The file grows while its handle is open, so a size remembered from Open would be wrong. If
    // LargestSize is 0xFFFFFFFF, the new size is 2^32 + 10, whose low 32 bits are 10, just the old
    // size; a cut value would look right.
    std::filesystem::resize_file(folder / "TEN.BIN", DosFiles::LargestSize + 11);
    uint32_t size = 0;
    EXPECT_EQ(files.Size(handle, size), DosFiles::AccessDenied);
    EXPECT_EQ(size, 0u) << "never a size cut to 32 bits";
    EXPECT_EQ(files.Close(handle), 0);
}

TEST_F(DosFilesTest, HandlesRunOutAfterFifteenOpenFiles) {
    std::vector<uint16_t> handles;
    uint16_t handle = 0;
    while (files.Open("TEN.BIN", handle) == 0) handles.push_back(handle);
    // The loop stops at any error, so one more open checks that the reason was a full table.
    EXPECT_EQ(files.Open("TEN.BIN", handle), DosFiles::NoHandle);
    // An assertion that ends the test, because handles[3] is used below.
    ASSERT_EQ(handles.size(), DosFiles::HandleCount - DosFiles::FirstFileHandle);
    EXPECT_EQ(handles.front(), 5) << "0-4 are the standard devices";
    EXPECT_EQ(files.Close(handles[3]), 0);
    // With the table full but for one entry, this open can only get the handle just closed.
    EXPECT_EQ(files.Open("TEN.BIN", handle), 0);
    EXPECT_EQ(handle, handles[3]) << "a closed handle is free again";
}

TEST_F(DosFilesTest, ReadsReturnWhatArrivesAndSeekMovesThePosition) {
    uint16_t handle = 0;
    ASSERT_EQ(files.Open("TEN.BIN", handle), 0);
    struct Step {
        int64_t seekTo;  // -1: read on from where the last read ended
        uint16_t count;
        std::vector<uint8_t> arrives;
    };
    // The steps share one position. After 4 bytes, asking for 10 gets the remaining 6, and the
    // next read gets none: the end of the file is no error but a count of 0. Seeking to 12, past
    // the end, also succeeds.
    const Step steps[] = {
        {-1, 4, {0, 1, 2, 3}}, {-1, 10, {4, 5, 6, 7, 8, 9}}, {-1, 5, {}},
        {2, 3, {2, 3, 4}},     {12, 1, {}},                  {9, 0, {}},
    };
    for (const auto& [seekTo, count, arrives] : steps) {
        SCOPED_TRACE(testing::Message() << "seek " << seekTo << " read " << count);
        if (seekTo >= 0) {
            ASSERT_EQ(files.Seek(handle, static_cast<uint32_t>(seekTo)), 0);
        }
        // One byte more than asked for, so buffer[got] exists even when the full count arrives.
        // The filler 0xEE does not occur in the file.
        std::vector<uint8_t> buffer(count + 1, 0xEE);
        // Read must set the count even when nothing arrives, since the checks below index by it.
        uint16_t got = 0xFFFF;
        ASSERT_EQ(files.Read(handle, buffer.data(), count, got), 0);
        EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + got), arrives);
        EXPECT_EQ(buffer[got], 0xEE) << "nothing written past what arrived";
    }
    uint32_t size = 0;
    EXPECT_EQ(files.Size(handle, size), 0);
    // The last step left the position at 9, so the size does not depend on it.
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(files.Close(handle), 0);
}

TEST_F(DosFilesTest, AHandleThatIsNotOpenIsInvalid) {
    uint8_t byte = 0;
    uint16_t got = 0;
    uint32_t size = 0;
    // A device's number, the first file handle, the last entry of a table of twenty, the first
    // number past it and the largest possible one; this test opens none of them.
    for (const uint16_t handle : {uint16_t{0}, uint16_t{5}, uint16_t{19}, uint16_t{20}, uint16_t{0xFFFF}}) {
        SCOPED_TRACE(handle);
        EXPECT_EQ(files.Read(handle, &byte, 1, got), DosFiles::InvalidHandle);
        EXPECT_EQ(files.Seek(handle, 0), DosFiles::InvalidHandle);
        EXPECT_EQ(files.Size(handle, size), DosFiles::InvalidHandle);
        EXPECT_EQ(files.Close(handle), DosFiles::InvalidHandle);
    }
}

}  // namespace
