// Our engine playing a module file held in memory, for the tests.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "player/player.h"

namespace player_test {

class EngineRun {
public:
    // Fails the test unless the engine accepts the file.
    EngineRun(std::span<const uint8_t> file, player::MixRate rate, bool repeat = true);
    EngineRun(const EngineRun&) = delete;
    EngineRun& operator=(const EngineRun&) = delete;

    player::Player& player() { return player_; }
    const player::Song& song() const { return song_; }
    std::vector<uint8_t> Render(size_t count);
    // Plays `count` ticks, each with its samples; returns the samples.
    std::vector<uint8_t> PlayTicks(int count);

private:
    player::Song song_{};
    std::vector<uint8_t> memory_;
    player::Player player_{};
};

}  // namespace player_test
