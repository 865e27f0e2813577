// Shared pieces of the picture generator: the palette, a fixed-seed speckle source,
// and pixel art written as rows of letters.
#pragma once

#include <QImage>
#include <QRgb>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace picgen {

constexpr int kCell = 30;

// The palette: few colours, a classic 16-colour feel.
namespace pal {
constexpr QRgb black = qRgb(0, 0, 0);
constexpr QRgb white = qRgb(255, 255, 255);
constexpr QRgb grey = qRgb(176, 176, 176);      // wall stone; 192 grey is the toolbar key
constexpr QRgb darkGrey = qRgb(112, 112, 112);
constexpr QRgb mortar = qRgb(72, 72, 72);
constexpr QRgb darkBlue = qRgb(0, 0, 136);
constexpr QRgb blue = qRgb(0, 0, 216);
constexpr QRgb lightBlue = qRgb(64, 96, 255);
constexpr QRgb cyan = qRgb(0, 232, 255);
constexpr QRgb teal = qRgb(0, 128, 128);
constexpr QRgb darkGreen = qRgb(0, 96, 0);
constexpr QRgb moss = qRgb(0, 128, 0);
constexpr QRgb green = qRgb(0, 144, 0);
constexpr QRgb lightGreen = qRgb(64, 184, 32);
constexpr QRgb yellow = qRgb(255, 232, 0);
constexpr QRgb paleYellow = qRgb(255, 255, 160);
constexpr QRgb olive = qRgb(144, 128, 0);
constexpr QRgb red = qRgb(232, 0, 0);
constexpr QRgb paleRed = qRgb(255, 128, 112);
constexpr QRgb darkRed = qRgb(136, 0, 0);
constexpr QRgb deepRed = qRgb(88, 0, 0);
constexpr QRgb pink = qRgb(255, 112, 184);
constexpr QRgb palePink = qRgb(255, 192, 224);
constexpr QRgb magenta = qRgb(184, 0, 112);
constexpr QRgb plum = qRgb(104, 0, 64);
constexpr QRgb skin = qRgb(255, 176, 160);
constexpr QRgb skinShade = qRgb(216, 112, 104);
constexpr QRgb brown = qRgb(128, 64, 0);
constexpr QRgb navy = qRgb(0, 0, 128);
constexpr QRgb purple = qRgb(128, 0, 128);
constexpr QRgb toolbarKey = qRgb(192, 192, 192);  // the game swaps this for the button face
}  // namespace pal

// Small xorshift generator: the same seed gives the same speckles on every run.
class Prng {
public:
    explicit Prng(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }

private:
    std::uint32_t state_;
};

// Pixel art: one string per row, one letter per pixel; '.' leaves the pixel as it is.
using Art = std::vector<std::string>;
using Inks = std::map<char, QRgb>;

// Paints art onto img with its top-left corner at (x0, y0); mirrored art is flipped left-right.
void stamp(QImage& img, const Art& art, const Inks& inks, int x0, int y0, bool mirrored = false);

// Art checks, so a slip in a drawing stops the run instead of shipping a broken picture.
void requireRectangular(const Art& art, const char* name);

// The tiles (tiles.cpp).
QRgb floorAt(int x, int y);
QImage floorTile(int w = kCell, int h = kCell);
QImage outsideTile();
QImage wallTile();
QImage goalTile();
QImage crateTile(bool onGoal);

// The man (man.cpp): facing is one of "up", "down", "left", "right"; frame 0 or 1.
QImage manTile(const std::string& facing, int frame);
QImage windowIcon();
// The man facing the viewer on a 16 or 24 pixel square, for the desktop's smallest icons.
QImage smallIcon(int size);

// The desktop icons (icons.cpp): each size in pixels with its picture, drawn or enlarged by a whole factor.
std::vector<std::pair<int, QImage>> desktopIcons();

// The toolbar strips (toolbar.cpp).
QImage gameToolbar();
QImage replayToolbar();

}  // namespace picgen
