/*
 * Chooses a recorder by the extension LowerExtension finds. Both functions must list the same
 * extensions: one added only to IsVideoFileName would be accepted as a name and then get a null
 * recorder.
 */
#include "machines/linux/video_recorder.h"

#include "machines/linux/file_extension.h"
#include "machines/linux/gif_recorder.h"
#include "machines/linux/webp_recorder.h"

namespace host {

bool IsVideoFileName(const std::string& path) {
    const std::string extension = LowerExtension(path);
    return extension == ".gif" || extension == ".webp";
}

std::unique_ptr<VideoRecorder> StartVideoRecording(const std::string& path) {
    const std::string extension = LowerExtension(path);
    if (extension == ".gif") return std::make_unique<GifRecorder>(path);
    if (extension == ".webp") return std::make_unique<WebpRecorder>(path);
    return nullptr;
}

}  // namespace host
