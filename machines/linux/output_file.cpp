#include "machines/linux/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <utility>

namespace host {
namespace {
constexpr mode_t NewFileMode = 0666;  // less the umask, as any new file
constexpr mode_t PermissionBits = 0777;
constexpr int NameAttempts = 100;
constexpr int MostLinks = 40;  // followed before ELOOP, as the kernel does

std::atomic<unsigned> FilesMade{0};

std::string Why(int error) { return std::strerror(error); }

// The file `target` names once the links at its end are followed, live or
// dangling: its folder and its name there. Empty names when the links go on
// too long (errno ELOOP) or end in a folder (EISDIR).
std::pair<std::filesystem::path, std::string> Followed(std::filesystem::path target) {
    for (int links = 0; links <= MostLinks; ++links) {
        const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
        std::error_code notALink;
        const std::filesystem::path link = std::filesystem::read_symlink(target, notALink);
        if (notALink) {
            errno = EISDIR;
            return {folder, target.has_filename() ? target.filename().string() : ""};
        }
        target = link.is_absolute() ? link : folder / link;
    }
    errno = ELOOP;
    return {};
}

// A file of a name no other file has in `folder`: the process's id and a
// count, skipping names another run left behind. `make` makes it by name,
// returning -1 with errno set when it cannot.
template <typename Make>
int Beside(std::string& made, const Make& make) {
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        made = ".dorvane-" + std::to_string(::getpid()) + "-" + std::to_string(FilesMade++) + ".part";
        const int result = make(made.c_str());
        if (result >= 0 || errno != EEXIST) return result;
    }
    return -1;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }
}  // namespace

OutputFile::OutputFile(const std::filesystem::path& target) {
    auto [folder, name] = Followed(target);
    if (name.empty()) {
        Abandon(Why(errno));
        return;
    }
    name_ = std::move(name);
    folder_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) {
        Abandon(Why(errno));
        return;
    }
    struct stat old {};
    if (::fstatat(folder_, name_.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0) before_ = Identity{old.st_dev, old.st_ino};
    // Where the file system has no files without a name, one of a new name.
    int descriptor = ::openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, NewFileMode);
    if (descriptor < 0 && (errno == EOPNOTSUPP || errno == EISDIR))
        descriptor = Beside(temporary_, [this](const char* made) {
            return ::openat(folder_, made, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NewFileMode);
        });
    if (descriptor < 0) {
        temporary_.clear();
        Abandon(Why(errno));
        return;
    }
    if (before_ && S_ISREG(old.st_mode)) ::fchmod(descriptor, old.st_mode & PermissionBits);
    descriptor_ = descriptor;
    stream_ = ::fopencookie(this, "wb", {nullptr, Write, Seek, Close});
    if (!stream_) {
        const int error = errno;
        ::close(descriptor_);
        Abandon(Why(error));
    }
}

ssize_t OutputFile::Write(void* self, const char* bytes, size_t size) {
    auto& file = *static_cast<OutputFile*>(self);
    size_t done = 0;
    while (done < size) {
        const ssize_t written = ::write(file.descriptor_, bytes + done, size - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (file.problem_.empty()) file.problem_ = written < 0 ? Why(errno) : "a write failed";
            return 0;  // stdio's sign of an error
        }
        done += static_cast<size_t>(written);
    }
    return static_cast<ssize_t>(done);
}

int OutputFile::Seek(void* self, off64_t* position, int whence) {
    const off64_t at = ::lseek64(static_cast<OutputFile*>(self)->descriptor_, *position, whence);
    if (at < 0) return -1;
    *position = at;
    return 0;
}

int OutputFile::Close(void* self) { return ::close(static_cast<OutputFile*>(self)->descriptor_); }

OutputFile::~OutputFile() {
    if (stream_) std::fclose(stream_);
    if (!temporary_.empty()) ::unlinkat(folder_, temporary_.c_str(), 0);
    if (folder_ >= 0) ::close(folder_);
}

void OutputFile::Abandon(const std::string& why) {
    if (problem_.empty()) problem_ = why;
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
    if (!temporary_.empty()) ::unlinkat(folder_, temporary_.c_str(), 0);
    temporary_.clear();
}

// The target's name must still name what it named at the start (or
// nothing): a link or file put there since is left alone. A file without a
// name gets one: the target's own where nothing is there (never replacing
// what came meanwhile), else a new one renamed over the target.
bool OutputFile::PutInPlace() {
    struct stat now {};
    const bool named = ::fstatat(folder_, name_.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0;
    if (!named && errno != ENOENT) {
        Abandon(Why(errno));
        return false;
    }
    if (named && before_ != Identity{now.st_dev, now.st_ino}) {
        Abandon("its name was given to another file or link while the intro ran");
        return false;
    }
    if (temporary_.empty()) {
        const std::string self = "/proc/self/fd/" + std::to_string(descriptor_);
        auto link = [&](const char* name) { return ::linkat(AT_FDCWD, self.c_str(), folder_, name, AT_SYMLINK_FOLLOW); };
        if (!named) {
            if (link(name_.c_str()) == 0) return true;
            Abandon(Why(errno));
            return false;
        }
        if (Beside(temporary_, link) < 0) {
            temporary_.clear();
            Abandon(Why(errno));
            return false;
        }
    }
    if (::renameat(folder_, temporary_.c_str(), folder_, name_.c_str()) != 0) {
        Abandon(Why(errno));
        return false;
    }
    temporary_.clear();
    return true;
}

bool OutputFile::Commit() {
    if (!stream_) return false;
    errno = 0;
    const bool written = std::fflush(stream_) == 0 && !std::ferror(stream_) && ::fsync(descriptor_) == 0;
    if (!written) {
        Abandon(errno ? Why(errno) : "a write failed");
        return false;
    }
    if (!PutInPlace()) return false;
    const bool closed = std::fclose(stream_) == 0;
    stream_ = nullptr;
    if (!closed) problem_ = Why(errno);
    return closed;
}

std::string RefusedTarget(const std::filesystem::path& target, std::span<const std::filesystem::path> inputs) {
    struct stat status {};
    if (::stat(target.c_str(), &status) == 0) {
        if (!S_ISREG(status.st_mode)) return "it is not a regular file";
        for (const std::filesystem::path& input : inputs) {
            struct stat read {};
            if (::stat(input.c_str(), &read) == 0 && SameFile(read, status))
                return "it is " + input.string() + ", which the intro reads";
        }
        if (::access(target.c_str(), W_OK) != 0) return Why(errno);
    } else if (errno != ENOENT) {
        return Why(errno);
    }
    const OutputFile trial(target);
    return trial.Stream() ? "" : trial.Problem();
}

}  // namespace host
