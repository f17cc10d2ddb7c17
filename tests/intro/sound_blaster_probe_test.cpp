// The Sound Blaster probe's port traces on the I/O bus.
#include "intro/probe_sound_blaster.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/host_machine.h"
#include "hardware/dsp_ports.h"
#include "machines/pc/dsp.h"

namespace {


// Checks the probe by the exact port accesses it makes, as recorded on the emulated bus. The
// fixtures build a machine with or without a card and record only while the probe runs, so a whole
// trace can be compared with the expected one, order included. Two tests work differently: one
// gives machines of its own a DSP that answers late, to find the limit on data reads, and the
// other drives the ports directly, without the probe, to pin down how the emulated DSP behaves.
constexpr uint8_t Floating = 0xFF;
constexpr uint8_t DataWaiting = 0xFF;  // status bit 7 set, the rest read as ones
constexpr uint8_t NothingWaiting = 0x7F;

// The accesses at one base where nothing answers: the reset pulse, one
// status read, 256 data reads.
void AppendSilentBase(std::vector<PortAccess>& trace, uint16_t base, uint8_t status, uint8_t data) {
    trace.push_back({PortAccess::Out, static_cast<uint16_t>(base + 6), 1});
    trace.push_back({PortAccess::Out, static_cast<uint16_t>(base + 6), 0});
    trace.push_back({PortAccess::In, static_cast<uint16_t>(base + 0x0E), status});
    for (int i = 0; i < 256; ++i) trace.push_back({PortAccess::In, static_cast<uint16_t>(base + 0x0A), data});
}

class Probe : public HostMachine {
protected:
    explicit Probe(pc::SoundCard card = pc::SoundCard::Present) : HostMachine(card) {}
    bool Run() {
        machine.bus.Record(true);
        const bool found = ProbeSoundBlaster();
        machine.bus.Record(false);
        return found;
    }
};

class ProbeWithoutCard : public Probe {
protected:
    ProbeWithoutCard() : Probe(pc::SoundCard::Absent) {}
};

TEST_F(ProbeWithoutCard, TriesAllSixBasesInOrderAndTouchesNothingElse) {
    EXPECT_FALSE(Run());
    std::vector<PortAccess> expected;
    // Each base takes 3 + 256 = 259 accesses, so the six make 1554; one access more, or one out of
    // order, fails the comparison.
    for (uint16_t base = 0x210; base <= 0x260; base += 0x10) AppendSilentBase(expected, base, Floating, Floating);
    EXPECT_EQ(machine.bus.Recorded(), expected);
}

TEST_F(Probe, FindsTheCardAt220hOnTheSecondBase) {
    EXPECT_TRUE(Run());
    std::vector<PortAccess> expected;
    AppendSilentBase(expected, 0x210, Floating, Floating);
    expected.push_back({PortAccess::Out, 0x226, 1});
    expected.push_back({PortAccess::Out, 0x226, 0});
    expected.push_back({PortAccess::In, 0x22E, DataWaiting});
    expected.push_back({PortAccess::In, 0x22A, dsp::ResetAnswer});
    EXPECT_EQ(machine.bus.Recorded(), expected);
}

TEST_F(Probe, ACardAt210hIsFoundFirstAndTheOthersAreNotTouched) {
    // Shares the bus with the fixture's card at 220h, so a probe that went on after its first find
    // would leave more than four accesses.
    const pc::Dsp first(machine.bus, 0x210);
    EXPECT_TRUE(Run());
    const std::vector<PortAccess> expected = {
        {PortAccess::Out, 0x216, 1},
        {PortAccess::Out, 0x216, 0},
        {PortAccess::In, 0x21E, DataWaiting},
        {PortAccess::In, 0x21A, dsp::ResetAnswer},
    };
    EXPECT_EQ(machine.bus.Recorded(), expected);
}

// A slow DSP at 220h: the probe gives each base 256 data reads.
TEST_F(ProbeWithoutCard, ADspCountsOnlyWhenItAnswersWithin256Reads) {
    struct Case {
        // Data reads that still give FFh: with 255 the answer comes on the 256th and last read,
        // with 256 it comes one read too late.
        unsigned readsBeforeAnswer;
        bool found;
    };
    for (const auto [readsBeforeAnswer, found] : {Case{0, true}, Case{1, true}, Case{255, true},
                                                  Case{256, false}, Case{257, false}}) {
        // A fresh machine for each case, so neither DSP state nor recorded accesses carry over.
        TestMachine card(pc::SoundCard::Absent);
        const pc::Dsp slow(card.bus, dsp::StandardBase, readsBeforeAnswer);
        pc::Attach(card);
        card.bus.Record(true);
        EXPECT_EQ(ProbeSoundBlaster(), found) << readsBeforeAnswer;
        const auto& trace = card.bus.Recorded();
        // A data read at 22Ah gives either FFh or the answer, so the two counts add up to the
        // reads made there.
        const auto dataReads = std::count(trace.begin(), trace.end(), PortAccess{PortAccess::In, 0x22A, Floating}) +
                               std::count(trace.begin(), trace.end(), PortAccess{PortAccess::In, 0x22A, dsp::ResetAnswer});
        EXPECT_EQ(dataReads, found ? readsBeforeAnswer + 1 : 256) << readsBeforeAnswer;
        // The status does not decide the result: with one read before the answer it shows nothing
        // waiting, yet the card is found.
        const PortAccess status = {PortAccess::In, 0x22E, readsBeforeAnswer == 0 ? DataWaiting : NothingWaiting};
        EXPECT_EQ(std::count(trace.begin(), trace.end(), status), 1) << readsBeforeAnswer;
        // A find ends on the read that took the answer; otherwise the probe goes on to 260h, whose
        // last data read is at 26Ah.
        EXPECT_EQ(trace.back().port, found ? 0x22A : 0x26A) << readsBeforeAnswer;
    }
}

TEST_F(Probe, ADspAnswersOnlyAfterAResetPulseHasEnded) {
    struct Step {
        uint16_t port;
        // An int, so that -1 stays distinct from the byte values a write can carry.
        int write;  // -1: a read
        uint8_t value;  // what a read gives
    };
    const Step steps[] = {
        {0x22E, -1, NothingWaiting},  // nothing before a reset
        {0x226, 0, 0},                // a 0 alone is no pulse
        {0x22E, -1, NothingWaiting},
        {0x226, 1, 0},
        {0x22E, -1, NothingWaiting},  // still in reset
        {0x226, 0, 0},
        {0x22E, -1, DataWaiting},
        {0x22A, -1, dsp::ResetAnswer},
        {0x22E, -1, NothingWaiting},  // the answer was taken
    };
    // The steps run on one DSP and build on the state left by those before, so their order
    // matters.
    for (const Step& step : steps) {
        if (step.write >= 0) {
            machine.bus.Out(step.port, static_cast<uint8_t>(step.write));
        } else {
            EXPECT_EQ(machine.bus.In(step.port), step.value) << std::hex << step.port;
        }
    }
}

}  // namespace
