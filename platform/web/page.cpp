// The page's side of page.h: JavaScript imports, the suspending ones
// through asyncify.
#include "platform/web/page.h"

#include <emscripten.h>

namespace {
EM_JS(double, JsTimeOfDay, (), { return Module.page.timeOfDay(); });
// The C++ stack is suspended until the awaited promise settles, so the caller sees an ordinary
// blocking call while the browser keeps running.
EM_ASYNC_JS(void, JsSleepUntil, (double milliseconds), { await Module.page.sleepUntil(milliseconds); });
EM_ASYNC_JS(void, JsYield, (), { await Module.page.yield(); });
// The subarray is a view of the program's own memory, not a copy, so pixels the page keeps past
// the call can change under it. At four bytes a pixel, 320x200 spans 256000 bytes.
EM_JS(void, JsDrawFrame, (const uint8_t* rgba, int width, int height),
      { Module.page.drawFrame(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height); });
EM_JS(void, JsDrawTextScreen, (const uint8_t* rgba, int width, int height),
      { Module.page.drawTextScreen(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height); });
EM_JS(void, JsCountFrame, (double frame), { Module.page.countFrame(frame); });
EM_JS(int, JsTakeKey, (), { return Module.page.takeKey(); });
}  // namespace

namespace web {

double PageTimeOfDay() { return JsTimeOfDay(); }
void SleepUntilPageTime(double milliseconds) { JsSleepUntil(milliseconds); }
void YieldToPage() { JsYield(); }
void DrawFrame(const uint8_t* rgba, int width, int height) { JsDrawFrame(rgba, width, height); }
void DrawTextScreen(const uint8_t* rgba, int width, int height) { JsDrawTextScreen(rgba, width, height); }
// JavaScript numbers are doubles, so the count arrives exactly up to 2^53.
void CountFrame(uint64_t frame) { JsCountFrame(static_cast<double>(frame)); }
int TakePageKey() { return JsTakeKey(); }

}  // namespace web
