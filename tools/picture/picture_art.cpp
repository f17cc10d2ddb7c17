/*
 * Paints the scene in the order of its layers, so later balls and texts cover earlier ones, and
 * adds the colour bars below it. Balls and lettering are lit by the same fixed light: each pixel
 * gets a surface normal, from it a brightness, and Level turns that into a step on a colour ramp.
 * The ramps start at their brightest colour, so the step is subtracted from the darkest index.
 */
#include "tools/picture/picture_art.h"

#include <algorithm>
#include <cmath>

namespace picture {
namespace {

struct Vector {
    double x, y, z;
    double Dot(const Vector& o) const { return x * o.x + y * o.y + z * o.z; }
    Vector Unit() const {
        const double length = std::sqrt(Dot(*this));
        return {x / length, y / length, z / length};
    }
};

// Light from the upper left, in front of the screen (z towards the viewer).
const Vector Light = Vector{-0.5, -0.65, 0.6}.Unit();
// Halfway between the light and a viewer straight ahead (0, 0, 1); a surface facing this way shows
// the highlight.
const Vector Halfway = Vector{Light.x, Light.y, Light.z + 1}.Unit();
const Vector Bounce = Vector{0.35, 0.8, 0.3}.Unit();  // faint light from below

constexpr double Bayer[4][4] = {
    {0 / 16., 8 / 16., 2 / 16., 10 / 16.},
    {12 / 16., 4 / 16., 14 / 16., 6 / 16.},
    {3 / 16., 11 / 16., 1 / 16., 9 / 16.},
    {15 / 16., 7 / 16., 13 / 16., 5 / 16.},
};

// A brightness 0-1 as one of `levels` steps 0 .. levels-1, ordered-dithered.
int Level(double brightness, int levels, int x, int y) {
    // The threshold decides between neighbouring steps: brightness 0.5 on 16 levels is 7.5, which
    // becomes 8 on half of the 4 by 4 pixels and 7 on the others.
    const int level = int(std::floor(std::clamp(brightness, 0.0, 1.0) * (levels - 1) + Bayer[y & 3][x & 3]));
    return std::min(level, levels - 1);
}

// The image a scene is drawn on, and its rows that the scene may use.
struct Canvas {
    pcx::Image& image;
    int rows;
    bool Holds(int x, int y) const { return x >= 0 && x < image.width && y >= 0 && y < rows; }
};

void DrawBall(Canvas& canvas, const Ball& ball) {
    const double r = ball.radius;
    for (int y = ball.y - ball.radius - 1; y <= ball.y + ball.radius + 1; ++y) {
        for (int x = ball.x - ball.radius - 1; x <= ball.x + ball.radius + 1; ++x) {
            const double dx = x - ball.x, dy = y - ball.y;
            const double distance = std::sqrt(dx * dx + dy * dy);
            // Falls from 1 to 0 across one pixel at the rim: with radius 10 a pixel at distance 10
            // has 0.5 and is drawn darker, one at 10.2 has 0.3 and is left out.
            const double coverage = std::clamp(r + 0.5 - distance, 0.0, 1.0);
            if (!canvas.Holds(x, y) || coverage < 0.4) continue;
            // Pixels just outside the radius still pass the test above, so the root needs its
            // guard against a negative value.
            const double depth = std::sqrt(std::max(0.0, 1 - (distance * distance) / (r * r)));
            const Vector normal{dx / r, dy / r, depth};
            const double diffuse = std::max(0.0, normal.Dot(Light));
            const double highlight = std::pow(std::max(0.0, normal.Dot(Halfway)), 16);
            const double rim = 0.18 * std::max(0.0, normal.Dot(Bounce));
            // The sum can exceed 1 where the highlight sits; Level clamps it.
            const double brightness = (0.9 * std::pow(diffuse, 1.6) + 0.6 * highlight + rim) * coverage;
            canvas.image.At(x, y) = uint8_t(BallDarkest - Level(brightness, BallDarkest - BallBrightest + 1, x, y));
        }
    }
}

// The lettering of a text, one value per pixel: 1 inside, 0 outside, with a
// margin around it for the shading and the shadow.
struct TextMask {
    static constexpr int Margin = 4;
    int left, top, width, height;
    std::vector<double> values;
    // Reads as 0 outside the mask, so Bump and the shadow test can look past its borders without
    // checks of their own.
    double At(int x, int y) const {
        x -= left, y -= top;
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return values[std::size_t(y) * width + x];
    }
};

TextMask MaskOf(const Text& text, const std::map<char, Letter>& letters) {
    // There is no gap after the last letter: three letters 5 wide with gaps of 1 would take 17
    // columns.
    const int columns = int(text.letters.size()) * (LetterWidth + LetterGap) - LetterGap;
    auto cell = [&](int column, int row) {
        if (column < 0 || row < 0 || column >= columns || row >= LetterHeight) return 0.0;
        const int inLetter = column % (LetterWidth + LetterGap);
        if (inLetter >= LetterWidth) return 0.0;
        // A character without a drawing makes at() throw.
        const Letter& letter = letters.at(text.letters[column / (LetterWidth + LetterGap)]);
        return letter[row][inLetter] ? 1.0 : 0.0;
    };
    TextMask mask{text.x - TextMask::Margin, text.y - TextMask::Margin,
                  columns * text.cell + 2 * TextMask::Margin, LetterHeight * text.cell + 2 * TextMask::Margin,
                  {}};
    mask.values.resize(std::size_t(mask.width) * mask.height);
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            // Bilinear between cell centres, cut at one half: rounded corners.
            const double u = (x - TextMask::Margin + 0.5) / text.cell - 0.5;
            const double v = (y - TextMask::Margin + 0.5) / text.cell - 0.5;
            const int cu = int(std::floor(u)), cv = int(std::floor(v));
            const double fu = u - cu, fv = v - cv;
            const double value = (cell(cu, cv) * (1 - fu) + cell(cu + 1, cv) * fu) * (1 - fv) +
                                 (cell(cu, cv + 1) * (1 - fu) + cell(cu + 1, cv + 1) * fu) * fv;
            // With cells of 4 pixels, the outermost pixel at a free corner gets 0.625 * 0.625,
            // about 0.39, and is cut off, while one on a straight edge gets 0.625 and stays.
            mask.values[std::size_t(y) * mask.width + x] = value >= 0.5 ? 1 : 0;
        }
    }
    return mask;
}

// The mask blurred into a smooth bump: the lettering's height for the bevel.
double Bump(const TextMask& mask, int x, int y, int radius) {
    // The mean over a square of 2 * radius + 1 pixels a side: 1 deep inside a broad stroke,
    // falling towards 0 across its edge.
    double sum = 0;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) sum += mask.At(x + dx, y + dy);
    return sum / ((2 * radius + 1) * (2 * radius + 1));
}

// The lettering's face from top (0) to bottom (1): a bright sky fading down to
// a dark horizon just below the middle, then the ground brightening again.
double Chrome(double t) {
    constexpr double Horizon = 0.55;
    // Falls from 1 to 0.45 at the horizon, where the brightness drops at once to 0; from there it
    // climbs to 0.5 at the bottom.
    if (t < Horizon) return 1.0 - 0.55 * (t / Horizon);
    return 0.0 + 0.5 * ((t - Horizon) / (1 - Horizon));
}

void DrawText(Canvas& canvas, const Text& text, const std::map<char, Letter>& letters) {
    const TextMask mask = MaskOf(text, letters);
    const int bevel = std::max(1, text.cell / 2);
    const double textHeight = LetterHeight * text.cell;
    for (int y = mask.top; y < mask.top + mask.height; ++y) {
        for (int x = mask.left; x < mask.left + mask.width; ++x) {
            if (!canvas.Holds(x, y)) continue;
            if (mask.At(x, y) == 0) {
                // A pixel outside the lettering turns to background if the lettering lies two
                // pixels up and left of it or touches it, even diagonally. This dark outline sets
                // the text off from the balls behind it; other pixels keep what was drawn before.
                bool edge = mask.At(x - 2, y - 2) > 0;  // drop shadow
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) edge = edge || mask.At(x + dx, y + dy) > 0;
                if (edge) canvas.image.At(x, y) = Background;
                continue;
            }
            // The difference of the bump on both sides gives its slope. The normal leans against
            // it, away from the stroke, so edges towards the upper left catch the light.
            const double gx = Bump(mask, x + 1, y, bevel) - Bump(mask, x - 1, y, bevel);
            const double gy = Bump(mask, x, y + 1, bevel) - Bump(mask, x, y - 1, bevel);
            const Vector normal = Vector{-gx * 2.5, -gy * 2.5, 1}.Unit();
            // A flat face has the normal (0, 0, 1) and a dot product of Light.z; taking that off
            // leaves 0 there, so that only the bevel changes the chrome.
            const double shade = normal.Dot(Light) - Light.z;
            const double brightness = Chrome((y - text.y + 0.5) / textHeight) + 2.0 * shade;
            canvas.image.At(x, y) = uint8_t(LogoFullest - Level(brightness, LogoFullest - LogoPalest + 1, x, y));
        }
    }
}

// The bars are 9 rows high, so they fill rows 157-165 and 176-184 across the whole width.
void DrawBars(pcx::Image& image) {
    for (uint16_t top : BarTops)
        for (uint16_t row = 0; row < std::size(BarColours); ++row)
            for (uint16_t x = 0; x < Width; ++x) image.At(x, top + row) = BarColours[row];
}

}  // namespace

// Nothing is cleared first: the caller supplies the background, and pixels outside the top rows
// are skipped.
void DrawScene(pcx::Image& image, const Sources& sources, uint16_t rows) {
    Canvas canvas{image, rows};
    for (const Layer& layer : sources.scene) {
        if (layer.kind == Layer::BallLayer)
            DrawBall(canvas, layer.ball);
        else
            DrawText(canvas, layer.text, sources.letters);
    }
}

pcx::Image DrawPicture(const Sources& sources) {
    pcx::Image image = pcx::Blank(Width, Height);
    // The scene ends above row 150 and the first bar starts at 157, so neither can paint over the
    // other.
    DrawScene(image, sources, SceneRows);
    DrawBars(image);
    return image;
}

}  // namespace picture
