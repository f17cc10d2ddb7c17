// A front end for tests: each of the machine's calls goes to a function
// the test may set; unset ones do nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "machines/pc/front_end.h"

struct TestFrontEnd : pc::FrontEnd {
    std::function<void(double now)> onSamplesDue;
    std::function<void(const pc::ShownFrame& frame, uint64_t framesShown)> onFrame;
    std::function<std::optional<uint16_t>()> nextKey;
    std::function<std::optional<uint8_t>()> stopRequested;
    std::function<void(const std::string& line)> onMusicRefused;

    void SamplesDue(double now) override {
        if (onSamplesDue) onSamplesDue(now);
    }
    void ShowFrame(const pc::ShownFrame& frame, uint64_t framesShown) override {
        if (onFrame) onFrame(frame, framesShown);
    }
    std::optional<uint16_t> NextKey() override { return nextKey ? nextKey() : std::nullopt; }
    std::optional<uint8_t> StopRequested() override { return stopRequested ? stopRequested() : std::nullopt; }
    void MusicRefused(const std::string& line) override {
        if (onMusicRefused) onMusicRefused(line);
    }
};
