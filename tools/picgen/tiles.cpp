// The board tiles: outside, wall, floor, goal and the two crates.
#include "art.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace picgen {

void requireRectangular(const Art& art, const char* name) {
    for (const std::string& row : art) {
        if (row.size() != art.front().size()) {
            std::fprintf(stderr, "picgen: art %s has a row of %zu pixels, expected %zu: \"%s\"\n", name,
                         row.size(), art.front().size(), row.c_str());
            std::exit(2);
        }
    }
}

void stamp(QImage& img, const Art& art, const Inks& inks, int x0, int y0, bool mirrored) {
    for (int r = 0; r < static_cast<int>(art.size()); ++r) {
        const std::string& row = art[r];
        const int w = static_cast<int>(row.size());
        for (int c = 0; c < w; ++c) {
            const char ch = row[mirrored ? w - 1 - c : c];
            if (ch == '.') continue;
            auto ink = inks.find(ch);
            if (ink == inks.end()) {
                std::fprintf(stderr, "picgen: no ink for letter '%c'\n", ch);
                std::exit(2);
            }
            const int x = x0 + c, y = y0 + r;
            if (x >= 0 && y >= 0 && x < img.width() && y < img.height()) img.setPixel(x, y, ink->second);
        }
    }
}

// Blue bricks in running bond: 9 x 4 bricks with 1-pixel black joints, each course shifted by half a
// brick. The period is 10 x 10, so a 30-pixel cell repeats seamlessly in both directions.
QRgb floorAt(int x, int y) {
    const int course = y / 5;
    const int ry = y % 5;
    const int rx = (x + (course % 2) * 5) % 10;
    if (ry == 4 || rx == 9) return pal::black;
    if (ry == 0 && rx <= 5) return pal::cyan;  // light catches the top edge
    if (rx == 0 && ry <= 1) return pal::cyan;
    if (ry == 3 || rx == 8) return pal::darkBlue;
    if (ry == 0 || rx == 0) return pal::lightBlue;
    return pal::blue;
}

QImage floorTile(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, floorAt(x, y));
    return img;
}

// Outside the warehouse: a one-pixel teal and black checker with a few dark-green dots.
QImage outsideTile() {
    QImage img(kCell, kCell, QImage::Format_RGB32);
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) img.setPixel(x, y, (x + y) % 2 ? pal::black : pal::teal);
    Prng prng(0x5eed0001u);
    for (int i = 0; i < 6; ++i) {
        const int x = prng.below(kCell), y = prng.below(kCell);
        // A dot is a little plus, wrapped around the edges so neighbouring cells agree.
        const int dots[5][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& d : dots)
            img.setPixel((x + d[0] + kCell) % kCell, (y + d[1] + kCell) % kCell, pal::moss);
    }
    return img;
}

// Light-grey masonry: one wide block over two smaller ones. Each block is lit from the top-left,
// shaded bottom-right, speckled, and set in dark mortar.
QImage wallTile() {
    QImage img(kCell, kCell, QImage::Format_RGB32);
    img.fill(pal::mortar);
    struct Block { int x, y, w, h; };
    const Block blocks[] = {{0, 0, 29, 14}, {0, 15, 14, 14}, {15, 15, 14, 14}};
    Prng prng(0x5eed0002u);
    for (const Block& b : blocks) {
        for (int y = b.y; y < b.y + b.h; ++y) {
            for (int x = b.x; x < b.x + b.w; ++x) {
                const bool top = y == b.y, left = x == b.x;
                const bool bottom = y == b.y + b.h - 1, right = x == b.x + b.w - 1;
                QRgb c = pal::grey;
                if (bottom || right) c = pal::darkGrey;
                else if (top || left) c = pal::white;
                else {
                    const int roll = prng.below(100);
                    if (roll < 7) c = pal::white;
                    else if (roll < 15) c = pal::darkGrey;
                }
                img.setPixel(x, y, c);
            }
        }
    }
    return img;
}

// A shaded, shining pink-and-white ball lying on the floor, with a dark shadow under it.
QImage goalTile() {
    QImage img = floorTile();
    const double cx = 14.5, cy = 13.5, r = 8.6;
    // Shadow: an ellipse below and to the right, darkening the bricks.
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            const double dx = (x + 0.5 - (cx + 2.0)) / (r + 0.5), dy = (y + 0.5 - (cy + 7.5)) / 3.2;
            if (dx * dx + dy * dy <= 1.0) {
                const QRgb under = img.pixel(x, y);
                img.setPixel(x, y, under == pal::black ? pal::black : pal::darkBlue);
                if (dx * dx + dy * dy <= 0.45) img.setPixel(x, y, pal::black);
            }
        }
    }
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d > r) continue;
            if (d > r - 1.2) {
                img.setPixel(x, y, pal::black);
                continue;
            }
            // Light comes from the upper left; bands keep it flat and crisp.
            const double nx = dx / r, ny = dy / r, nz = std::sqrt(std::max(0.0, 1.0 - nx * nx - ny * ny));
            const double lit = (-0.55 * nx - 0.6 * ny + 0.58 * nz);
            QRgb c;
            if (lit > 0.86) c = pal::white;
            else if (lit > 0.66) c = pal::palePink;
            else if (lit > 0.12) c = pal::pink;
            else if (lit > -0.3) c = pal::magenta;
            else c = pal::plum;
            img.setPixel(x, y, c);
        }
    }
    // The shine: a small white glint on the upper left.
    img.setPixel(10, 9, pal::white);
    img.setPixel(11, 9, pal::white);
    img.setPixel(10, 10, pal::white);
    return img;
}

// A wooden crate filling the cell: frame, panels, a diagonal X and corner studs.
QImage crateTile(bool onGoal) {
    struct Woods { QRgb frame, frameLit, frameShade, panel, panelGrain; };
    const Woods wood = onGoal ? Woods{pal::red, pal::paleRed, pal::darkRed, pal::darkRed, pal::deepRed}
                              : Woods{pal::yellow, pal::paleYellow, pal::olive, pal::green, pal::darkGreen};
    QImage img(kCell, kCell, QImage::Format_RGB32);
    constexpr int lo = 5, hi = 24;  // the panel area, inside the frame
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            QRgb c;
            if (x == 0 || y == 0 || x == kCell - 1 || y == kCell - 1) {
                c = pal::black;
            } else if (x < lo || y < lo || x > hi || y > hi) {
                // The frame: lit on its outer top/left, shaded on its bottom/right and around the panels.
                c = wood.frame;
                if (x == 1 || y == 1) c = wood.frameLit;
                if (x == kCell - 2 || y == kCell - 2) c = wood.frameShade;
                const bool ring = (x == lo - 1 || x == hi + 1) && y >= lo - 1 && y <= hi + 1;
                const bool ringH = (y == lo - 1 || y == hi + 1) && x >= lo - 1 && x <= hi + 1;
                if (ring || ringH) c = wood.frameShade;
            } else {
                const int a = x - y;             // main diagonal
                const int b = x + y - (lo + hi);  // other diagonal
                if (std::abs(a) <= 1 || std::abs(b) <= 1) {
                    c = wood.frame;
                    if (a == -1 || b == 1) c = wood.frameShade;  // lower edges of the X
                    if (a == 1 && std::abs(b) > 1) c = wood.frameLit;
                } else if (std::abs(a) == 2 || std::abs(b) == 2) {
                    c = pal::black;
                } else {
                    c = (y - lo) % 5 == 4 ? wood.panelGrain : wood.panel;  // planks
                }
            }
            img.setPixel(x, y, c);
        }
    }
    // Studs at the corners of the frame, with a glint.
    for (const int sx : {2, kCell - 4}) {
        for (const int sy : {2, kCell - 4}) {
            img.setPixel(sx, sy, pal::black);
            img.setPixel(sx + 1, sy, pal::black);
            img.setPixel(sx, sy + 1, pal::black);
            img.setPixel(sx + 1, sy + 1, pal::black);
        }
    }
    return img;
}

}  // namespace picgen
