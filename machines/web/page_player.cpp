/*
 * Passes each player operation on to the page and keeps no state of its own, so IsPlaying reports
 * what the page says.
 */
#include "machines/web/page_player.h"

#include "machines/web/page.h"

namespace web {

void PagePlayer::SetVolumes(const Volumes& volumes) { SetPageMusicVolumes(volumes); }

uint16_t PagePlayer::Start(std::vector<uint8_t> module, uint16_t rate) {
    // The page copies the bytes during this call, so `module` may be destroyed on return.
    StartPageMusic(module, rate);
    return PlayerPlaying;
}

void PagePlayer::Stop() { StopPageMusic(); }

bool PagePlayer::IsPlaying() const { return PageMusicPlaying(); }

}  // namespace web
