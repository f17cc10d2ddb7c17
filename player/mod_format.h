// The four-channel, 31-instrument MOD file: where its parts lie and what
// its numbers mean. Shared by our engine's loader and the build's composer.
#pragma once

#include <stdint.h>

namespace mod {

constexpr uint16_t TitleBytes = 20;

// Each instrument: name, length in words (big-endian), finetune (low
// nibble, signed), volume (0-64), loop start and loop length in words.
constexpr uint16_t InstrumentCount = 31;
constexpr uint16_t InstrumentsAt = TitleBytes;
constexpr uint16_t InstrumentBytes = 30;
constexpr uint16_t InstrumentNameBytes = 22;
constexpr uint16_t LengthAt = 22;
constexpr uint16_t FinetuneAt = 24;
constexpr uint16_t VolumeAt = 25;
constexpr uint16_t LoopStartAt = 26;
constexpr uint16_t LoopLengthAt = 28;
constexpr uint16_t NoLoopWords = 1;  // a loop of one word or none plays once

constexpr uint16_t SongLengthAt = 950;
constexpr uint16_t RestartAt = 951;
constexpr uint16_t OrderAt = 952;
constexpr uint16_t OrderCount = 128;
constexpr uint16_t SignatureAt = 1080;
constexpr uint16_t SignatureBytes = 4;
constexpr uint16_t HeaderBytes = 1084;

// Patterns follow the header: 64 rows of 4 channels of 4-byte cells.
// A cell: instrument high nibble and 12-bit period, then instrument low
// nibble and effect, then the effect's parameter.
constexpr uint16_t Channels = 4;
constexpr uint16_t Rows = 64;
constexpr uint16_t CellBytes = 4;
constexpr uint16_t PatternBytes = Rows * Channels * CellBytes;

constexpr uint8_t MaxVolume = 64;

// ProTracker's periods, C-1 to B-3 (twelve notes an octave), one row per
// finetune in the order the file stores it: 0 to 7, then -8 to -1.
constexpr uint16_t Octaves = 3;
constexpr uint16_t NotesPerOctave = 12;
constexpr uint16_t NoteCount = Octaves * NotesPerOctave;
constexpr uint16_t FinetuneCount = 16;
inline constexpr uint16_t FinetunePeriods[FinetuneCount][NoteCount] = {
    {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453, 428, 404, 381, 360, 339, 320,
     302, 285, 269, 254, 240, 226, 214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113},
    {850, 802, 757, 715, 674, 637, 601, 567, 535, 505, 477, 450, 425, 401, 379, 357, 337, 318,
     300, 284, 268, 253, 239, 225, 213, 201, 189, 179, 169, 159, 150, 142, 134, 126, 119, 113},
    {844, 796, 752, 709, 670, 632, 597, 563, 532, 502, 474, 447, 422, 398, 376, 355, 335, 316,
     298, 282, 266, 251, 237, 224, 211, 199, 188, 177, 167, 158, 149, 141, 133, 125, 118, 112},
    {838, 791, 746, 704, 665, 628, 592, 559, 528, 498, 470, 444, 419, 395, 373, 352, 332, 314,
     296, 280, 264, 249, 235, 222, 209, 198, 187, 176, 166, 157, 148, 140, 132, 125, 118, 111},
    {832, 785, 741, 699, 660, 623, 588, 555, 524, 495, 467, 441, 416, 392, 370, 350, 330, 312,
     294, 278, 262, 247, 233, 220, 208, 196, 185, 175, 165, 156, 147, 139, 131, 124, 117, 110},
    {826, 779, 736, 694, 655, 619, 584, 551, 520, 491, 463, 437, 413, 390, 368, 347, 328, 309,
     292, 276, 260, 245, 232, 219, 206, 195, 184, 174, 164, 155, 146, 138, 130, 123, 116, 109},
    {820, 774, 730, 689, 651, 614, 580, 547, 516, 487, 460, 434, 410, 387, 365, 345, 325, 307,
     290, 274, 258, 244, 230, 217, 205, 193, 183, 172, 163, 154, 145, 137, 129, 122, 115, 109},
    {814, 768, 725, 684, 646, 610, 575, 543, 513, 484, 457, 431, 407, 384, 363, 342, 323, 305,
     288, 272, 256, 242, 228, 216, 204, 192, 181, 171, 161, 152, 144, 136, 128, 121, 114, 108},
    {907, 856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453, 428, 404, 381, 360, 339,
     320, 302, 285, 269, 254, 240, 226, 214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120},
    {900, 850, 802, 757, 715, 675, 636, 601, 567, 535, 505, 477, 450, 425, 401, 379, 357, 337,
     318, 300, 284, 268, 253, 238, 225, 212, 200, 189, 179, 169, 159, 150, 142, 134, 126, 119},
    {894, 844, 796, 752, 709, 670, 632, 597, 563, 532, 502, 474, 447, 422, 398, 376, 355, 335,
     316, 298, 282, 266, 251, 237, 223, 211, 199, 188, 177, 167, 158, 149, 141, 133, 125, 118},
    {887, 838, 791, 746, 704, 665, 628, 592, 559, 528, 498, 470, 444, 419, 395, 373, 352, 332,
     314, 296, 280, 264, 249, 235, 222, 209, 198, 187, 176, 166, 157, 148, 140, 132, 125, 118},
    {881, 832, 785, 741, 699, 660, 623, 588, 555, 524, 494, 467, 441, 416, 392, 370, 350, 330,
     312, 294, 278, 262, 247, 233, 220, 208, 196, 185, 175, 165, 156, 147, 139, 131, 123, 117},
    {875, 826, 779, 736, 694, 655, 619, 584, 551, 520, 491, 463, 437, 413, 390, 368, 347, 328,
     309, 292, 276, 260, 245, 232, 219, 206, 195, 184, 174, 164, 155, 146, 138, 130, 123, 116},
    {868, 820, 774, 730, 689, 651, 614, 580, 547, 516, 487, 460, 434, 410, 387, 365, 345, 325,
     307, 290, 274, 258, 244, 230, 217, 205, 193, 183, 172, 163, 154, 145, 137, 129, 122, 115},
    {862, 814, 768, 725, 684, 646, 610, 575, 543, 513, 484, 457, 431, 407, 384, 363, 342, 323,
     305, 288, 272, 256, 242, 228, 216, 203, 192, 181, 171, 161, 152, 144, 136, 128, 121, 114},
};
inline constexpr const uint16_t (&Periods)[NoteCount] = FinetunePeriods[0];

// The range slides keep a period in.
constexpr uint16_t MinPeriod = 113;
constexpr uint16_t MaxPeriod = 856;

// One half of ProTracker's vibrato and tremolo sine, 32 steps.
constexpr uint8_t SineSteps = 32;
inline constexpr uint8_t VibratoSine[SineSteps] = {
    0,   24,  49,  74,  97,  120, 141, 161, 180, 197, 212, 224, 235, 244, 250, 253,
    255, 253, 250, 244, 235, 224, 212, 197, 180, 161, 141, 120, 97,  74,  49,  24,
};

// The effects of a cell, and the E effects by their first parameter digit.
enum Effect : uint8_t {
    Arpeggio, PortaUp, PortaDown, TonePorta, Vibrato, TonePortaVolumeSlide, VibratoVolumeSlide,
    Tremolo, Panning, SampleOffset, VolumeSlide, PositionJump, SetVolume, PatternBreak, Extended,
    SetSpeed,
};
enum ExtendedEffect : uint8_t {
    Filter, FinePortaUp, FinePortaDown, Glissando, VibratoWaveform, SetFinetune, PatternLoop,
    TremoloWaveform, Unused, Retrigger, FineVolumeUp, FineVolumeDown, NoteCut, NoteDelay,
    PatternDelay, InvertLoop,
};

// Fxx: below this a speed (ticks a row), from it a tempo.
constexpr uint8_t FirstTempo = 0x20;
constexpr uint8_t StartSpeed = 6;
constexpr uint8_t StartTempo = 125;

// The four-channel signatures.
constexpr uint8_t SignatureCount = 4;
inline constexpr char Signatures[SignatureCount][SignatureBytes + 1] = {"M.K.", "M!K!", "4CHN", "FLT4"};

// The Amiga's PAL clock over two: a period p plays 3546895 / p samples a second.
constexpr uint32_t PaulaClock = 3546895;

}  // namespace mod
