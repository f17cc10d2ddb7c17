// PrepareMusic and the music's steps in the main sequence, with the player
// operations recorded as the intro calls them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "intro/glyph_tables.h"
#include "intro/intro.h"
#include "intro/dots.h"
#include "support/host_machine.h"
#include "intro/music_settings.h"
#include "intro/prepare_music.h"
#include "intro/intro_palette.h"
#include "intro/load_picture.h"
#include "support/test_module.h"

namespace {

// What the machine looked like when the intro made a player call.
struct Call {
    std::string call;
    uint8_t mode;
    bool fontsCaptured;
    bool dotsPlaced;
    bool introPalette;
    uint64_t keyTests;
    bool playing;
    bool operator==(const Call&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Call& c) {
    return out << c.call << " mode " << int(c.mode) << " fonts " << c.fontsCaptured << " dots " << c.dotsPlaced
               << " palette " << c.introPalette << " key tests " << c.keyTests << " playing " << c.playing;
}

constexpr uint8_t StartMode = 0x01;
constexpr uint16_t Unset = 0xBEEF;

class Music : public HostMachine {
protected:
    explicit Music(host::SoundCard card = host::SoundCard::Present) : HostMachine(card) {
        machine.player.onCall = [this](const std::string& call) { calls.push_back(Snapshot(call)); };
        MusicSettings = {Unset, Unset, Unset, Unset, Unset, MakeText("unset")};
    }

    Call Snapshot(const std::string& call) const {
        bool introPalette = true;
        for (uint16_t i = 0; i < PaletteEntries * 3; ++i)
            introPalette = introPalette && machine.vga.dac[i / 3][i % 3] == IntroPalette[i];
        return {call,
                machine.vga.mode,
                HighFont.segment != 0,
                std::any_of(std::begin(Dots), std::end(Dots), [](Dot d) { return d.x != 0 || d.y != 0; }),
                introPalette,
                machine.keyboard.tests,
                machine.player.IsPlaying()};
    }

    // The whole intro until a key that waits from the start ends it.
    int RunIntroToAKey() {
        WriteFile("dorvane.exe", std::vector<uint8_t>(PictureOffset + 200));  // no picture in it
        machine.vga.SetMode(StartMode);
        HighFont = {};
        std::memset(Dots, 0, sizeof Dots);
        machine.keyboard.Push(host::Keyboard::Space);
        return ExitCodeOf(RunIntro);
    }

    std::vector<Call> calls;
};

class MusicWithoutCard : public Music {
protected:
    MusicWithoutCard() : Music(host::SoundCard::Absent) {}
};

TEST_F(Music, WithACardPrepareMusicInitialisesThePlayerAndFillsTheSettings) {
    PrepareMusic();
    EXPECT_EQ(MusicSettings.SoundDevice, 7);
    EXPECT_EQ(MusicSettings.MixRate, 12000);
    EXPECT_EQ(MusicSettings.MusicStatus, Unset);
    EXPECT_EQ(MusicSettings.PlayerOption, 0);
    EXPECT_EQ(MusicSettings.RepeatMode, 4);
    EXPECT_EQ(std::string(MusicSettings.ModuleName.chars, MusicSettings.ModuleName.length), "tolvu.mod");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].call, "PlayerInit");
    EXPECT_EQ(calls[1].call, "PlayerSetVolumes 255 255 255 255");
    EXPECT_FALSE(machine.player.IsPlaying());
}

TEST_F(MusicWithoutCard, WithoutACardPrepareMusicOnlySetsTheDevice) {
    PrepareMusic();
    EXPECT_EQ(MusicSettings.SoundDevice, 255);
    EXPECT_EQ(MusicSettings.MixRate, Unset);
    EXPECT_EQ(MusicSettings.RepeatMode, Unset);
    EXPECT_EQ(std::string(MusicSettings.ModuleName.chars, MusicSettings.ModuleName.length), "unset");
    EXPECT_TRUE(calls.empty());
}

TEST_F(Music, TheMainSequencePreparesFirstStartsAfterThePaletteAndStopsBeforeTextMode) {
    WriteFile("tolvu.mod", test_module::TwoPositionSongFile());
    EXPECT_EQ(RunIntroToAKey(), 0);
    const std::vector<Call> expected = {
        {"PlayerInit", StartMode, false, false, false, 0, false},
        {"PlayerSetVolumes 255 255 255 255", StartMode, false, false, false, 0, false},
        {"PlayerStart 7 12000 0 4 tolvu.mod", GraphicsMode, true, true, true, 0, false},
        {"PlayerStop", GraphicsMode, true, true, true, 1, true},
    };
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(MusicSettings.MusicStatus, 0);
    EXPECT_FALSE(machine.player.IsPlaying());
    EXPECT_EQ(machine.vga.mode, TextMode);
}

TEST_F(Music, WithoutTheModuleTheStatusIs1AndPlayerStopIsStillCalled) {
    EXPECT_EQ(RunIntroToAKey(), 0);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[2].call, "PlayerStart 7 12000 0 4 tolvu.mod");
    EXPECT_EQ(calls[3].call, "PlayerStop");
    EXPECT_FALSE(calls[3].playing);
    EXPECT_EQ(MusicSettings.MusicStatus, 1);
    EXPECT_EQ(machine.output, "");
}

TEST_F(MusicWithoutCard, WithoutACardNoPlayerOperationIsCalledAndTheRunIsTheSame) {
    WriteFile("tolvu.mod", test_module::TwoPositionSongFile());
    EXPECT_EQ(RunIntroToAKey(), 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(MusicSettings.SoundDevice, 255);
    EXPECT_EQ(MusicSettings.MusicStatus, Unset);

    host::Machine withCard;
    host::Attach(withCard);
    withCard.files.directory = folder;
    withCard.keyboard.Push(host::Keyboard::Space);
    EXPECT_EQ(ExitCodeOf(RunIntro), 0);
    EXPECT_EQ(MusicSettings.MusicStatus, 0);
    EXPECT_EQ(withCard.vga.framesShown, machine.vga.framesShown);
    EXPECT_EQ(withCard.vga.shown.pixels, machine.vga.shown.pixels);
    EXPECT_EQ(withCard.vga.shown.dac, machine.vga.shown.dac);
}

}  // namespace
