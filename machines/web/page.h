// What the C++ side asks of the page (page/page.js, as Module.page).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace web {

// Seconds since local midnight.
double PageTimeOfDay();
// Suspends the intro until performance.now() reaches `milliseconds`.
void SleepUntilPageTime(double milliseconds);
// Suspends the intro until the browser has run its pending events.
void YieldToPage();
// Shows rows [top, bottom) of `width` x `height` RGBA pixels on the intro's
// canvas; all of them on the text screen's canvas.
void DrawFrame(const uint8_t* rgba, int width, int height, int top, int bottom);
void DrawTextScreen(const uint8_t* rgba, int width, int height);
// Called at each retrace in mode 13h with the frames shown so far.
void CountFrame(uint64_t frame);
// The next key the user pressed as a BIOS word (ASCII in the low byte, 0
// for keys without one), or NoPageKey.
constexpr int NoPageKey = -1;
int TakePageKey();

// The page's music: whether the browser can play it (an AudioWorklet); our
// engine there starting on `module` (the first bytes of a file of
// `fileBytes`) at `rate` Hz (it sounds once the browser's audio runs); the
// channels' volumes; whether it plays (from the start on); its end.
bool PageCanPlayMusic();
void StartPageMusic(const std::vector<uint8_t>& module, uint32_t fileBytes, uint16_t rate);
void SetPageMusicVolumes(const std::array<uint8_t, 4>& volumes);
bool PageMusicPlaying();
void StopPageMusic();
// The line that says why the module does not play, beside the player.
void ShowMusicRefusal(const std::string& line);

}  // namespace web
