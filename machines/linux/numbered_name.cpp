/*
 * Tries the numbers from 1 up and returns the first name not in use. It creates nothing, so the
 * name stays free until the caller makes the file.
 */
#include "machines/linux/numbered_name.h"

#include <cstdio>
#include <filesystem>

namespace host {

std::string NextNumberedName(const std::string& extension) {
    for (unsigned number = 1;; ++number) {
        char stem[32];
        std::snprintf(stem, sizeof stem, "dorvane-%04u", number);
        const std::string name = stem + extension;
        if (!std::filesystem::exists(name)) return name;
    }
}

}  // namespace host
