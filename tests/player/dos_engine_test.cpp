// The DOS build of the engine mixes the same bytes as the host build, with
// the module in segments of its own as the DOS program holds it.
#include <gtest/gtest.h>

#include "dos_engine.h"
#include "engine_run.h"
#include "fixture_modules.h"

namespace {

constexpr uint16_t MixRate = 12000;
constexpr uint16_t Block = 4000;
constexpr int Blocks = 3;

TEST(DosEngine, MixesTheSameBytesAsTheHostBuild) {
    for (const player_test::Fixture& fixture : player_test::EffectFamilies()) {
        SCOPED_TRACE(fixture.name);
        const std::vector<uint8_t> file = mod::WriteModule(fixture.module);
        player_test::EngineRun host(file, MixRate);
        player_test::DosEngine dos(ENGINE_PROBE, file, MixRate);
        ASSERT_TRUE(dos.accepted());
        for (int block = 0; block < Blocks; ++block) ASSERT_EQ(dos.Render(Block), host.Render(Block)) << "block " << block;
    }
}

}  // namespace
