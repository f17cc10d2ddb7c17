/*
 * Picks the recorder for a file name by its extension: first the table of animations here, then
 * the movie formats listed elsewhere. The name checks, the help text and the start of a recording
 * read the same two lists, so a new animation needs just a table row.
 */
#include "machines/linux/video_recorder.h"

#include "machines/linux/file_extension.h"
#include "machines/linux/gif_recorder.h"
#include "machines/linux/movie_formats.h"
#include "machines/linux/movie_module.h"
#include "machines/linux/webp_recorder.h"

namespace host {
namespace {
// The animations, 320x200 and silent; the videos follow them.
struct Animation {
    const char* extension;
    std::unique_ptr<VideoRecorder> (*start)(const std::string& path);
};
// Extensions stand here in lower case with their dot, since they are compared with what
// LowerExtension returns.
constexpr Animation Animations[] = {
    {".gif", [](const std::string& path) -> std::unique_ptr<VideoRecorder> { return std::make_unique<GifRecorder>(path); }},
    {".webp", [](const std::string& path) -> std::unique_ptr<VideoRecorder> { return std::make_unique<WebpRecorder>(path); }},
};

const Animation* FindAnimation(const std::string& path) {
    const std::string extension = LowerExtension(path);
    for (const Animation& animation : Animations)
        if (extension == animation.extension) return &animation;
    return nullptr;
}
}  // namespace

bool IsVideoFileName(const std::string& path) { return FindAnimation(path) || FindMovieFormat(path); }

bool IsMovieFileName(const std::string& path) { return FindMovieFormat(path) != nullptr; }

// Joins the names with commas and puts "or" before the last: three names A, B, C give "A, B or C",
// a single one stands alone.
std::string VideoFileNames() {
    std::vector<std::string> names;
    for (const Animation& animation : Animations) names.push_back(std::string("FILE") + animation.extension);
    for (const MovieFormat& format : MovieFormats()) names.push_back(std::string("FILE") + format.extension);
    std::string list;
    for (size_t i = 0; i < names.size(); ++i)
        list += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return list;
}

std::unique_ptr<VideoRecorder> StartVideoRecording(const std::string& path, const VideoSettings& settings) {
    // The animations get no settings: their size is fixed and they have no sound.
    if (const Animation* animation = FindAnimation(path)) return animation->start(path);
    if (FindMovieFormat(path)) return StartMovieRecording(path, settings);
    return nullptr;
}

}  // namespace host
