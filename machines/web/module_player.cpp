// The virtual PC's module player in the page: the module read through the
// machine's DOS files as on the host and checked by the worklet's engine's
// own loader, then handed to the page, whose AudioWorklet plays it with
// our engine once the browser's audio has started. Nothing here renders:
// the worklet does, on the browser's audio thread.
#include "machines/pc/module_player.h"

#include <vector>

#include "machines/pc/module_file.h"
#include "machines/web/page.h"
#include "machines/web/worklet/music_engine.h"

namespace host {

ModulePlayer::~ModulePlayer() { Stop(); }

void ModulePlayer::Prepare() {}  // the page's audio starts with the music, at its rate

void ModulePlayer::SetVolumes(const std::array<uint8_t, Channels>& volumes) {
    volumes_ = volumes;
    web::SetPageMusicVolumes(volumes_);
}

uint16_t ModulePlayer::Start(DosFiles& files, const std::string& name, uint16_t rate) {
    if (IsPlaying()) return AlreadyPlaying;
    std::vector<uint8_t> file;
    if (const uint16_t status = ReadModule(files, name, file); status != Playing) return status;
    player::Song song;
    if (const uint16_t status = MusicStatus(file.data(), static_cast<uint32_t>(file.size()), song); status != Playing)
        return status;
    web::StartPageMusic(file, rate);
    return Playing;
}

void ModulePlayer::Stop() { web::StopPageMusic(); }

bool ModulePlayer::IsPlaying() const { return web::PageMusicPlaying(); }

}  // namespace host
