// Screenshots of the virtual PC's screen as PNG files.
#pragma once

#include <string>

#include "machines/pc/shown_frame.h"

namespace host {

// Writes `frame` as a 320x200 RGB PNG (an OutputFile); returns false on
// failure, with what `path` held before left as it was.
bool WriteScreenshot(const pc::ShownFrame& frame, const std::string& path);

}  // namespace host
