// The one line that says why the intro runs without music, for the Linux
// program's standard error and the page's message line: the module's
// name, what is wrong with the file, and that the intro goes on silent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machines/pc/engine_module.h"

namespace pc {

// `problem` is what ReadModule or MusicProblem says.
std::string MusicRefusalLine(const std::string& moduleName, const std::string& problem);

// What is wrong with a file our engine's way in answered `load` for.
std::string MusicProblem(const ModuleLoad& load, const std::vector<uint8_t>& file);

}  // namespace pc
