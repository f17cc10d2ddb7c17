/*
 * Runs the intro from start-up to exit: settings and random seed first, then dots, picture and
 * palette, then the scroller between starting and stopping the music. The glyph tables are
 * globals, filled before the scroller runs. The last step ends the program, so control never
 * returns to the caller.
 */
#include "intro/machine.h"

#include "hardware/bios_rom.h"
#include "intro/glyph_tables.h"
#include "intro/scroller.h"
#include "intro/dots.h"
#include "intro/music_settings.h"
#include "intro/prepare_music.h"
#include "intro/intro_palette.h"
#include "intro/load_picture.h"
#include "intro/module_player.h"

GlyphTable LowFont;
GlyphTable HighFont;

namespace {
constexpr auto OwnExecutable = MakeFixedText(ExecutableFileName);
constexpr FarPtr HighGlyphsVector = VectorEntry(bios::HighGlyphsVector);
// The ROM's glyphs of codes 0-127 through a segment of their own.
constexpr FarPtr RomGlyphs = {0x0A6E, 0xFF00};
// FF00:0A6E and F000:FA6E both come to linear FFA6Eh.
static_assert(Linear(RomGlyphs) == Linear(bios::RomGlyphs));

bool MusicPlayerPrepared() { return MusicSettings.SoundDevice == SoundBlaster; }

void CaptureGlyphTables() {
    // Vector 1Fh's entry is at 0000:007C: the offset there, the segment at 007E.
    HighFont.offset = ReadFarWord(HighGlyphsVector);
    HighFont.segment = ReadFarWord({HighGlyphsVector.offset + 2, HighGlyphsVector.segment});
    LowFont = RomGlyphs;
}
}  // namespace

void RunIntro() {
    StartPlatform();
    PrepareMusic();
    Randomize();
    CaptureGlyphTables();
    PlaceDots();
    SetVideoMode(GraphicsMode);
    ShowingFirst = 1;
    LoadPicture(OwnExecutable);
    // Must follow LoadPicture, which loads registers 0-254 from the picture's palette and would
    // overwrite these colours.
    SetIntroPalette();
    if (MusicPlayerPrepared())
        PlayerStart(MusicSettings.MusicStatus, MusicSettings.SoundDevice, MusicSettings.MixRate,
                    MusicSettings.PlayerOption, MusicSettings.RepeatMode, MusicSettings.ModuleName);
    RunScroller();
    // The same test as before PlayerStart, so a player that was never started is not stopped.
    if (MusicPlayerPrepared()) PlayerStop();
    SetVideoMode(TextMode);
    ExitProgram(0);
}
