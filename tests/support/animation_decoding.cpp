/*
 * Turns an animation file into full RGB canvases with running end times. GIF pictures may cover
 * only part of the canvas and are painted here one over another; libwebp composes its pictures
 * itself, so there only the alpha byte is dropped. End times are in hundredths of a second for GIF
 * and milliseconds for WebP. A file that can't be opened gives an empty Decoded.
 */
#include "support/animation_decoding.h"

#include <gif_lib.h>
#include <webp/demux.h>

#include <fstream>
#include <iterator>

#include "intro/screen.h"

namespace testing_video {

Decoded DecodeGif(const std::string& path) {
    Decoded decoded;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif || DGifSlurp(gif) != GIF_OK) return decoded;
    // Kept from picture to picture, so pixels a picture skips show the ones before it.
    std::vector<uint8_t> canvas(size_t(gif->SWidth) * gif->SHeight * 3);
    int time = 0;
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        GraphicsControlBlock control{};
        // Without a control block giflib sets the transparent colour to -1, which matches no
        // index, and the delay to 0.
        DGifSavedExtensionToGCB(gif, i, &control);
        const ColorMapObject* colours = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        const GifImageDesc& d = image.ImageDesc;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const int index = image.RasterBits[y * d.Width + x];
                if (index == control.TransparentColor) continue;
                const GifColorType c = colours->Colors[index];
                uint8_t* out = &canvas[(size_t(d.Top + y) * gif->SWidth + d.Left + x) * 3];
                out[0] = c.Red, out[1] = c.Green, out[2] = c.Blue;
            }
        decoded.pictures.push_back(canvas);
        // Delays add up: 5 and 7 give end times 5 and 12.
        decoded.endTimes.push_back(time += control.DelayTime);
    }
    DGifCloseFile(gif, &error);
    return decoded;
}

Decoded DecodeWebp(const std::string& path) {
    Decoded decoded;
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    const WebPData data{bytes.data(), bytes.size()};
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_RGBA;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (!decoder) return decoded;
    uint8_t* rgba = nullptr;
    int timestamp = 0;
    while (WebPAnimDecoderGetNext(decoder, &rgba, &timestamp)) {
        std::vector<uint8_t> rgb;
        // The canvas must be ScreenWidth by ScreenHeight. The buffer belongs to the decoder and is
        // reused for the next picture, hence the copy.
        for (size_t i = 0; i < size_t(ScreenWidth) * ScreenHeight; ++i) rgb.insert(rgb.end(), rgba + i * 4, rgba + i * 4 + 3);
        decoded.pictures.push_back(rgb);
        decoded.endTimes.push_back(timestamp);
    }
    WebPAnimDecoderDelete(decoder);
    return decoded;
}

}  // namespace testing_video
