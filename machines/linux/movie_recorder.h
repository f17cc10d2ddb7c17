// Videos with the music, through FFmpeg's libraries (movie_formats.h): one
// video frame a frame shown, at the machine's own frame rate as an exact
// ratio; the music's samples placed by the machine time they were rendered
// for. The frames and the music are encoded on a thread of their own as they
// come. Built into the movie module (movie_module.h), whose entry makes one.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "machines/linux/frame_scaler.h"
#include "machines/linux/movie_formats.h"
#include "machines/linux/movie_module.h"
#include "machines/linux/video_recorder.h"

namespace host {

class MovieEncoder;  // FFmpeg's side, on the recording's thread

class MovieRecorder : public VideoRecorder {
public:
    MovieRecorder(const std::string& path, const MovieFormat& format, const VideoSettings& settings);
    ~MovieRecorder() override;
    void Add(const pc::ShownFrame& frame) override;
    void AddMusic(const uint8_t* samples, size_t count, AudioFormat format, double time) override;
    bool Finish(double lastFrameLength) override;

private:
    struct Music {
        std::vector<uint8_t> samples;
        AudioFormat format;
        double time;
    };
    using Item = std::variant<pc::ShownFrame, Music>;
    static constexpr size_t MostWaiting = 16;  // items queued before Add waits

    std::unique_ptr<MovieEncoder> encoder_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Item> waiting_;
    bool ending_ = false;
    std::thread thread_;
    void Put(Item item);
    void Encode();  // the thread's loop
};

}  // namespace host
