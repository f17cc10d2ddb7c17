// Tracker note names (C-1, C#1 ... B-3) and their place in ProTracker's table.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace score {

// The index into mod::Periods of a name such as "A#2", or nothing.
std::optional<int> NoteIndex(std::string_view name);

std::string NoteName(int index);

}  // namespace score
