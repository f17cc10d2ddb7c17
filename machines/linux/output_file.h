// The files the program writes (screenshots, recordings). Each is made when
// the OutputFile is, in its target's folder and under no name (O_TMPFILE):
// a run that fails or is killed leaves nothing behind. Commit puts it in
// place once complete, so a failed write leaves what the target held
// before. A target that is a symbolic link, live or dangling, is followed:
// the file it names is written (made where missing), as a shell's > does.
// The target's folder is held from the start and the final name is checked
// again just before the file goes in: a link put at that name during the run
// is never written through. Problem() says why a write failed (a full disk,
// ulimit -f), whoever wrote through Stream().
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace host {

class OutputFile {
public:
    // Makes the new file in `target`'s folder; Stream() is null when it
    // cannot, and Problem() says why.
    explicit OutputFile(const std::filesystem::path& target);
    ~OutputFile();  // the new file goes unless Commit put it in place
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    std::FILE* Stream() const { return stream_; }
    // Writes out the new file and puts it in place of the target; false,
    // with the new file gone, when any of that or an earlier write failed,
    // or when the target's name now names another file than at the start.
    // Problem() then says why.
    bool Commit();
    // Drops the new file, leaving the target as it was; Problem() says `why`
    // (unless it said something already).
    void Abandon(const std::string& why);
    const std::string& Problem() const { return problem_; }

private:
    struct Identity {
        dev_t device;
        ino_t inode;
        bool operator==(const Identity&) const = default;
    };
    int descriptor_ = -1;             // the new file, under Stream()
    int folder_ = -1;                 // the target's folder, held from the start
    std::string name_;                // the target's name in it
    std::optional<Identity> before_;  // what the name named at the start
    std::string temporary_;           // the new file's name where it has one
    std::FILE* stream_ = nullptr;
    std::string problem_;  // the first failed write's reason, too
    bool PutInPlace();
    static ssize_t Write(void* self, const char* bytes, size_t size);
    static int Seek(void* self, off64_t* position, int whence);
    static int Close(void* self);
};

// Why `target` may not be written, or empty: a target that exists must be a
// regular file (through links) that we may write and that is none of
// `inputs` (the same device and inode, whatever its name); its folder must
// take a new file.
std::string RefusedTarget(const std::filesystem::path& target, std::span<const std::filesystem::path> inputs);

}  // namespace host
