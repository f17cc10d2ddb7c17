// Decides once, at start-up, whether the intro plays music.
#pragma once

// Probes for a Sound Blaster and sets MusicSettings.SoundDevice; with a card
// it also initialises the module player, fills MusicSettings and sets the
// four channel volumes. Nothing sounds yet.
void PrepareMusic();
