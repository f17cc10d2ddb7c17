// The videos with the music are recorded by a module of their own
// (dorvane-movie.so, movie_recorder.h), so that FFmpeg's libraries are
// loaded the first time a video is recorded, not at every start. The
// program looks for it in its own folder, then in its installed folder.
#pragma once

#include <memory>
#include <string>

#include "machines/linux/video_recorder.h"

namespace host {

// The module's one entry, dorvane_start_movie: a recorder of `path`, which
// names a movie format (null for another name); the caller owns it.
using StartMovie = VideoRecorder* (*)(const char* path, const VideoSettings& settings);

// Loads the module, the first time only; empty where it is loaded, else why
// it cannot be (dlerror's words, naming the file).
const std::string& MovieModuleProblem();

// A recorder of the movie `path`; null where the module cannot be loaded.
std::unique_ptr<VideoRecorder> StartMovieRecording(const std::string& path, const VideoSettings& settings);

}  // namespace host
