// The link map's count of a DOS image: every section it placed, weak and
// local ones included, by the folder of its source; fill and gaps as padding.
#include "tools/exe/link_map.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "tools/exe/exe_image.h"

namespace {

// Reads the fixture anew for each test. A failed read records a failure but still returns an empty
// map, so the calling test runs on.
link_map::LinkMap SmallProgram() {
    std::ifstream in(LINK_MAP_FIXTURE);
    auto map = link_map::ReadLinkMap(in);
    EXPECT_TRUE(map.has_value());
    return map.value_or(link_map::LinkMap{});
}

TEST(LinkMap, ReadsEveryPlacedSectionAndNoDiscardedOne) {
    const link_map::LinkMap map = SmallProgram();
    struct Expected {
        const char* name;
        uint32_t address, size;
        const char* symbol;
    };
    // In address order, most entries starting where the one before ends: 0x30 + 0x21 = 0x51, where
    // one byte of fill brings Stop to 0x52. The gaps before .data (0x82 to 0x84) and .bss (0x87 to
    // 0x88) have no entry.
    const Expected expected[] = {
        {".text.start", 0x00, 0x10, "start"},
        {".text._Z8MoveDotsv", 0x10, 0x20, "MoveDots()"},
        {".text._ZN6player7MixPairERNS_5VoiceES1_Pttt", 0x30, 0x21,
         "player::MixPair(player::Voice&, player::Voice&, unsigned short*, unsigned short, unsigned short)"},
        {"*fill*", 0x51, 0x01, "*fill*"},
        {".text._ZN6player12_GLOBAL__N_14StopERNS_5VoiceE", 0x52, 0x1e,
         "player::(anonymous namespace)::Stop(player::Voice&)"},
        {".rodata._ZN12_GLOBAL__N_1L13OwnExecutableE", 0x70, 0x0c, "(anonymous namespace)::OwnExecutable"},
        {".rodata._ZN3mod11VibratoSineE", 0x7c, 0x06, "mod::VibratoSine"},
        {".data.Ports", 0x84, 0x03, "Ports"},
        {".bss.Ring", 0x88, 0x20, "Ring"},
    };
    // A wrong count must end the test here, as the loop indexes both lists with the same i.
    ASSERT_EQ(map.sections.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(map.sections[i].name, expected[i].name);
        EXPECT_EQ(map.sections[i].address, expected[i].address) << expected[i].name;
        EXPECT_EQ(map.sections[i].size, expected[i].size) << expected[i].name;
        EXPECT_EQ(link_map::SectionSymbol(map.sections[i]), expected[i].symbol);
    }
    // The image ends with .data, 0x84 + 0x03; .bss lies beyond it, from 0x88 to 0xa8.
    EXPECT_EQ(map.symbols.at("__image_end"), 0x87u);
    EXPECT_EQ(map.symbols.at("__bss_end"), 0xa8u);
    EXPECT_EQ(map.symbols.at("MoveDots()"), 0x10u);
}

TEST(LinkMap, CountsTheImageByTheFolderOfEachSource) {
    const link_map::LinkMap map = SmallProgram();
    const link_map::ImageCount count = link_map::CountImage(map, map.symbols.at("__image_end"));
    using link_map::Area;
    EXPECT_EQ(count[Area::Engine], 0x21u + 0x1e + 0x06);  // the weak MixPair and the local Stop too
    EXPECT_EQ(count[Area::Intro], 0x20u + 0x0c);
    EXPECT_EQ(count[Area::DosGlue], 0x10u + 0x03);
    EXPECT_EQ(count[Area::Other], 0x01u + 0x02);  // the fill and the gap before .data; no BSS
    // The areas must share out the whole image, with no byte lost or counted twice: 69 + 44 + 19 +
    // 3 = 135 = 0x87.
    uint32_t all = 0;
    for (const uint32_t bytes : count.bytes) all += bytes;
    EXPECT_EQ(all, 0x87u);

    // The header comes on top of the image: 135 + 32 = 167, which leaves 33 of 200.
    EXPECT_EQ(exe::DescribeBudget(count, 200),
              "program 167 of 200 bytes, 33 free (engine 69, intro 44, DOS 19, header 32, padding 3)");
}

TEST(LinkMap, NamesTheAreaByTheSourcesLastFolder) {
    using link_map::Area;
    // The first two paths also hold another area's folder name higher up, which must not decide;
    // nor may engine_probe pass for the engine.
    const struct {
        const char* object;
        Area area;
    } cases[] = {
        {"CMakeFiles/x.dir/home/intro/dorvane/player/mixer.cpp.obj", Area::Engine},
        {"CMakeFiles/x.dir/srv/player/dorvane/intro/dots.cpp.obj", Area::Intro},
        {"CMakeFiles/x.dir/w/machines/dos/timer_handler.S.obj", Area::DosGlue},
        {"CMakeFiles/x.dir/w/bench/engine_probe/engine_probe.cpp.obj", Area::Other},
    };
    for (const auto& c : cases) EXPECT_EQ(link_map::AreaOf(c.object), c.area) << c.object;
}

TEST(LinkMap, RefusesWhatIsNoLinkMap) {
    std::istringstream text("P5\n320 200\n255\n");
    EXPECT_FALSE(link_map::ReadLinkMap(text).has_value());
}

}  // namespace
