// A file name's extension as the command line compares it.
#pragma once

#include <string>

namespace host {

// ".PNG" for "shot.PNG" is ".png"; empty without an extension.
std::string LowerExtension(const std::string& path);

}  // namespace host
