// What module_file.S takes from the engine and the player, held to them.
#include "machines/dos/module_file.h"

#include <stddef.h>

// The assembly works from the header's plain numbers, so each is compared here with the C++
// constant or layout it repeats; a change on one side alone stops the build.
static_assert(MODULE_FILE_HEADER_BYTES == mod::HeaderBytes);
static_assert(MODULE_FILE_LONGEST_NAME == LongestModuleName);
static_assert(MODULE_FILE_PLAYING == PlayerPlaying && MODULE_FILE_CANNOT_READ == PlayerCannotRead &&
              MODULE_FILE_OUT_OF_MEMORY == PlayerOutOfMemory);
// One part for all patterns and one for each instrument's sample: 1 + 31 = 32.
static_assert(MODULE_FILE_PARTS == 1 + mod::InstrumentCount);
// A shift by 10 turns a pattern count into bytes: 3 patterns are 3072.
static_assert(1 << MODULE_FILE_PATTERN_SHIFT == mod::PatternBytes);
static_assert(MODULE_FILE_SONG_PATTERNS == offsetof(player::Song, patterns));
static_assert(MODULE_FILE_SONG_PATTERNS_AT == offsetof(player::Song, patternsAt));
static_assert(MODULE_FILE_SONG_PARAGRAPHS == offsetof(player::Song, paragraphs));
static_assert(MODULE_FILE_SONG_SAMPLES == offsetof(player::Song, samples));
static_assert(MODULE_FILE_SAMPLE_BYTES == sizeof(player::Sample));
static_assert(MODULE_FILE_SAMPLE_FILE_OFFSET == offsetof(player::Sample, fileOffset));
static_assert(MODULE_FILE_SAMPLE_WORDS == offsetof(player::Sample, words));
static_assert(MODULE_FILE_SAMPLE_PARAGRAPH == offsetof(player::Sample, paragraph));
