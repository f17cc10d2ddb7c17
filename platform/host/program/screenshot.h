// Screenshots of the virtual PC's screen as PNG files.
#pragma once

#include <string>

#include "platform/host/shown_frame.h"

namespace host {

// Whether `path` can be written: tried at start-up, leaving no new file behind.
bool CanWrite(const std::string& path);

// Writes `frame` as a 320x200 RGB PNG; returns false on failure.
bool WriteScreenshot(const ShownFrame& frame, const std::string& path);

}  // namespace host
