// What GNU ld's link map (-Map) says of a flat DOS program: every input
// section it placed, with the object file it came from, and the symbols it
// assigned. The image's bytes counted from it miss nothing: weak, unique and
// local symbols all have sections of their own, and what no section holds
// is alignment.
#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace link_map {

struct Section {
    std::string name;    // ".text._Z9PlaceDotsv"; "*fill*" for alignment inside an output section
    std::string object;  // the object file, empty for fill
    uint32_t address = 0, size = 0;
};

struct LinkMap {
    std::vector<Section> sections;
    std::map<std::string, uint32_t> symbols;  // global symbols and assignments (__bss_end)
};

// Nothing when the text is not a link map.
std::optional<LinkMap> ReadLinkMap(std::istream& in);
std::optional<LinkMap> ReadLinkMapFile(const std::string& path);

// Where a part of the image comes from: the folder of its source.
enum class Area { Engine, Intro, DosGlue, Other };
constexpr int AreaCount = 4;
const char* AreaName(Area area);  // "engine", "intro", "DOS", "other"
Area AreaOf(const std::string& object);

// The readable name of a section: its function's or object's demangled name.
std::string SectionSymbol(const Section& section);

// The bytes of an image of `imageBytes` from address 0 by area; what lies
// between sections (and fill) is Other.
struct ImageCount {
    uint32_t bytes[AreaCount] = {};
    uint32_t operator[](Area area) const { return bytes[static_cast<int>(area)]; }
};
ImageCount CountImage(const LinkMap& map, uint32_t imageBytes);

}  // namespace link_map
