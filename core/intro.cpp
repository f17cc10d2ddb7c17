/*
 * Runs the whole show once, from platform start-up to exit. Sound is settled and the glyph tables
 * are located before graphics mode is set and the picture loaded; the scroller then holds control
 * until it returns. PrepareMusic has to precede the checks of MusicSettings, which decide both the
 * start and the stop of the player.
 */
#include "core/intro.h"

#include "core/glyph_tables.h"
#include "core/scroller.h"
#include "effects/dots.h"
#include "music/music_settings.h"
#include "music/prepare_music.h"
#include "picture/intro_palette.h"
#include "picture/load_picture.h"
#include "platform/platform.h"
#include "platform/player.h"

GlyphTable LowFont;
GlyphTable HighFont;

namespace {
constexpr ScrollText OwnExecutable = MakeText("dorvane.exe");
// Offset first: FF00:0A6E is linear 0xFF000 + 0x0A6E = 0xFFA6E.
constexpr FarPtr RomGlyphs = {0x0A6E, 0xFF00};
// The entry of vector 1Fh, four bytes a vector: 0x1F * 4 = 0x7C.
constexpr FarPtr HighGlyphsVector = {0x1F * 4, 0x0000};

bool MusicPlayerPrepared() { return MusicSettings.SoundDevice == SoundBlaster; }

void CaptureGlyphTables() {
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
    ShowingSecond = 0;
    ShowingFirst = 1;
    LoadPicture(OwnExecutable);
    SetIntroPalette();
    if (MusicPlayerPrepared())
        PlayerStart(MusicSettings.MusicStatus, MusicSettings.SoundDevice, MusicSettings.MixRate,
                    MusicSettings.PlayerOption, MusicSettings.RepeatMode, MusicSettings.ModuleName);
    RunScroller();
    if (MusicPlayerPrepared()) PlayerStop();
    SetVideoMode(TextMode);
    ExitProgram(0);
}
