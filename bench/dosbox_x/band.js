// The scroller's band in the frames DOSBox-X hands out: rows 167-174 of the
// 320x200 screen (each drawn as a block of frame pixels when the frame is
// larger), compared row by row with the frame before.
"use strict";

const BandTop = 167;
const BandRows = 8;
const ScreenWidth = 320;
const ScreenHeight = 200;
const MaxShift = 4;         // pixels a row may move between two frames
const ComparedColumns = 312; // left of where the new glyph column is drawn

class BandWatcher {
  constructor() { this.previous = null; }

  // The band's pixels, one number a pixel.
  band(data, channels, width, height) {
    const across = width / ScreenWidth, down = height / ScreenHeight;
    const rows = [];
    for (let row = 0; row < BandRows; ++row) {
      const line = new Uint32Array(ScreenWidth);
      const y = Math.floor((BandTop + row) * down);
      for (let x = 0; x < ScreenWidth; ++x) {
        const at = (y * width + Math.floor(x * across)) * channels;
        line[x] = data[at] << 16 | data[at + 1] << 8 | data[at + 2];
      }
      rows.push(line);
    }
    return rows;
  }

  // The shifts (0..MaxShift) under which `row` is `before` moved left.
  static shifts(row, before) {
    const found = [];
    for (let shift = 0; shift <= MaxShift; ++shift) {
      let same = true;
      for (let x = 0; x < ComparedColumns - shift && same; ++x) same = row[x] === before[x + shift];
      if (same) found.push(shift);
    }
    return found;
  }

  // {moved: pixels the whole band moved (0 still, -1 unknown), torn: rows
  // disagree, changed: some row matches no shift}
  look(data, channels, width, height) {
    if (!data || width < ScreenWidth || height < ScreenHeight) return {moved: -1, torn: false, changed: true};
    const rows = this.band(data, channels, width, height);
    const before = this.previous;
    this.previous = rows;
    if (!before) return {moved: -1, torn: false, changed: true};
    let common = null, changed = false, decided = new Set();
    for (let row = 0; row < BandRows; ++row) {
      const shifts = BandWatcher.shifts(rows[row], before[row]);
      if (shifts.length === 0) changed = true;
      if (shifts.length === 1) decided.add(shifts[0]);
      common = common === null ? shifts : common.filter((shift) => shifts.includes(shift));
    }
    if (changed) return {moved: -1, torn: false, changed: true};
    if (common.length === 0) return {moved: -1, torn: true, changed: false, rows: [...decided]};
    return {moved: common.length === 1 ? common[0] : -1, torn: false, changed: false};
  }
}
