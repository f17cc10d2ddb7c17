// The module file read into DOS memory of its own, part by part where our
// engine wants each, with the player's own DOS calls: a failure is a
// status, never a run-time error. In module_file.S; what it reads of the
// engine's song and the statuses it answers are named here for it, and
// module_file.cpp holds them to the C++ they come from.
#pragma once

#define MODULE_FILE_HEADER_BYTES 1084       // mod::HeaderBytes
#define MODULE_FILE_LONGEST_NAME 52         // LongestModuleName
#define MODULE_FILE_PLAYING 0               // PlayerPlaying
#define MODULE_FILE_CANNOT_READ 1           // PlayerCannotRead
#define MODULE_FILE_OUT_OF_MEMORY 4         // PlayerOutOfMemory
#define MODULE_FILE_PARTS 32                // the patterns, then mod::InstrumentCount samples
#define MODULE_FILE_PATTERN_SHIFT 10        // a pattern's bytes: 1 << 10
#define MODULE_FILE_SONG_PATTERNS 1         // offsetof(player::Song, patterns)
#define MODULE_FILE_SONG_PATTERNS_AT 6      // offsetof(player::Song, patternsAt)
#define MODULE_FILE_SONG_PARAGRAPHS 8       // offsetof(player::Song, paragraphs)
#define MODULE_FILE_SONG_SAMPLES 12         // offsetof(player::Song, samples)
#define MODULE_FILE_SAMPLE_BYTES 16         // sizeof(player::Sample)
#define MODULE_FILE_SAMPLE_FILE_OFFSET 0    // offsetof(player::Sample, fileOffset)
#define MODULE_FILE_SAMPLE_WORDS 4          // offsetof(player::Sample, words)
#define MODULE_FILE_SAMPLE_PARAGRAPH 6      // offsetof(player::Sample, paragraph)

#ifndef __ASSEMBLER__
#include <stdint.h>

#include "intro/machine.h"
#include "intro/module_player.h"
#include "player/song.h"

// Reads `name` into a block DOS allocates; `segment` is its first paragraph.
// Returns PlayerStart's status; with any but PlayerPlaying nothing stays
// allocated or open.
uint16_t LoadModule(TextView name, player::Song& song, uint16_t& segment);
#endif
