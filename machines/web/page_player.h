// The page's module player: the file the virtual PC read and our engine's
// loader took goes to the page, whose AudioWorklet plays it with our
// engine once the browser's audio runs. Nothing renders here: the worklet does, on the
// browser's audio thread.
#pragma once

#include "machines/pc/module_player.h"

namespace web {

class PagePlayer : public pc::ModulePlayer {
public:
    ~PagePlayer() override { Stop(); }
    void SetVolumes(const Volumes& volumes) override;
    uint16_t Start(std::unique_ptr<pc::PlacedModule> module, uint16_t rate) override;
    void Stop() override;
    bool IsPlaying() const override;
};

}  // namespace web
