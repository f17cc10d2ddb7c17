/*
 * Encodes frames into an animation held in memory and writes the file only in Finish. Times count
 * from the first frame added, in whole milliseconds. Any failure sets failed_, after which Add
 * does nothing and Finish returns false, as it does when no frame came.
 */
#include "machines/linux/webp_recorder.h"

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "machines/linux/output_file.h"

namespace host {

WebpRecorder::WebpRecorder(std::string path) : path_(std::move(path)) {
    WebPAnimEncoderOptions options;
    failed_ = !WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&config_);
    if (failed_) return;
    options.anim_params.loop_count = 0;  // forever
    config_.lossless = 1;
    config_.method = 0;  // fastest: frames arrive 70 times a second
    config_.quality = 20;
    encoder_ = WebPAnimEncoderNew(vga::ScreenWidth, vga::ScreenHeight, &options);
    failed_ = !encoder_;
}

WebpRecorder::~WebpRecorder() {
    if (encoder_) WebPAnimEncoderDelete(encoder_);
}

// Rounds the time since the start, not each frame's length, so errors don't add up: at 70 frames a
// second the stamps run 0, 14, 29, 43.
int WebpRecorder::Milliseconds(double time) const { return int(std::llround((time - start_) * 1000)); }

void WebpRecorder::Add(const pc::ShownFrame& frame) {
    if (failed_) return;
    if (!started_) start_ = frame.time;
    // Two frames on one stamp would leave the first no duration, so the later one is dropped.
    if (started_ && Milliseconds(frame.time) == Milliseconds(lastTime_)) return;  // within the same millisecond
    started_ = true;
    lastTime_ = frame.time;
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) {
        failed_ = true;
        return;
    }
    picture.use_argb = 1;
    picture.width = vga::ScreenWidth;
    picture.height = vga::ScreenHeight;
    const std::vector<uint8_t> rgb = frame.Rgb();
    // The picture is freed below whether or not these calls succeed.
    failed_ = !WebPPictureImportRGB(&picture, rgb.data(), vga::ScreenWidth * 3) ||
              !WebPAnimEncoderAdd(encoder_, &picture, Milliseconds(frame.time), &config_);
    WebPPictureFree(&picture);
}

bool WebpRecorder::Finish(double lastFrameLength) {
    if (failed_ || !started_) return false;
    WebPData data;
    WebPDataInit(&data);
    // A null picture adds no frame; its time marks where the last one ends.
    bool ok = WebPAnimEncoderAdd(encoder_, nullptr, Milliseconds(lastTime_ + lastFrameLength), nullptr) &&
              WebPAnimEncoderAssemble(encoder_, &data);
    // The output file is opened only once the animation is assembled, so a failed encoding never
    // gets that far.
    if (ok) {
        OutputFile file(path_);
        ok = file.Stream() && std::fwrite(data.bytes, 1, data.size, file.Stream()) == data.size && file.Commit();
    }
    WebPDataClear(&data);
    return ok;
}

}  // namespace host
