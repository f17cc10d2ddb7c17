// The four module-player operations on the virtual PC, over the machine's
// libxmp player. Device, option and repeat mode: this player knows only
// the intro's 7, 0 and 4 (the Sound Blaster, every effect, endless loop).
#include "intro/module_player.h"

#include <string>

#include "machines/pc/machine.h"

using host::Current;

namespace {
void Announce(const std::string& call) {
    if (Current().player.onCall) Current().player.onCall(call);
}
}  // namespace

void PlayerInit() {
    Announce("PlayerInit");
    Current().player.Prepare();
}

void PlayerSetVolumes(uint16_t channel1, uint16_t channel2, uint16_t channel3, uint16_t channel4) {
    Announce("PlayerSetVolumes " + std::to_string(channel1) + " " + std::to_string(channel2) + " " +
             std::to_string(channel3) + " " + std::to_string(channel4));
    Current().player.SetVolumes({static_cast<uint8_t>(channel1), static_cast<uint8_t>(channel2),
                                 static_cast<uint8_t>(channel3), static_cast<uint8_t>(channel4)});
}

void PlayerStart(uint16_t& status, uint16_t device, uint16_t mixRate, uint16_t option, uint16_t repeatMode,
                 const ScrollText& moduleName) {
    const std::string name(moduleName.chars, moduleName.length);
    Announce("PlayerStart " + std::to_string(device) + " " + std::to_string(mixRate) + " " + std::to_string(option) +
             " " + std::to_string(repeatMode) + " " + name);
    status = Current().player.Start(Current().files, name, mixRate);
}

void PlayerStop() {
    Announce("PlayerStop");
    Current().player.Stop();
}
