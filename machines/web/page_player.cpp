#include "machines/web/page_player.h"

#include "machines/web/page.h"
#include "machines/web/worklet/music_engine.h"

namespace web {

void PagePlayer::SetVolumes(const Volumes& volumes) { SetPageMusicVolumes(volumes); }

// Our engine plays less than libxmp would: what it refuses is refused here,
// before the page hears of it.
uint16_t PagePlayer::Start(std::vector<uint8_t> module, uint16_t rate) {
    if (const uint16_t status = MusicStatus(module.data(), static_cast<uint32_t>(module.size()));
        status != PlayerPlaying)
        return status;
    StartPageMusic(module, rate);
    return PlayerPlaying;
}

void PagePlayer::Stop() { StopPageMusic(); }

bool PagePlayer::IsPlaying() const { return PageMusicPlaying(); }

}  // namespace web
