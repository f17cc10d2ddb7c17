// The files the program writes (screenshots, recordings): each made under a
// new name beside its target and renamed over the target only once complete,
// so that a failed write leaves what the target held before.
#pragma once

#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

namespace host {

class OutputFile {
public:
    // Makes the new file beside `target`; Stream() is null when it cannot.
    explicit OutputFile(const std::filesystem::path& target);
    ~OutputFile();  // removes the new file unless Commit renamed it
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    std::FILE* Stream() const { return stream_; }
    // Writes out and closes the new file and renames it over the target;
    // false, with the new file removed, when any of that or an earlier write
    // failed. Problem() then says why.
    bool Commit();
    const std::string& Problem() const { return problem_; }

private:
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    std::FILE* stream_ = nullptr;
    std::string problem_;
    void Fail();  // notes why, removes the new file
};

// Why `target` may not be written, or empty: a target that exists must be a
// regular file (through links) that we may write and that is none of
// `inputs` (the same device and inode, whatever its name); its folder must
// take a new file.
std::string RefusedTarget(const std::filesystem::path& target, std::span<const std::filesystem::path> inputs);

}  // namespace host
