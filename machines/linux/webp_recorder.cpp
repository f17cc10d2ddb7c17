/*
 * Feeds frames to libwebp's animation encoder, which holds the animation in memory until Finish
 * assembles it and writes it to the file in one go. Times count from the first frame. A failure in
 * the constructor or in Add sets failed_, after which Add does nothing and Finish reports the
 * recording as failed.
 */
#include "machines/linux/webp_recorder.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "machines/linux/output_file.h"

namespace host {

WebpRecorder::WebpRecorder(const std::string& path) : file_(path) {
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

// Rounded from the distance to the start, not summed from frame lengths, so errors do not add up:
// at 70 frames a second the stamps run 0, 14, 29, 43.
int WebpRecorder::Milliseconds(double time) const { return int(std::llround((time - start_) * 1000)); }

void WebpRecorder::Add(const pc::ShownFrame& frame) {
    if (failed_) return;
    if (!started_) start_ = frame.time;
    // Two frames on one timestamp would leave the first no time to show, so the later one is left
    // out.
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
    failed_ = !WebPPictureImportRGB(&picture, rgb.data(), vga::ScreenWidth * 3) ||
              !WebPAnimEncoderAdd(encoder_, &picture, Milliseconds(frame.time), &config_);
    WebPPictureFree(&picture);
}

bool WebpRecorder::Finish(double lastFrameLength) {
    WebPData data;
    WebPDataInit(&data);
    // The call with a null picture adds no frame: its timestamp marks where the last frame ends.
    const bool assembled =
        !failed_ && started_ &&
        WebPAnimEncoderAdd(encoder_, nullptr, Milliseconds(lastTime_ + lastFrameLength), nullptr) &&
        WebPAnimEncoderAssemble(encoder_, &data);
    const bool ok = assembled && file_.Stream() &&
                    std::fwrite(data.bytes, 1, data.size, file_.Stream()) == data.size && file_.Commit();
    // Needed on failure too; WebPDataInit made it harmless where nothing was assembled.
    WebPDataClear(&data);
    if (!ok) {
        file_.Abandon(started_ ? "libwebp could not encode it" : "no frame was shown");
        problem_ = file_.Problem();
    }
    return ok;
}

}  // namespace host
