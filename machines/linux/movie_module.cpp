#include "machines/linux/movie_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace host {
namespace {
struct LoadedModule {
    StartMovie start = nullptr;
    std::string problem;
};

// The first folder that holds the module, else the installed one (whose
// dlerror then says it is missing). Loaded for good: recorders made by it
// may live until the program ends.
LoadedModule Load() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    const std::filesystem::path folders[] = {program, (program / MOVIE_MODULE_FROM_PROGRAM).lexically_normal()};
    std::filesystem::path chosen = folders[std::size(folders) - 1] / MOVIE_MODULE_FILE;
    for (const std::filesystem::path& folder : folders)
        if (std::filesystem::exists(folder / MOVIE_MODULE_FILE, error)) {
            chosen = folder / MOVIE_MODULE_FILE;
            break;
        }
    void* module = ::dlopen(chosen.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) return {nullptr, ::dlerror()};
    void* start = ::dlsym(module, "dorvane_start_movie");
    if (!start) return {nullptr, ::dlerror()};
    return {reinterpret_cast<StartMovie>(start), ""};
}

const LoadedModule& Module() {
    static const LoadedModule module = Load();
    return module;
}
}  // namespace

const std::string& MovieModuleProblem() { return Module().problem; }

std::unique_ptr<VideoRecorder> StartMovieRecording(const std::string& path, const VideoSettings& settings) {
    const StartMovie start = Module().start;
    return std::unique_ptr<VideoRecorder>(start ? start(path.c_str(), settings) : nullptr);
}

}  // namespace host
