#!/bin/sh
# The music a headless run records is our engine's render of the module
# from its first sample, byte for byte what the page's worklet renders
# (render_music is its host build): the Sound Blaster's 8-bit mono samples
# at 12000 Hz, for each module given as tolvu.mod.
#   record_audio_is_the_engines_render.sh DORVANE RENDER_MUSIC DORVANE_EXE WORK_DIR MODULE...
set -eu
dorvane=$1 render=$2 program=$3 work=$4
shift 4
failed=0
for module in "$@"; do
  name=$(basename "$module" .mod)
  drive=$work/$name
  rm -rf "$drive" && mkdir -p "$drive"
  cp "$program" "$drive/dorvane.exe"
  cp "$module" "$drive/tolvu.mod"
  "$dorvane" --headless --key-after-frames 3960 --drive "$drive" --record-audio "$drive/music.wav"
  # RIFF, WAVE, fmt: PCM, one channel, 12000 Hz, 12000 B/s, 1-byte samples of 8 bits.
  format=$(od -An -tx1 -j20 -N16 "$drive/music.wav" | tr -d ' \n')
  if [ "$format" != 01000100e02e0000e02e000001000800 ]; then
    echo "$name: not 8-bit mono at 12000 Hz: $format"; failed=1; continue
  fi
  bytes=$(($(stat -c %s "$drive/music.wav") - 44))
  if [ "$bytes" -lt 480000 ]; then
    echo "$name: only $bytes samples"; failed=1; continue
  fi
  tail -c "$bytes" "$drive/music.wav" >"$drive/recorded.raw"
  "$render" "$drive/tolvu.mod" 12000 "$bytes" >"$drive/rendered.raw"
  if cmp -s "$drive/recorded.raw" "$drive/rendered.raw"; then
    echo "$name: $bytes samples, the engine's"
  else
    echo "$name: the recording departs from the engine's render at $(cmp "$drive/recorded.raw" "$drive/rendered.raw" | sed 's/.*byte //')"
    failed=1
  fi
done
exit $failed
