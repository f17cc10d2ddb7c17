// The icon painter: the master's rounded square, and the scaling that every
// smaller size comes from.
#include <gtest/gtest.h>

#include <vector>

#include "tools/icon/icon_art.h"

namespace {

using icon::RgbaImage;

RgbaImage Filled(int size, std::vector<uint8_t> (*pixel)(int x, int y)) {
    RgbaImage image{size, size, {}};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            for (uint8_t value : pixel(x, y)) image.rgba.push_back(value);
    return image;
}

const uint8_t* At(const RgbaImage& image, int x, int y) { return &image.rgba[(size_t(y) * image.width + x) * 4]; }

TEST(Icon, ScalingAveragesTheAreaEachPixelCovers) {
    // Columns alternating black and white: grey at every size but the source's.
    const RgbaImage stripes =
        Filled(256, [](int x, int) { return std::vector<uint8_t>{uint8_t(x % 2 * 200), 0, 0, 255}; });
    for (int size : {16, 32, 48, 64, 128}) {
        SCOPED_TRACE(size);
        const RgbaImage scaled = icon::ScaleDown(stripes, size);
        ASSERT_EQ(scaled.width, size);
        ASSERT_EQ(scaled.rgba.size(), size_t(size * size * 4));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // 48 takes 5 1/3 columns a pixel: at most half a column more of one colour.
                EXPECT_NEAR(At(scaled, x, y)[0], 100, size == 48 ? 19 : 0) << x << "," << y;
                EXPECT_EQ(At(scaled, x, y)[3], 255);
            }
    }
}

TEST(Icon, TransparentPixelsLendNoColourToTheirNeighbours) {
    // Left half transparent black, right half opaque red: the edge pixel is
    // half covered, and red, not dark red.
    const RgbaImage half = Filled(256, [](int x, int) {
        return x < 128 ? std::vector<uint8_t>{0, 0, 0, 0} : std::vector<uint8_t>{255, 0, 0, 255};
    });
    const RgbaImage scaled = icon::ScaleDown(half, 3);  // the middle pixel straddles the edge
    EXPECT_EQ(At(scaled, 0, 0)[3], 0);
    EXPECT_EQ(At(scaled, 1, 0)[0], 255);
    EXPECT_NEAR(At(scaled, 1, 0)[3], 128, 1);
    EXPECT_EQ(At(scaled, 2, 0)[3], 255);
}

TEST(Icon, TheMasterIsARoundedSquareHoldingTheScene) {
    picture::Sources sources;
    sources.scene.push_back({picture::Layer::BallLayer, {128, 128, 40}, {}});
    const RgbaImage master = icon::DrawMaster(sources);
    ASSERT_EQ(master.width, icon::MasterSize);
    const int last = icon::MasterSize - 1;
    for (auto [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}}) EXPECT_EQ(At(master, x, y)[3], 0);
    for (auto [x, y] : {std::pair{128, 0}, {0, 128}, {128, 128}, {last, 128}}) EXPECT_EQ(At(master, x, y)[3], 255);
    // The ball's lit side is blue; outside it the picture's background, black.
    const uint8_t* ball = At(master, 110, 110);
    EXPECT_GT(ball[2], ball[0]);
    EXPECT_GT(ball[2], 100);
    const uint8_t* background = At(master, 20, 128);
    EXPECT_EQ(background[0] + background[1] + background[2], 0);
}

}  // namespace
