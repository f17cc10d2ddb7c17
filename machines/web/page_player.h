// The page's module player: the module the virtual PC read and checked (by
// our engine's own rule) goes to the page, whose AudioWorklet plays it with
// our engine once the browser's audio runs. Nothing renders here: the worklet does, on the
// browser's audio thread.
#pragma once

#include "machines/pc/module_player.h"

namespace web {

class PagePlayer : public pc::ModulePlayer {
public:
    ~PagePlayer() override { Stop(); }
    void SetVolumes(const Volumes& volumes) override;
    uint16_t Start(std::vector<uint8_t> module, uint16_t rate) override;
    void Stop() override;
    bool IsPlaying() const override;
};

}  // namespace web
