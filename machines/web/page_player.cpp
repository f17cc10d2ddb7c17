/*
 * Hands each player call on to the page's music; Start may let the module go, as the page copies
 * the file's bytes.
 */
#include "machines/web/page_player.h"

#include "machines/web/page.h"

namespace web {

void PagePlayer::SetVolumes(const Volumes& volumes) { SetPageMusicVolumes(volumes); }

uint16_t PagePlayer::Start(std::unique_ptr<pc::PlacedModule> module, uint16_t rate) {
    StartPageMusic(module->file, module->fileBytes, rate);
    return PlayerPlaying;
}

void PagePlayer::Stop() { StopPageMusic(); }

bool PagePlayer::IsPlaying() const { return PageMusicPlaying(); }

}  // namespace web
