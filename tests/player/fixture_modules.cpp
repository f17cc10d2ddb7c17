/*
 * Builds small modules in memory, and files in other trackers' layouts, for tests to play or see
 * refused. A song starts from BaseModule's instruments and empty patterns, and a Score then writes
 * its cells. The file builders let mod::WriteModule lay a module out and then rewrite the bytes
 * that differ in the other format; where one takes proTracker, true gives a near twin that differs
 * in one detail. Tick and volume sums in the comments below count six ticks a row, ProTracker's
 * speed at the start of a song.
 */
#include "fixture_modules.h"

#include <algorithm>
#include <cmath>

namespace player_test {
namespace {

using mod::Cell;
using mod::Module;

// The value must fit in four bits, or it would run into the command: Ext(0xC, 3) is 0xC3, a note
// cut on tick 3.
constexpr uint8_t Ext(uint8_t command, uint8_t value) { return static_cast<uint8_t>(command << 4 | value); }

// The loop covers the whole sample. Its length is taken before the data is moved away.
mod::Instrument Looped(const char* name, std::vector<int8_t> data, int8_t finetune, uint8_t volume) {
    const auto bytes = static_cast<uint32_t>(data.size());
    return {name, std::move(data), finetune, volume, 0, bytes};
}

// One cycle of the wave, high and then low, so that a loop over it is a steady tone. Half the
// bytes sound an octave higher at the same period.
std::vector<int8_t> Square(size_t bytes) {
    std::vector<int8_t> data(bytes);
    for (size_t i = 0; i < bytes; ++i) data[i] = i < bytes / 2 ? 100 : -100;
    return data;
}

// A sine of about 30 bytes a cycle (2 pi / 0.21) whose height falls in a straight line from 120:
// halfway through 6000 bytes it is 60. The peak stays within a signed byte.
std::vector<int8_t> DecayingTone(size_t bytes) {
    std::vector<int8_t> data(bytes);
    for (size_t i = 0; i < bytes; ++i) {
        const double decay = 1.0 - static_cast<double>(i) / static_cast<double>(bytes);
        data[i] = static_cast<int8_t>(std::lround(120 * decay * std::sin(static_cast<double>(i) * 0.21)));
    }
    return data;
}

// Writes cells into one pattern.
class Score {
public:
    // Keeps a reference into module.patterns, so that vector must not grow while the Score is in
    // use.
    Score(Module& module, size_t pattern) : pattern_(module.patterns[pattern]) {}
    // Replaces the whole cell, so a later call for the same row and channel wins and an effect
    // cannot be added to a note written before.
    Score& At(int row, int channel, Cell cell) {
        pattern_[row][channel] = cell;
        return *this;
    }
    // The same effect on `rows` rows of a channel from `row` on, no note.
    Score& Hold(int row, int rows, int channel, uint8_t effect, uint8_t parameter, uint8_t instrument = 0) {
        // The rows must end within the pattern; row + rows is not checked.
        for (int i = 0; i < rows; ++i) pattern_[row + i][channel] = {0, instrument, effect, parameter};
        return *this;
    }
    // Channels 0-2 fade out on `row`, and the pattern ends a row later: the
    // loudness of every fixture rises and falls.
    Score& RestAndEnd(int row) {
        // Channel 3 is not faded, since its cell is the one that ends the pattern. RestAndEnd(15)
        // writes rows 15 and 16, so the score's own cells belong before row 15.
        for (int channel = 0; channel < 3; ++channel) Fade(row, channel);
        pattern_[row + 1][3] = {0, 0, mod::PatternBreak, 0};
        return *this;
    }
    // A fast volume slide to silence. (Cxx would keep an arpeggio's or a
    // vibrato's last period on its first tick in ProTracker, not in libxmp.)
    Score& Fade(int row, int channel) {
        // The slide acts on the ticks after the first: five of them take 75 from the volume, more
        // than the full 64.
        pattern_[row][channel] = {0, 0, mod::VolumeSlide, 0x0F};
        return *this;
    }

private:
    mod::Pattern& pattern_;
};

Module Arpeggios() {
    Module module = BaseModule(1);
    // 0x37 plays the note, then 3 and 7 semitones above it, a tick each; 0x0C and 0xC0 put the
    // octave on the third or the second tick. From row 11 a row has five ticks, so it ends in the
    // middle of the cycle of three.
    Score(module, 0)
        .At(0, 0, {Note(12), Pluck, mod::Arpeggio, 0x37}).Hold(1, 7, 0, mod::Arpeggio, 0x37)
        .At(8, 0, {Note(14), Pluck, mod::Arpeggio, 0x0C}).Hold(9, 6, 0, mod::Arpeggio, 0xC0)
        .At(4, 1, {Note(17), SharpSquare, mod::Arpeggio, 0x47}).Hold(5, 4, 1, mod::Arpeggio, 0x47)
        .Fade(9, 1)
        .At(10, 2, {Note(5), QuietSquare, mod::Arpeggio, 0x12}).At(11, 3, {0, 0, mod::SetSpeed, 5})
        .Hold(12, 3, 2, mod::Arpeggio, 0x21)
        .RestAndEnd(15);
    return module;
}

Module Slides() {
    Module module = BaseModule(1);
    // Both long slides run into ProTracker's period limits. C-3 (214) loses 16 on each of five
    // ticks, 80 a row, and meets 113 in the second row; D-1 (762) gains 40 a row and meets 856 in
    // the third. The parameter 0 on row 12 moves nothing, as this effect does not remember its
    // last one.
    Score(module, 0)
        .At(0, 0, {Note(24), LoopedSquare, mod::PortaUp, 0x10}).Hold(1, 5, 0, mod::PortaUp, 0x10)
        .Fade(6, 0)
        .At(4, 1, {Note(2), QuietSquare, mod::PortaDown, 0x08}).Hold(5, 5, 1, mod::PortaDown, 0x08)
        .Fade(10, 1)
        .At(8, 2, {Note(12), Pluck, mod::PortaDown, 0x03}).Hold(9, 3, 2, mod::PortaUp, 0x05)
        .At(12, 2, {0, 0, mod::PortaUp, 0}).At(14, 2, {Note(19), Pluck, mod::PortaDown, 0x40})
        .RestAndEnd(17);
    return module;
}

Module TonePortamento() {
    Module module = BaseModule(1);
    // A note beside a tone portamento is a target, not a new start, and parameter 0 goes on at the
    // last speed. From C-2 (428) to G-2 (285) is 143, which 6 a tick covers within five rows, so
    // the slide rests on its target before row 8 names the next. There the parameter turns to the
    // volume while the pitch keeps its speed of 6.
    Score(module, 0)
        .At(0, 0, {Note(12), Pluck, 0, 0}).At(2, 0, {Note(19), 0, mod::TonePorta, 0x06})
        .Hold(3, 5, 0, mod::TonePorta, 0).At(8, 0, {Note(7), 0, mod::TonePortaVolumeSlide, 0x02})
        .Hold(9, 3, 0, mod::TonePortaVolumeSlide, 0x10)
        .At(4, 1, {Note(20), QuietSquare, 0, 0}).At(5, 1, {Note(8), QuietSquare, mod::TonePorta, 0x20})
        .Hold(6, 3, 1, mod::TonePorta, 0).Fade(9, 1)
        .At(10, 2, {Note(10), FlatSquare, 0, 0}).At(11, 2, {Note(15), 0, mod::TonePorta, 0x04})
        .Hold(12, 4, 2, mod::TonePorta, 0)
        .RestAndEnd(16);
    return module;
}

Module Vibratos() {
    Module module = BaseModule(1);
    // Speed is the high digit and depth the low one, and a digit of 0 keeps its last value: after
    // 0x2F, the parameter 0x03 still has speed 2 but depth 3. With the volume slide added, the
    // parameter belongs to the slide and the vibrato goes on as it was.
    Score(module, 0)
        .At(0, 0, {Note(12), Pluck, mod::Vibrato, 0x48}).Hold(1, 5, 0, mod::Vibrato, 0)
        .At(6, 0, {0, 0, mod::Vibrato, 0x2F}).Hold(7, 3, 0, mod::Vibrato, 0x03)
        .At(10, 0, {Note(12), LoopedSquare, mod::VibratoVolumeSlide, 0x04})
        .Hold(11, 3, 0, mod::VibratoVolumeSlide, 0x08)
        .At(4, 1, {Note(30), QuietSquare, mod::Vibrato, 0xF4}).Hold(5, 3, 1, mod::Vibrato, 0)
        .At(8, 1, {Note(31), 0, mod::Vibrato, 0}).Hold(9, 2, 1, mod::Vibrato, 0)
        .Fade(11, 1)
        .RestAndEnd(14);
    return module;
}

// ProTracker keeps a tremolo's last volume into the next row, libxmp goes
// back to the note volume there; an instrument on each row sets it for both.
Module Tremolos() {
    Module module = BaseModule(1);
    // The square is already at 64, the highest volume, so the upper half of its tremolo is cut off
    // there; the quiet one starts at 40. A set volume ends both.
    Score(module, 0)
        .At(0, 0, {Note(12), LoopedSquare, mod::Tremolo, 0x48}).Hold(1, 5, 0, mod::Tremolo, 0, LoopedSquare)
        .At(6, 0, {Note(12), LoopedSquare, mod::Tremolo, 0x8F}).Hold(7, 3, 0, mod::Tremolo, 0, LoopedSquare)
        .At(10, 0, {Note(14), LoopedSquare, mod::SetVolume, 0x20})
        .At(0, 1, {Note(19), QuietSquare, mod::Tremolo, 0x2C}).Hold(1, 7, 1, mod::Tremolo, 0, QuietSquare)
        .At(8, 1, {Note(19), QuietSquare, mod::SetVolume, 0x30})
        .RestAndEnd(12);
    return module;
}

Module VolumeSlides() {
    Module module = BaseModule(1);
    // The slides go on past both ends of the range. At 4 a tick, 64 is down to 4 after three rows
    // and 0 in the fourth; at 3 a tick upwards it is 60 after four rows and held at 64 in the
    // fifth. In 0x53 both digits are set, and the upward one wins.
    Score(module, 0)
        .At(0, 0, {Note(12), LoopedSquare, mod::VolumeSlide, 0x04}).Hold(1, 7, 0, mod::VolumeSlide, 0x04)
        .Hold(8, 6, 0, mod::VolumeSlide, 0x30)
        .At(0, 1, {Note(16), QuietSquare, mod::VolumeSlide, 0x0F}).Hold(1, 3, 1, mod::VolumeSlide, 0x0F)
        .At(4, 1, {Note(16), QuietSquare, mod::VolumeSlide, 0x53}).Hold(5, 5, 1, mod::VolumeSlide, 0)
        .RestAndEnd(14);
    return module;
}

Module SetVolumes() {
    Module module = BaseModule(1);
    // 0x7F is more than the range and counts as 64. The note on row 4 has no instrument and volume
    // 0; the one on row 6 names its instrument and so gets 64 back. On channel 1 an instrument
    // without a note does the same, from 8 to 40.
    Score(module, 0)
        .At(0, 0, {Note(12), LoopedSquare, mod::SetVolume, 0x10}).At(2, 0, {0, 0, mod::SetVolume, 0x7F})
        .At(4, 0, {Note(14), 0, mod::SetVolume, 0}).At(6, 0, {Note(14), LoopedSquare, 0, 0})
        .At(0, 1, {Note(19), QuietSquare, mod::SetVolume, 0x08}).At(3, 1, {0, QuietSquare, 0, 0})
        .At(5, 1, {0, 0, mod::SetVolume, 0x2A})
        .RestAndEnd(8);
    return module;
}

Module SampleOffsets() {
    Module module = BaseModule(1);
    // The parameter counts 256 bytes: 0x08 starts at 2048, and the 0 after it repeats that. 0x40
    // means 16384, past the end of the 6000 bytes, while 0x14 (5120) leaves the last 880.
    Score(module, 0)
        .At(0, 0, {Note(12), Pluck, mod::SampleOffset, 0x08}).At(4, 0, {Note(12), Pluck, mod::SampleOffset, 0})
        .At(8, 0, {Note(12), Pluck, mod::SampleOffset, 0x40}).At(12, 0, {Note(14), Pluck, mod::SampleOffset, 0x10})
        .At(2, 1, {Note(20), Pluck, mod::SampleOffset, 0x14}).At(10, 1, {Note(20), LoopedSquare, 0, 0})
        .RestAndEnd(16);
    return module;
}

// Positions 0 -> 2 (a jump) -> 1 -> back to 0 (a jump to a position before).
Module PositionJumps() {
    Module module = BaseModule(3);
    module.order = {0, 2, 1};
    Score(module, 0).At(0, 0, {Note(12), Pluck, 0, 0}).At(6, 1, {0, 0, mod::PositionJump, 2});
    Score(module, 1).At(0, 0, {Note(16), QuietSquare, 0, 0}).At(3, 2, {0, 0, mod::PositionJump, 0});
    Score(module, 2).At(0, 0, {Note(19), Pluck, 0, 0}).At(4, 3, {0, 0, mod::PositionJump, 1});
    return module;
}

Module PatternBreaks() {
    Module module = BaseModule(2);
    module.order = {0, 1, 0};
    // The parameter is read as decimal digits, 0x12 as row 12. The song passes each pattern twice,
    // by different rows: pattern 0 from row 0, pattern 1 from row 12, where 0x70 (row 70, past the
    // end) leads to row 0 of pattern 0 again. Its break wraps to row 12 of the first position,
    // then pattern 1 plays from row 0, and 0x0A leads to row 10 of the last position.
    Score(module, 0).At(0, 0, {Note(12), Pluck, 0, 0}).At(5, 1, {0, 0, mod::PatternBreak, 0x12})
        .At(12, 0, {Note(7), Pluck, 0, 0}).At(15, 1, {0, 0, mod::PatternBreak, 0});
    Score(module, 1)
        .At(12, 0, {Note(16), QuietSquare, 0, 0}).At(14, 2, {0, 0, mod::PatternBreak, 0x70})
        .At(3, 0, {Note(19), Pluck, 0, 0}).At(6, 3, {0, 0, mod::PatternBreak, 0x0A});
    return module;
}

// Loops only: ours times a new tempo from the tick after libxmp's (see
// ATempoChangeCountsFromTheNextTick), which would move a sample's end.
Module SpeedsAndTempos() {
    Module module = BaseModule(1);
    // Below 0x20 the parameter is the ticks of a row, from there on the tempo: speed 3, tempo 128,
    // tempo 32 (the lowest), speeds 1 and 31 (the ends of the range) and tempo 255. Speed 6 and
    // tempo 125 come back before the fade, which needs its ticks.
    Score(module, 0)
        .At(0, 0, {Note(12), LoopedSquare, mod::SetSpeed, 3}).At(4, 0, {Note(14), FlatSquare, mod::SetSpeed, 0x80})
        .At(8, 0, {Note(16), LoopedSquare, mod::SetSpeed, 0x20}).At(10, 1, {Note(24), QuietSquare, mod::SetSpeed, 1})
        .At(14, 1, {Note(7), QuietSquare, mod::SetSpeed, 0x1F}).At(15, 2, {Note(12), SharpSquare, mod::SetSpeed, 0xFF})
        .At(16, 2, {0, 0, mod::SetSpeed, 6}).At(17, 1, {0, 0, mod::SetSpeed, 0x7D})
        .RestAndEnd(18);
    return module;
}

Module FineSlides() {
    Module module = BaseModule(1);
    // A fine slide moves the period once a row, whatever the speed: 428 becomes 424, then loses 15
    // on each of five rows and ends at 349.
    Score(module, 0)
        .At(0, 0, {Note(12), Pluck, mod::Extended, Ext(mod::FinePortaUp, 4)})
        .Hold(1, 5, 0, mod::Extended, Ext(mod::FinePortaUp, 0xF))
        .At(4, 1, {Note(1), QuietSquare, mod::Extended, Ext(mod::FinePortaDown, 0xF)})
        .Hold(5, 4, 1, mod::Extended, Ext(mod::FinePortaDown, 3))
        .RestAndEnd(9);
    return module;
}

// ProTracker's glissando takes the first note at or above the slide in
// pitch, libxmp the nearest: these slides stay where both agree.
Module Glissando() {
    Module module = BaseModule(1);
    // The speeds are the distances between the notes' periods: 428 to 404 is 24 and 404 to 381 is
    // 23, so one tick lands exactly on the note. On the way back, 381 + 24 is 405, which both
    // players take as 404. With the glissando off, the last slide is smooth.
    Score(module, 0)
        .At(0, 0, {Note(12), LoopedSquare, mod::Extended, Ext(mod::Glissando, 1)})
        .At(1, 0, {Note(13), 0, mod::TonePorta, 24}).At(2, 0, {Note(14), 0, mod::TonePorta, 23})
        .At(3, 0, {Note(12), 0, mod::TonePorta, 24}).At(4, 0, {0, 0, mod::TonePorta, 0})
        .At(5, 0, {0, 0, mod::Extended, Ext(mod::Glissando, 0)}).At(6, 0, {Note(8), 0, mod::TonePorta, 0x05})
        .Hold(7, 3, 0, mod::TonePorta, 0)
        .RestAndEnd(10);
    return module;
}

// Vibrato square then sine again, tremolo square. (ProTracker's ramp, and
// its position kept over a new note, are not libxmp's: see the quirk tests.)
Module Waveforms() {
    Module module = BaseModule(1);
    // A cell holds one effect, so the waveform is set on a row before the vibrato or tremolo that
    // uses it. On row 10 a new note comes with parameter 0 and keeps speed and depth 4.
    Score(module, 0)
        .At(0, 0, {Note(12), Pluck, mod::Extended, Ext(mod::VibratoWaveform, 2)})
        .Hold(1, 5, 0, mod::Vibrato, 0x5A).At(6, 0, {Note(14), Pluck, mod::Extended, Ext(mod::VibratoWaveform, 0)})
        .Hold(7, 3, 0, mod::Vibrato, 0x44)
        .At(10, 0, {Note(16), Pluck, mod::Vibrato, 0}).Hold(11, 2, 0, mod::Vibrato, 0)
        .At(0, 1, {Note(19), QuietSquare, mod::Extended, Ext(mod::TremoloWaveform, 2)})
        .Hold(1, 5, 1, mod::Tremolo, 0x47, QuietSquare).At(6, 1, {Note(19), QuietSquare, 0, 0})
        .RestAndEnd(13);
    return module;
}

Module Finetunes() {
    Module module = BaseModule(1);
    // The finetune is a signed digit: 7 is the highest, 8 means -8, 0xF means -1 and 0xB means -5.
    // The notes on rows 8 and 10 name no instrument, so their finetune comes from the effect
    // alone.
    Score(module, 0)
        .At(0, 0, {Note(12), SharpSquare, 0, 0}).At(2, 0, {Note(12), FlatSquare, 0, 0})
        .At(4, 0, {Note(12), Pluck, mod::Extended, Ext(mod::SetFinetune, 7)})
        .At(6, 0, {Note(24), Pluck, mod::Extended, Ext(mod::SetFinetune, 8)})
        .At(8, 0, {Note(35), 0, mod::Extended, Ext(mod::SetFinetune, 0xF)})
        .At(10, 0, {Note(5), 0, mod::Extended, Ext(mod::SetFinetune, 0xB)})
        .At(0, 1, {Note(7), FlatSquare, mod::PortaUp, 2}).Hold(1, 3, 1, mod::PortaUp, 2)
        .Fade(4, 1)
        .RestAndEnd(12);
    return module;
}

Module PatternLoops() {
    Module module = BaseModule(1);
    // Each channel keeps its own loop. Channel 1 repeats rows 1 to 3 twice more and channel 2 rows
    // 5 to 7 once more, so 17 rows are played before the rest: 1 + 9 + 1 + 6.
    Score(module, 0)
        .At(0, 0, {Note(12), LoopedSquare, 0, 0}).At(1, 1, {0, 0, mod::Extended, Ext(mod::PatternLoop, 0)})
        .At(2, 0, {Note(14), Pluck, 0, 0}).At(3, 1, {0, 0, mod::Extended, Ext(mod::PatternLoop, 2)})
        .At(4, 0, {Note(16), LoopedSquare, 0, 0}).At(5, 2, {0, 0, mod::Extended, Ext(mod::PatternLoop, 0)})
        .At(6, 0, {Note(19), QuietSquare, 0, 0}).At(7, 2, {0, 0, mod::Extended, Ext(mod::PatternLoop, 1)})
        .RestAndEnd(8);
    return module;
}

Module Retriggers() {
    Module module = BaseModule(1);
    // The parameter is the distance in ticks: 2 starts the sample again on ticks 2 and 4, 1 on
    // every tick, and 0 not at all.
    Score(module, 0)
        .At(0, 0, {Note(12), Pluck, mod::Extended, Ext(mod::Retrigger, 2)})
        .Hold(1, 3, 0, mod::Extended, Ext(mod::Retrigger, 3))
        .At(4, 0, {Note(19), Pluck, mod::Extended, Ext(mod::Retrigger, 1)})
        .At(5, 0, {0, 0, mod::Extended, Ext(mod::Retrigger, 0)})
        .RestAndEnd(8);
    return module;
}

Module FineVolumeSlides() {
    Module module = BaseModule(1);
    // One step a row, into both limits: 64 goes to 56, 41, 26, 11 and then stays at 0, while 40
    // goes to 45, 52, 59 and then stays at 64.
    Score(module, 0)
        .At(0, 0, {Note(12), LoopedSquare, mod::Extended, Ext(mod::FineVolumeDown, 8)})
        .Hold(1, 8, 0, mod::Extended, Ext(mod::FineVolumeDown, 0xF))
        .At(0, 1, {Note(16), QuietSquare, mod::Extended, Ext(mod::FineVolumeUp, 5)})
        .Hold(1, 6, 1, mod::Extended, Ext(mod::FineVolumeUp, 7))
        .RestAndEnd(10);
    return module;
}

Module NoteCuts() {
    Module module = BaseModule(1);
    // A cut on tick 0 silences the note as it starts, and one on tick 9 never comes in a row of
    // six ticks. On channel 1 the cut meets a note that began two rows before.
    Score(module, 0)
        .At(0, 0, {Note(12), LoopedSquare, mod::Extended, Ext(mod::NoteCut, 3)})
        .At(2, 0, {Note(14), LoopedSquare, mod::Extended, Ext(mod::NoteCut, 0)})
        .At(4, 0, {Note(16), LoopedSquare, mod::Extended, Ext(mod::NoteCut, 9)})
        .At(1, 1, {Note(19), QuietSquare, 0, 0}).At(3, 1, {0, 0, mod::Extended, Ext(mod::NoteCut, 1)})
        .RestAndEnd(6);
    return module;
}

// ProTracker takes a delayed note's instrument at once, libxmp when the
// note starts: these delayed notes keep the channel's instrument.
Module NoteDelays() {
    Module module = BaseModule(1);
    // The note before sounds on until the delayed one starts. Tick 5 is the last of the row, so a
    // longer delay would drop the note.
    Score(module, 0)
        .At(0, 0, {Note(12), LoopedSquare, 0, 0}).At(2, 0, {Note(19), 0, mod::Extended, Ext(mod::NoteDelay, 3)})
        .At(4, 0, {Note(14), 0, mod::Extended, Ext(mod::NoteDelay, 1)})
        .At(0, 1, {Note(20), Pluck, 0, 0}).At(3, 1, {Note(24), 0, mod::Extended, Ext(mod::NoteDelay, 5)})
        .RestAndEnd(6);
    return module;
}

// The funk repeat at three speeds and stopped, on loops (as the engine
// places them repeated) and on a sample without one.
Module InvertLoops() {
    Module module = BaseModule(1);
    Score(module, 0)
        .At(0, 0, {Note(12), LoopedSquare, mod::Extended, Ext(mod::InvertLoop, 7)})
        .At(6, 0, {0, 0, mod::Extended, Ext(mod::InvertLoop, 0xF)}).At(10, 0, {0, 0, mod::Extended, Ext(mod::InvertLoop, 0)})
        .At(0, 1, {Note(19), QuietSquare, mod::Extended, Ext(mod::InvertLoop, 0xC)})
        .At(2, 2, {Note(12), Pluck, mod::Extended, Ext(mod::InvertLoop, 0xF)})
        .RestAndEnd(12);
    return module;
}

Module PatternDelays() {
    Module module = BaseModule(1);
    // The parameter counts repeats of the row: with 2 it lasts 18 ticks and with 1 it lasts 12.
    // The note beside the first delay must not start again in the repeats.
    Score(module, 0)
        .At(0, 0, {Note(12), LoopedSquare, 0, 0}).At(1, 1, {Note(16), Pluck, mod::Extended, Ext(mod::PatternDelay, 2)})
        .At(2, 0, {Note(19), QuietSquare, 0, 0}).At(4, 1, {0, 0, mod::Extended, Ext(mod::PatternDelay, 1)})
        .At(5, 0, {Note(14), Pluck, 0, 0})
        .RestAndEnd(7);
    return module;
}

// Instruments given to channels whose samples have ended (or whose slot
// was empty): without a note, and with a tone-portamento note.
Module InstrumentSwaps() {
    Module module = BaseModule(1);
    // By row 8, 0.96 s at tempo 125, the 6000 bytes of the pluck have run out: at C-2 they last
    // about 0.72 s, and at G-2 less.
    Score(module, 0)
        .At(0, 0, {Note(12), Pluck, 0, 0}).At(8, 0, {0, QuietSquare, 0, 0})
        .At(0, 1, {Note(16), 9, 0, 0}).At(2, 1, {0, LoopedSquare, 0, 0})
        .At(0, 2, {Note(19), Pluck, 0, 0}).At(8, 2, {Note(20), FlatSquare, mod::TonePorta, 0x08})
        .RestAndEnd(12);
    return module;
}

// Arpeggios past B-3: into the 0 after the row and the next finetune's row.
Module ArpeggiosPastTheTop() {
    Module module = BaseModule(1);
    // A finetune's row has 36 periods and a 0 after them. From note 33, 3 semitones reach that 0
    // (36) and 15 reach note 11 of the next row (48 - 37); from note 30, 7 and 12 reach notes 0
    // and 5 of it.
    Score(module, 0)
        .At(0, 0, {Note(33), LoopedSquare, mod::Arpeggio, 0x3F}).Hold(1, 3, 0, mod::Arpeggio, 0x3F)
        .At(0, 1, {Note(30), SharpSquare, mod::Arpeggio, 0x7C}).Hold(1, 3, 1, mod::Arpeggio, 0x7C)
        .RestAndEnd(4);
    return module;
}

}  // namespace

// The index counts semitones from C-1, at finetune 0, and must be below mod::NoteCount: 12 is C-2,
// period 428, and 35 is B-3, period 113.
uint16_t Note(int index) { return mod::Periods[index]; }

// Cells number instruments from 1, with 0 for none, hence the - 1 for the array. The pluck has no
// loop and ends; the others sound until something stops them. The order plays each pattern once,
// and a song that wants another assigns its own.
Module BaseModule(size_t patterns) {
    Module module;
    module.title = "fixture";
    module.instruments[LoopedSquare - 1] = Looped("square", Square(32), 0, mod::MaxVolume);
    module.instruments[QuietSquare - 1] = Looped("quiet square", Square(16), 0, 40);
    module.instruments[Pluck - 1] = {"pluck", DecayingTone(6000), 0, mod::MaxVolume, 0, 0};
    module.instruments[SharpSquare - 1] = Looped("sharp square", Square(32), 3, mod::MaxVolume);
    module.instruments[FlatSquare - 1] = Looped("flat square", Square(24), -5, 50);
    module.patterns.resize(patterns);
    for (size_t i = 0; i < patterns; ++i) module.order.push_back(static_cast<uint8_t>(i));
    return module;
}

std::vector<Fixture> TempoChanges() { return {{"SpeedAndTempo", SpeedsAndTempos()}}; }

std::vector<Fixture> ProTrackerCases() {
    return {{"InstrumentSwap", InstrumentSwaps()}, {"ArpeggioPastTheTop", ArpeggiosPastTheTop()}};
}

Bytes GarbagePastTheSong() {
    Bytes file = mod::WriteModule(PatternBreaks());
    // The song has three positions, so the entries from 3 on become 0x83 up to 0xFF. None of them
    // is a pattern of the file, so a reader that counted patterns by these entries would ask for
    // far more than there are.
    for (uint16_t i = file[mod::SongLengthAt]; i < mod::OrderCount; ++i) file[mod::OrderAt + i] = static_cast<uint8_t>(0x80 + i);
    return file;
}

Module BusyModule() {
    Module module = BaseModule(1);
    constexpr uint8_t Effects[][2] = {{mod::Vibrato, 0x46}, {mod::Arpeggio, 0x37}, {mod::Tremolo, 0x34}, {mod::PortaUp, 1}};
    constexpr Instrument Instruments[] = {LoopedSquare, SharpSquare, QuietSquare, FlatSquare};
    for (int row = 0; row < mod::Rows; ++row)
        for (int channel = 0; channel < mod::Channels; ++channel) {
            // A note starts on every second row, on channels 0 to 3 in turn, and the effects run
            // on all rows. The remainder keeps the notes between 12 and 35, within the period
            // table.
            const bool note = row % 8 == channel * 2;
            module.patterns[0][row][channel] = {note ? Note(12 + (row + channel * 5) % 24) : uint16_t{0},
                                                static_cast<uint8_t>(note ? Instruments[channel] : 0), Effects[channel][0],
                                                Effects[channel][1]};
        }
    return module;
}

Module TwoWordLoops() {
    Module module = BaseModule(1);
    for (int channel = 0; channel < mod::Channels; ++channel) {
        // Four bytes are a very short loop: at B-3 the Amiga reads about 31400 bytes a second, so
        // a mixer at 12000 Hz steps 2.6 bytes a sample and has to wrap more often than every
        // second sample.
        module.instruments[channel] = Looped("two words", {100, 40, -100, -40}, 0, mod::MaxVolume);
        module.patterns[0][0][channel] = {Note(35), static_cast<uint8_t>(channel + 1), 0, 0};
    }
    return module;
}

namespace {

// The fixture instruments at finetune 0 and volume 64, notes of every
// instrument in both patterns.
Module PlainModule() {
    Module module = BaseModule(2);
    for (mod::Instrument& instrument : module.instruments) {
        instrument.finetune = 0;
        instrument.volume = mod::MaxVolume;
    }
    // One note on every fourth row, with channel, pitch and instrument all taken from row / 4: row
    // 20 has note 17 on channel 1 with instrument 1.
    for (int pattern = 0; pattern < 2; ++pattern)
        for (int row = 0; row < mod::Rows; row += 4)
            module.patterns[pattern][row][row / 4 % mod::Channels] = {Note(12 + row / 4), static_cast<uint8_t>(row / 4 % 5 + 1), 0, 0};
    return module;
}

constexpr size_t PatternsAt = mod::HeaderBytes;

// Module files keep the high byte first. Bits above the low 16 are dropped, which lets PutLong
// pass its whole value for the second word.
void PutWord(Bytes& file, size_t at, uint32_t value) {
    file[at] = static_cast<uint8_t>(value >> 8);
    file[at + 1] = static_cast<uint8_t>(value);
}

void PutLong(Bytes& file, size_t at, uint32_t value) {
    PutWord(file, at, value >> 16);
    PutWord(file, at + 2, value);
}

}  // namespace

Bytes ModsGraveFile(bool proTracker) {
    Module module = PlainModule();
    // This volume is the twin's one difference; both files get the added channels below and have
    // the same size.
    if (proTracker) module.instruments[2].volume = mod::MaxVolume - 1;
    Bytes file = mod::WriteModule(module);
    // The other four channels after each pattern's four.
    const size_t patterns = module.patterns.size();
    // From the last pattern to the first, so that an insertion does not move the places still to
    // come. Two patterns become pattern 0, 1024 zeros, pattern 1, 1024 zeros.
    for (size_t pattern = patterns; pattern-- > 0;)
        file.insert(file.begin() + PatternsAt + (pattern + 1) * mod::PatternBytes, mod::PatternBytes, 0);
    return file;
}

Bytes UnicFile() {
    const Module module = PlainModule();
    Bytes file = mod::WriteModule(module);
    const size_t cells = module.patterns.size() * mod::Rows * mod::Channels;
    // Each cell: note number (1 = C-1) and the instrument's high bit, then
    // its low bits and the effect, then the parameter.
    Bytes patterns;
    for (const mod::Pattern& pattern : module.patterns)
        for (const mod::Row& row : pattern)
            for (const Cell& cell : row) {
                uint8_t note = 0;
                while (cell.period && note < mod::NoteCount && mod::Periods[note] != cell.period) ++note;
                // The instrument's bit 4 moves up to bit 6, clear of the note. C-2 with instrument
                // 3 and no effect becomes 0x0D, 0x30, 0x00.
                patterns.push_back(static_cast<uint8_t>((cell.period ? note + 1 : 0) | (cell.instrument & 0x10) << 2));
                patterns.push_back(static_cast<uint8_t>((cell.instrument & 0x0F) << 4 | cell.effect));
                patterns.push_back(cell.parameter);
            }
    // The header still promises cells of four bytes. For 512 cells, 2048 bytes go and 1536 come,
    // which leaves the file 512 bytes short.
    file.erase(file.begin() + PatternsAt, file.begin() + PatternsAt + cells * mod::CellBytes);
    file.insert(file.begin() + PatternsAt, patterns.begin(), patterns.end());
    return file;
}

Bytes SoundTrackerFile(const Module& module, uint8_t tempo) {
    const Bytes file = mod::WriteModule(module);
    Bytes tracker(file.begin(), file.begin() + mod::InstrumentsAt + mod::SoundTrackerInstruments * mod::InstrumentBytes);
    // This format counts the loop's start in bytes, ProTracker's in words: a loop from byte 400 is
    // written as 400, not 200.
    for (uint16_t i = 0; i < mod::SoundTrackerInstruments; ++i)
        PutWord(tracker, mod::InstrumentsAt + i * mod::InstrumentBytes + mod::LoopStartAt, module.instruments[i].loopStart);
    tracker.push_back(file[mod::SongLengthAt]);
    // The tempo stands where ProTracker has its restart byte, and no signature follows the order.
    tracker.push_back(tempo);
    tracker.insert(tracker.end(), file.begin() + mod::OrderAt, file.begin() + mod::OrderAt + mod::OrderCount);
    size_t sampleBytes = 0;
    // Samples are stored in whole words, so an odd length counts one byte more. The sum ends the
    // copy after the last instrument this format has.
    for (uint16_t i = 0; i < mod::SoundTrackerInstruments; ++i) sampleBytes += (module.instruments[i].data.size() + 1) / 2 * 2;
    const auto patterns = file.begin() + mod::HeaderBytes;
    tracker.insert(tracker.end(), patterns, patterns + long(module.patterns.size() * mod::PatternBytes + sampleBytes));
    return tracker;
}

Module SoundTrackerSong() {
    Module module = BaseModule(2);
    std::vector<int8_t> attackThenLoop = DecayingTone(400);
    const std::vector<int8_t> loop = Square(64);
    attackThenLoop.insert(attackThenLoop.end(), loop.begin(), loop.end());
    // The other instruments loop from 0, where bytes and words are the same number; this one's
    // loop behind a 400-byte attack shows whether the start is read in the right unit.
    module.instruments[5] = {"st-01:strings", attackThenLoop, 0, 48, 400, 64};
    Score(module, 0)
        .At(0, 0, {Note(12), 6, mod::Arpeggio, 0x37}).Hold(1, 7, 0, mod::Arpeggio, 0x37)
        .At(8, 0, {Note(14), Pluck, mod::PortaUp, 0x02}).Hold(9, 3, 0, mod::PortaUp, 0x02)
        .At(0, 1, {Note(19), QuietSquare, mod::SetVolume, 0x20}).At(4, 1, {Note(7), 6, mod::PortaDown, 0x03})
        .Hold(5, 4, 1, mod::PortaDown, 0x03).At(10, 2, {Note(24), LoopedSquare, mod::SetSpeed, 4})
        .RestAndEnd(14);
    Score(module, 1)
        .At(0, 0, {Note(17), 6, 0, 0}).At(3, 1, {Note(12), Pluck, mod::SetVolume, 0x30})
        .At(6, 0, {0, 0, mod::VolumeSlide, 0x04}).Hold(7, 4, 0, mod::VolumeSlide, 0x04)
        .At(12, 3, {0, 0, mod::PatternBreak, 0});
    return module;
}

Module UltimateSoundTrackerSong() {
    Module module = BaseModule(1);
    // These are the two base instruments with a finetune other than 0.
    module.instruments[SharpSquare - 1].finetune = module.instruments[FlatSquare - 1].finetune = 0;
    constexpr uint8_t Arpeggio = mod::UltimateArpeggio, Bend = mod::UltimatePitchBend;
    // No fade or pattern break ends this song, so the pattern runs through all its rows.
    Score(module, 0)
        .At(0, 0, {Note(12), LoopedSquare, Arpeggio, 0x37}).Hold(1, 7, 0, Arpeggio, 0x37)
        .At(8, 0, {Note(17), LoopedSquare, Arpeggio, 0x47}).Hold(9, 5, 0, Arpeggio, 0x47)
        .At(0, 1, {Note(19), QuietSquare, Bend, 0x03}).Hold(1, 5, 1, Bend, 0x03)
        .At(8, 1, {Note(14), QuietSquare, Bend, 0x20}).Hold(9, 6, 1, Bend, 0x20)
        .At(2, 2, {Note(24), SharpSquare, Bend, 0x05}).Hold(3, 4, 2, Bend, 0x05)
        .At(12, 3, {Note(7), FlatSquare, Bend, 0x40}).Hold(13, 3, 3, Bend, 0x40)
        .At(18, 0, {Note(12), QuietSquare, 0, 0});
    return module;
}

Bytes UnicFileOfProTrackersSize() {
    Bytes file = UnicFile();
    const size_t patterns = PlainModule().patterns.size();
    // One zero byte for each cell makes up for the fourth byte it lacks: 512 for two patterns.
    // They stand at the end, so the patterns and samples stay where UnicFile put them.
    file.resize(file.size() + patterns * mod::Rows * mod::Channels * (mod::CellBytes - 3), 0);
    return file;
}

Bytes NoiseRunnerFile(bool proTracker) {
    const Module module = PlainModule();
    Bytes file = mod::WriteModule(module);
    // The instrument records from the file's start: a zero byte, volume,
    // sample address, length, loop address, loop length, finetune. Only the
    // addresses' differences count: these samples lie at 0, which keeps the
    // lengths ProTracker's header would read short of the file.
    std::fill(file.begin(), file.begin() + mod::SongLengthAt, 0);
    // Records of 16 bytes for 31 instruments fill 496 bytes, well before the song length, which
    // stays with the order and signature as WriteModule wrote them.
    for (uint16_t i = 0; i < mod::InstrumentCount; ++i) {
        const mod::Instrument& instrument = module.instruments[i];
        const size_t at = i * 16u;
        file[at + 1] = instrument.volume;
        PutWord(file, at + 6, static_cast<uint32_t>((instrument.data.size() + 1) / 2));
        PutLong(file, at + 8, instrument.loopStart);
        // Lengths are in words, and a loop of one word stands for none, as in ProTracker's own
        // header.
        PutWord(file, at + 12, instrument.loopLength ? instrument.loopLength / 2 : 1);
    }
    // Cells of effect * 4, parameter, note * 2 (1 = C-1), instrument * 8.
    size_t at = PatternsAt;
    for (const mod::Pattern& pattern : module.patterns)
        for (const mod::Row& row : pattern)
            for (const Cell& cell : row) {
                uint8_t note = 0;
                while (cell.period && note < mod::NoteCount && mod::Periods[note] != cell.period) ++note;
                // All four bytes are multiples of a small number except the parameter: C-2 with
                // instrument 3 and no effect becomes 0, 0, 26, 24.
                file[at] = static_cast<uint8_t>(cell.effect * 4);
                file[at + 1] = cell.parameter;
                file[at + 2] = static_cast<uint8_t>(cell.period ? (note + 1) * 2 : 0);
                file[at + 3] = static_cast<uint8_t>(cell.instrument * 8);
                at += mod::CellBytes;
            }
    // This is the instrument byte of channel 1 on row 0, an empty cell; 1 is no multiple of 8, so
    // that cell cannot be NoiseRunner's.
    if (proTracker) file[PatternsAt + 7] = 0x01;
    return file;
}

Bytes AdpcmFile(bool proTracker) {
    Module module = PlainModule();
    // The twin carries the same mark, but at the start of the second sample instead of the first.
    mod::Instrument& packed = module.instruments[proTracker ? 1 : 0];
    const char mark[] = "ADPCM";
    // Five letters without the closing zero, written over the sample's first bytes, so its length
    // and the file's size stay the same.
    std::copy(mark, mark + 5, packed.data.begin());
    return mod::WriteModule(module);
}

std::vector<Fixture> EffectFamilies() {
    std::vector<Fixture> families = SteadyTempoFamilies();
    for (Fixture& fixture : TempoChanges()) families.push_back(std::move(fixture));
    return families;
}

std::vector<Fixture> SteadyTempoFamilies() {
    return {
        {"Arpeggio", Arpeggios()},          {"Slides", Slides()},
        {"TonePortamento", TonePortamento()}, {"Vibrato", Vibratos()},
        {"Tremolo", Tremolos()},            {"VolumeSlide", VolumeSlides()},
        {"SetVolume", SetVolumes()},        {"SampleOffset", SampleOffsets()},
        {"PositionJump", PositionJumps()},  {"PatternBreak", PatternBreaks()},
        {"FineSlides", FineSlides()},
        {"Glissando", Glissando()},         {"Waveforms", Waveforms()},
        {"Finetune", Finetunes()},          {"PatternLoop", PatternLoops()},
        {"Retrigger", Retriggers()},        {"FineVolumeSlides", FineVolumeSlides()},
        {"NoteCut", NoteCuts()},            {"NoteDelay", NoteDelays()},
        {"PatternDelay", PatternDelays()},  {"InvertLoop", InvertLoops()},
    };
}

}  // namespace player_test
