// The page's side of page.h: JavaScript imports, the suspending ones
// through asyncify.
#include "machines/web/page.h"

#include <emscripten.h>

namespace {
EM_JS(double, JsTimeOfDay, (), { return Module.page.timeOfDay(); });
// Asyncify unwinds the C++ stack while the promise is pending and rewinds it afterwards, so the
// caller sees an ordinary blocking call.
EM_ASYNC_JS(void, JsSleepUntil, (double milliseconds), { await Module.page.sleepUntil(milliseconds); });
EM_ASYNC_JS(void, JsYield, (), { await Module.page.yield(); });
// subarray gives a view into the program's heap, not a copy, so the page has to use the pixels
// before the C++ side changes them. The view spans the whole picture, width * height * 4 bytes,
// whatever rows top and bottom select.
EM_JS(void, JsDrawFrame, (const uint8_t* rgba, int width, int height, int top, int bottom),
      { Module.page.drawFrame(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height, top, bottom); });
EM_JS(void, JsDrawTextScreen, (const uint8_t* rgba, int width, int height),
      { Module.page.drawTextScreen(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height); });
EM_JS(void, JsCountFrame, (double frame), { Module.page.countFrame(frame); });
EM_JS(int, JsTakeKey, (), { return Module.page.takeKey(); });
EM_JS(bool, JsCanPlayMusic, (), { return Module.page.music.available; });
// slice copies the bytes into a buffer of their own, so the caller may free the module once the
// call returns. fileBytes travels as a double, which holds each uint32_t value exactly, where an
// int would turn sizes from 2^31 up negative.
EM_JS(void, JsStartMusic, (const uint8_t* module, int bytes, double fileBytes, int rate),
      { Module.page.music.start(HEAPU8.slice(module, module + bytes).buffer, rate, fileBytes); });
EM_JS(void, JsSetMusicVolumes, (int channel1, int channel2, int channel3, int channel4),
      { Module.page.music.setVolumes([ channel1, channel2, channel3, channel4 ]); });
EM_JS(bool, JsMusicPlaying, (), { return Module.page.music.playing; });
EM_JS(void, JsStopMusic, (), { Module.page.music.stop(); });
// The pointer only has to last for the call, as UTF8ToString builds a JavaScript string from it.
EM_JS(void, JsMusicRefused, (const char* line), { Module.page.music.refused(UTF8ToString(line)); });
}  // namespace

namespace web {

double PageTimeOfDay() { return JsTimeOfDay(); }
void SleepUntilPageTime(double milliseconds) { JsSleepUntil(milliseconds); }
void YieldToPage() { JsYield(); }
void DrawFrame(const uint8_t* rgba, int width, int height, int top, int bottom) {
    JsDrawFrame(rgba, width, height, top, bottom);
}
void DrawTextScreen(const uint8_t* rgba, int width, int height) { JsDrawTextScreen(rgba, width, height); }
// A double counts frames exactly up to 2^53.
void CountFrame(uint64_t frame) { JsCountFrame(static_cast<double>(frame)); }
int TakePageKey() { return JsTakeKey(); }
bool PageCanPlayMusic() { return JsCanPlayMusic(); }
void StartPageMusic(const std::vector<uint8_t>& module, uint32_t fileBytes, uint16_t rate) {
    JsStartMusic(module.data(), static_cast<int>(module.size()), fileBytes, rate);
}
void SetPageMusicVolumes(const std::array<uint8_t, 4>& volumes) {
    JsSetMusicVolumes(volumes[0], volumes[1], volumes[2], volumes[3]);
}
bool PageMusicPlaying() { return JsMusicPlaying(); }
void StopPageMusic() { JsStopMusic(); }
void ShowMusicRefusal(const std::string& line) { JsMusicRefused(line.c_str()); }

}  // namespace web
