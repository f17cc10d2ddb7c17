// PrepareMusic and the music's steps in the main sequence, with the module
// player's operations recorded as the machine calls them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "intro/glyph_tables.h"
#include "intro/machine.h"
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
    // True once HighFont holds a nonzero segment. HighFont is a global, so this speaks for the
    // current run only when it was cleared first, as RunIntroToAKey does.
    bool fontsCaptured;
    bool dotsPlaced;
    bool introPalette;
    // Keyboard tests made up to this call. In the main sequence 0 at Start and 1 at Stop pins the
    // start of the music before the first key test and the stop after it.
    uint64_t keyTests;
    // Read before the engine acts on the call, so a Stop that ends running music shows true and
    // the Start that begins it shows false.
    bool playing;
    bool operator==(const Call&) const = default;
};

// Lets a failed comparison print the calls in readable form. The mode is cast to int because a
// uint8_t would be written to the stream as a character.
std::ostream& operator<<(std::ostream& out, const Call& c) {
    return out << c.call << " mode " << int(c.mode) << " fonts " << c.fontsCaptured << " dots " << c.dotsPlaced
               << " palette " << c.introPalette << " key tests " << c.keyTests << " playing " << c.playing;
}

constexpr uint8_t StartMode = 0x01;
// Put in every numeric setting before each test, so a setting the code under test leaves alone can
// be told from one it sets to 0.
constexpr uint16_t Unset = 0xBEEF;

// Our engine, each operation named before it runs.
class RecordingPlayer : public host::EnginePlayer {
public:
    // Must be set before the first player operation, since calling an empty std::function throws.
    // The Music constructor does this.
    std::function<void(const std::string& call)> record;
    void Prepare() override {
        record("Prepare");
        EnginePlayer::Prepare();
    }
    void SetVolumes(const Volumes& volumes) override {
        record("SetVolumes " + std::to_string(volumes[0]) + " " + std::to_string(volumes[1]) + " " +
               std::to_string(volumes[2]) + " " + std::to_string(volumes[3]));
        EnginePlayer::SetVolumes(volumes);
    }
    uint16_t Start(std::unique_ptr<pc::PlacedModule> module, uint16_t rate) override {
        // The size has to be read here, before the next line moves the module away and leaves this
        // pointer null.
        record("Start " + std::to_string(module->file.size()) + " bytes at " + std::to_string(rate));
        return EnginePlayer::Start(std::move(module), rate);
    }
    void Stop() override {
        record("Stop");
        EnginePlayer::Stop();
    }
};

class Music : public HostMachine {
protected:
    explicit Music(pc::SoundCard card = pc::SoundCard::Present)
        : HostMachine(card, std::make_unique<RecordingPlayer>()) {
        // The cast relies on the base having been given a RecordingPlayer just above. The lambda
        // keeps this fixture's address and adds one snapshot to calls for each player operation.
        static_cast<RecordingPlayer&>(player).record = [this](const std::string& call) {
            calls.push_back(Snapshot(call));
        };
        // MusicSettings is a global that outlives a test, so it is refilled here to keep one
        // test's values out of the next.
        MusicSettings = {Unset, Unset, Unset, Unset, Unset, MakeText("unset")};
    }

    Call Snapshot(const std::string& call) const {
        bool introPalette = true;
        // Walks the table byte by byte: i / 3 is the register and i % 3 the component, so byte 20
        // is register 6, blue. One differing byte makes the result false for good.
        for (uint16_t i = 0; i < PaletteEntries * 3; ++i)
            introPalette = introPalette && machine.vga.Dac()[i / 3][i % 3] == IntroPalette[i];
        return {call,
                machine.vga.Mode(),
                HighFont.segment != 0,
                std::any_of(std::begin(Dots), std::end(Dots), [](Dot d) { return d.x != 0 || d.y != 0; }),
                introPalette,
                machine.keyboard.Tests(),
                player.IsPlaying()};
    }

    // The whole intro until a key that waits from the start ends it.
    int RunIntroToAKey() {
        // The file must exist, or the run would end with run-time error 2. Its bytes are all zero,
        // so the picture's first byte is not the 10 the header test wants and nothing is drawn
        // from it.
        WriteFile("dorvane.exe", std::vector<uint8_t>(PictureOffset + 200));  // no picture in it
        machine.vga.SetMode(StartMode);
        // HighFont and Dots are globals too. Clearing them makes a true flag in a snapshot mean
        // that this run has set them.
        HighFont = {};
        std::memset(Dots, 0, sizeof Dots);
        // Pushed before the run starts, so the first key test already finds it and the intro ends
        // there.
        machine.keyboard.Push(pc::Keyboard::Space);
        return ExitCodeOf(RunIntro);
    }

    std::vector<Call> calls;
};

class MusicWithoutCard : public Music {
protected:
    MusicWithoutCard() : Music(pc::SoundCard::Absent) {}
};

TEST_F(Music, WithACardPrepareMusicInitialisesThePlayerAndFillsTheSettings) {
    PrepareMusic();
    EXPECT_EQ(MusicSettings.SoundDevice, 7);
    EXPECT_EQ(MusicSettings.MixRate, 12000);
    // Still unset because PrepareMusic does not write the status. It gets its value later in the
    // main sequence, when the module is started or found missing.
    EXPECT_EQ(MusicSettings.MusicStatus, Unset);
    EXPECT_EQ(MusicSettings.PlayerOption, 0);
    EXPECT_EQ(MusicSettings.RepeatMode, 4);
    // The name carries its own length, so the string is built from the characters and that length
    // and does not count on a terminating zero.
    EXPECT_EQ(std::string(MusicSettings.ModuleName.chars, MusicSettings.ModuleName.length), "tolvu.mod");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].call, "Prepare");
    EXPECT_EQ(calls[1].call, "SetVolumes 255 255 255 255");
    EXPECT_FALSE(player.IsPlaying());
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
    const std::vector<uint8_t> module = test_module::TwoPositionSongFile();
    WriteFile("tolvu.mod", module);
    EXPECT_EQ(RunIntroToAKey(), 0);
    // The first two calls come while the machine is still in its starting mode with nothing set
    // up. By Start the mode, fonts, dots and palette are all in place, and Stop still sees
    // graphics mode, which puts it before the return to text mode.
    const std::vector<Call> expected = {
        {"Prepare", StartMode, false, false, false, 0, false},
        {"SetVolumes 255 255 255 255", StartMode, false, false, false, 0, false},
        {"Start " + std::to_string(module.size()) + " bytes at 12000", GraphicsMode, true, true, true, 0, false},
        {"Stop", GraphicsMode, true, true, true, 1, true},
    };
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(MusicSettings.MusicStatus, 0);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(machine.vga.Mode(), TextMode);
}

TEST_F(Music, WithoutTheModuleTheStatusIs1AndPlayerStopIsStillCalled) {
    EXPECT_EQ(RunIntroToAKey(), 0);
    // The three are Prepare, SetVolumes and Stop. Stop is called although nothing plays, so a
    // player has to accept it while idle.
    ASSERT_EQ(calls.size(), 3u);  // nothing to start
    EXPECT_EQ(calls[2].call, "Stop");
    EXPECT_EQ(calls[2].mode, GraphicsMode);
    EXPECT_FALSE(calls[2].playing);
    EXPECT_EQ(MusicSettings.MusicStatus, 1);
    EXPECT_EQ(machine.Output(), "");
}

TEST_F(MusicWithoutCard, WithoutACardNoPlayerOperationIsCalledAndTheRunIsTheSame) {
    WriteFile("tolvu.mod", test_module::TwoPositionSongFile());
    EXPECT_EQ(RunIntroToAKey(), 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(MusicSettings.SoundDevice, 255);
    EXPECT_EQ(MusicSettings.MusicStatus, Unset);

    // A second machine with a card runs on the same folder, and so on the same executable and
    // module. Equal frame counts and an equal last frame show that the music changes neither the
    // length of the run nor the picture.
    TestMachine withCard;
    withCard.files.SetDirectory(folder);
    withCard.keyboard.Push(pc::Keyboard::Space);
    EXPECT_EQ(withCard.Run(RunIntro), 0);
    // Proves that the module really started here. Without this the comparison below could be
    // between two silent runs.
    EXPECT_EQ(MusicSettings.MusicStatus, 0);
    EXPECT_EQ(withCard.vga.FramesShown(), machine.vga.FramesShown());
    EXPECT_EQ(withCard.vga.LastShown()->pixels, machine.vga.LastShown()->pixels);
    EXPECT_EQ(withCard.vga.LastShown()->dac, machine.vga.LastShown()->dac);
}

}  // namespace
