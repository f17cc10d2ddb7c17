// Screenshots of the virtual PC's screen as PNG files.
#pragma once

#include <string>

#include "machines/linux/output_file.h"
#include "machines/pc/shown_frame.h"

namespace host {

// Writes `frame` into `file` as a 320x200 RGB PNG and commits it; returns
// false on failure (file.Problem() says why), with what the target held
// before left as it was.
bool WriteScreenshot(const pc::ShownFrame& frame, OutputFile& file);
// The same into a file made now for `path`.
bool WriteScreenshot(const pc::ShownFrame& frame, const std::string& path);

}  // namespace host
