/*
 * Turns a linker's text map into sections and symbols, then divides an image's bytes by origin.
 * ReadLinkMap is a line-by-line state machine: it skips everything up to the memory map's heading,
 * then tells sections from symbols by indentation, carrying a section over to the next line when
 * its name stood alone. CountImage takes the finished map and has AreaOf judge the object path of
 * each section it counts. No state outlives a call.
 */
#include "tools/exe/link_map.h"

#include <cxxabi.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

namespace link_map {
namespace {

constexpr const char* MemoryMapHeading = "Linker script and memory map";

// Refuses a token that is not hexadecimal to its end, such as "0x12,", which lets the callers tell
// addresses from other text.
std::optional<uint32_t> ParseHex(const std::string& token) {
    if (token.size() < 3 || token.compare(0, 2, "0x") != 0) return std::nullopt;
    char* end = nullptr;
    const unsigned long value = std::strtoul(token.c_str() + 2, &end, 16);
    if (*end != '\0') return std::nullopt;
    return static_cast<uint32_t>(value);
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \r") - first + 1);
}

// Address, size and object of an input section, from the words after its name.
bool PlaceSection(Section& section, const std::vector<std::string>& words, size_t from) {
    // `from` is 1 when the name shares the line, 0 when address and size stand on the line after
    // it.
    if (words.size() < from + 2) return false;
    const auto address = ParseHex(words[from]), size = ParseHex(words[from + 1]);
    if (!address || !size) return false;
    section.address = *address;
    section.size = *size;
    // What follows a fill's size is not an object, and the empty object is how CountImage knows
    // fill.
    if (words.size() > from + 2 && section.name != "*fill*") section.object = words[from + 2];
    return true;
}

}  // namespace

std::optional<LinkMap> ReadLinkMap(std::istream& in) {
    LinkMap map;
    std::string line;
    bool inMemoryMap = false;
    std::optional<Section> pending;  // an input section whose name filled its line
    while (std::getline(in, line)) {
        if (!inMemoryMap) {
            inMemoryMap = line.starts_with(MemoryMapHeading);
            continue;
        }
        if (line.empty() || line[0] != ' ') {  // an output section, or the end's LOAD and OUTPUT lines
            pending.reset();
            continue;
        }
        const std::vector<std::string> words = Words(line);
        if (words.empty()) continue;
        if (pending) {
            if (PlaceSection(*pending, words, 0)) map.sections.push_back(*pending);
            pending.reset();
            continue;
        }
        // line[1] exists, as the line starts with a space and holds at least one word.
        if (line[1] != ' ') {  // " NAME ...": an input section, fill, or the script's pattern
            if (line[1] == '*' && words[0] != "*fill*") continue;
            Section section;
            section.name = words[0];
            if (words.size() == 1) pending = section;
            else if (PlaceSection(section, words, 1)) map.sections.push_back(section);
            continue;
        }
        // "  0xADDRESS  name" or "  0xADDRESS  name = expression"
        const auto address = ParseHex(words[0]);
        if (!address || words.size() < 2) continue;
        // The whole rest of the line, not words[1], since a demangled name may hold spaces, as
        // "Plot(int, int)" does.
        const std::string rest = Trimmed(line.substr(line.find(words[0]) + words[0].size()));
        const std::string name = words.size() > 2 && words[2] == "=" ? words[1] : rest;
        // "." is the script's location counter, not a symbol; a name met again takes the later
        // address.
        if (name != ".") map.symbols[name] = *address;
    }
    if (!inMemoryMap) return std::nullopt;
    return map;
}

std::optional<LinkMap> ReadLinkMapFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    return ReadLinkMap(in);
}

const char* AreaName(Area area) {
    static const char* const names[AreaCount] = {"engine", "intro", "DOS", "other"};
    return names[static_cast<int>(area)];
}

Area AreaOf(const std::string& object) {
    struct Folder {
        const char* path;
        Area area;
    };
    static const Folder folders[] = {
        {"/player/", Area::Engine}, {"/intro/", Area::Intro}, {"/machines/dos/", Area::DosGlue}};
    // The last folder of the object's path that names one: objects are named
    // after their sources' full paths.
    Area found = Area::Other;
    size_t foundAt = 0;
    for (const Folder& folder : folders) {
        const size_t at = object.rfind(folder.path);
        // at + 1 lets a match at 0 beat the starting 0. In "/home/intro/src/player/mixer.cpp.obj"
        // intro gives 6 and player 16, so the area is Engine.
        if (at != std::string::npos && at + 1 > foundAt) {
            found = folder.area;
            foundAt = at + 1;
        }
    }
    return found;
}

std::string SectionSymbol(const Section& section) {
    // ".text._Z9PlaceDotsv" -> "_Z9PlaceDotsv"; ".rodata.FirstText" -> "FirstText"
    const size_t dot = section.name.find('.', 1);
    if (dot == std::string::npos) return section.name;
    std::string symbol = section.name.substr(dot + 1);
    // ".rodata._Z3Foov.str1.1" has become "_Z3Foov.str1.1" here, is cut to "_Z3Foov" and ends as
    // "Foo() (strings)".
    const size_t suffix = symbol.find(".str");  // merged strings of a function
    const std::string strings = suffix == std::string::npos ? "" : " (strings)";
    if (suffix != std::string::npos) symbol.resize(suffix);
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence free as the deleter. A status other
    // than 0 means there is no result, and the symbol stays as it is.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status), std::free);
    return (status == 0 ? std::string(demangled.get()) : symbol) + strings;
}

ImageCount CountImage(const LinkMap& map, uint32_t imageBytes) {
    ImageCount count;
    uint32_t placed = 0;
    for (const Section& section : map.sections) {
        if (section.size == 0 || section.address >= imageBytes || section.object.empty()) continue;
        count.bytes[static_cast<int>(AreaOf(section.object))] += section.size;
        placed += section.size;
    }
    // Added, not assigned, as objects outside the three folders are already counted here. Of 1000
    // image bytes with 600 engine and 390 intro, the remaining 10 become Other.
    count.bytes[static_cast<int>(Area::Other)] += imageBytes - placed;
    return count;
}

}  // namespace link_map
