/*
 * Gives each output a temporary file that takes the target's name only in Commit. The constructor
 * opens it, callers write through Stream(), and Fail or the destructor removes it if it was not
 * committed. An empty temporary_ means that nothing is left to remove.
 */
#include "machines/linux/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace host {
namespace {
constexpr mode_t NewFileMode = 0666;  // less the umask, as any new file
constexpr mode_t PermissionBits = 0777;
constexpr int NameAttempts = 100;

std::atomic<unsigned> FilesMade{0};

// A target that is a link is replaced where the link points.
std::filesystem::path Resolved(const std::filesystem::path& target) {
    std::error_code error;
    // Weakly, because the target need not exist yet. Renaming onto an unresolved link would
    // replace the link itself.
    std::filesystem::path resolved = std::filesystem::weakly_canonical(target, error);
    return error ? target : resolved;
}

// A file of a name no other file has in the target's folder: the process's
// id and a count, skipping names another run left behind.
int MakeBeside(const std::filesystem::path& target, std::filesystem::path& made) {
    // The same folder keeps both names on one file system, which rename requires.
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        made = folder / (".dorvane-" + std::to_string(::getpid()) + "-" + std::to_string(FilesMade++) + ".part");
        const int descriptor = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NewFileMode);
        // Only a taken name is worth another number; other errors go back at once, with errno for
        // the caller.
        if (descriptor >= 0 || errno != EEXIST) return descriptor;
    }
    return -1;
}
}  // namespace

OutputFile::OutputFile(const std::filesystem::path& target) : target_(Resolved(target)) {
    const int descriptor = MakeBeside(target_, temporary_);
    if (descriptor < 0) {
        problem_ = std::strerror(errno);
        temporary_.clear();
        return;
    }
    struct stat old {};
    // The rename puts a new file in the old one's place, so its permissions are carried over: 0640
    // stays 0640.
    if (::stat(target_.c_str(), &old) == 0) ::fchmod(descriptor, old.st_mode & PermissionBits);
    stream_ = ::fdopen(descriptor, "wb");
    if (!stream_) {
        ::close(descriptor);
        Fail();
    }
}

OutputFile::~OutputFile() {
    if (stream_) std::fclose(stream_);
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

void OutputFile::Fail() {
    if (problem_.empty()) problem_ = errno ? std::strerror(errno) : "a write failed";
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
    ::unlink(temporary_.c_str());
    temporary_.clear();
}

bool OutputFile::Commit() {
    if (!stream_) return false;
    // An earlier failed write may show only in ferror; a cleared errno keeps Fail from reporting
    // an unrelated error.
    errno = 0;
    const bool written = std::fflush(stream_) == 0 && !std::ferror(stream_) && ::fsync(::fileno(stream_)) == 0;
    if (!written) {
        Fail();
        return false;
    }
    const bool closed = std::fclose(stream_) == 0;
    // fclose ends the stream even when it fails, so Fail must not close it again.
    stream_ = nullptr;
    if (!closed || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
        Fail();
        return false;
    }
    temporary_.clear();
    return true;
}

std::string RefusedTarget(const std::filesystem::path& target, std::span<const std::filesystem::path> inputs) {
    struct stat status {};
    if (::stat(target.c_str(), &status) == 0) {
        if (!S_ISREG(status.st_mode)) return "it is not a regular file";
        for (const std::filesystem::path& input : inputs) {
            struct stat read {};
            if (::stat(input.c_str(), &read) == 0 && read.st_dev == status.st_dev && read.st_ino == status.st_ino)
                return "it is " + input.string() + ", which the intro reads";
        }
        // Renaming needs write access to the folder only, so without this test a read-only target
        // would be replaced.
        if (::access(target.c_str(), W_OK) != 0) return std::strerror(errno);
    } else if (errno != ENOENT) {
        return std::strerror(errno);
    }
    // Never committed, so its destructor removes the trial file and the target stays untouched.
    const OutputFile trial(target);
    return trial.Stream() ? "" : trial.Problem();
}

}  // namespace host
