// The two toolbar strips: 20 x 22 button images side by side on the key grey that the game
// replaces with the button face.
#include "art.h"

#include <QFont>
#include <QPainter>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace picgen {
namespace {

// Builds each toolbar picture as a row of equally sized buttons made in one of three ways: stamped
// from letter art, stamped and then given a computed rim, or rendered from a font and cut down to
// two tones. All three start from the same key-coloured blank, and the finished buttons are pasted
// edge to edge in list order. Art of the wrong size, or a character that leaves no ink, ends the
// program with status 2. The font route needs a QGuiApplication to exist first, which main
// creates.
constexpr int kW = 20, kH = 22;

// Case matters: 'y' and 'Y' are different inks. A dot needs no entry because stamp skips it,
// leaving the key grey showing; any other letter missing here makes stamp exit.
const Inks kInks = {
    {'k', pal::black}, {'w', pal::white},  {'G', pal::grey},       {'d', pal::darkGrey},
    {'y', pal::yellow}, {'Y', pal::paleYellow}, {'o', pal::olive},  {'O', qRgb(96, 88, 0)},
};

// The 'd' pixels begin one column right of the page's left edge and run one row below it, which
// reads as a drop shadow.
const Art kNewPage = {
    "....................",
    "....................",
    "....kkkkkkkkk.......",
    "....kwwwwwwwkk......",
    "....kwwwwwwwkGk.....",
    "....kwwwwwwwkGGk....",
    "....kwwwwwwwkkkkk...",
    "....kwwwwwwwwwwwkd..",
    "....kwwwwwwwwwwwkd..",
    "....kwwwwwwwwwwwkd..",
    "....kwwwwwwwwwwwkd..",
    "....kwwwwwwwwwwwkd..",
    "....kwwwwwwwwwwwkd..",
    "....kwwwwwwwwwwwkd..",
    "....kwwwwwwwwwwwkd..",
    "....kwwwwwwwwwwwkd..",
    "....kwwwwwwwwwwwkd..",
    "....kwwwwwwwwwwwkd..",
    "....kwwwwwwwwwwwkd..",
    "....kkkkkkkkkkkkkd..",
    ".....ddddddddddddd..",
    "....................",
};

const Art kOpenFolder = {
    "....................",
    "....................",
    "...........kkkk.....",
    "..........k....kk...",
    ".........k....kkkkk.",
    ".........k.....kkk..",
    "................k...",
    "..kkkk..............",
    ".kYYYYk.............",
    ".kYyyyykkkkkkk......",
    ".kYyyyyyyyyyyyk.....",
    ".kYyyykkkkkkkkkkkkk.",
    ".kYyykYYYYYYYYYYYk..",
    ".kYykYyyyyyyyyyyok..",
    ".kYkYyyyyyyyyyyyk...",
    ".kykYyyyyyyyyyyok...",
    ".kkYyyyyyyyyyyyk....",
    ".kkyyyyyyyyyyyok....",
    ".kkkkkkkkkkkkkk.....",
    "....................",
    "....................",
    "....................",
};

const Art kFloppy = {
    "....................",
    "....................",
    "..kkkkkkkkkkkkkkkk..",
    "..kooowwwwwwwwooOk..",
    "..kooowGGGGddwooOk..",
    "..kooowGGGGddwooOk..",
    "..kooowGGGGddwooOk..",
    "..kooowwwwwwwwooOk..",
    "..koooooooooooooOk..",
    "..koooooooooooooOk..",
    "..kooYYYYYYYYYYoOk..",
    "..kooYkkkkkkkkYoOk..",
    "..kooYYYYYYYYYYoOk..",
    "..kooYkkkkkkkkYoOk..",
    "..kooYYYYYYYYYYoOk..",
    "..kooYYYYYYYYYYoOk..",
    "..koooooooooooooOk..",
    "..kOOOOOOOOOOOOOOk..",
    "..kkkkkkkkkkkkkkkk..",
    "....................",
    "....................",
    "....................",
};

// The question mark is drawn as a yellow shape; its black outline is added around it.
const Art kQuestion = {
    "....................",
    "....................",
    "....................",
    "........yyyy........",
    "......yyyyyyyy......",
    ".....yyyyyyyyyy.....",
    ".....yyyy..yyyy.....",
    ".....yyy....yyy.....",
    "............yyy.....",
    "...........yyyy.....",
    "..........yyyy......",
    ".........yyyy.......",
    ".........yyy........",
    ".........yyy........",
    "....................",
    ".........yyy........",
    ".........yyy........",
    ".........yyy........",
    "....................",
    "....................",
    "....................",
    "....................",
};

QImage blankButton() {
    QImage img(kW, kH, QImage::Format_RGB32);
    img.fill(pal::toolbarKey);
    return img;
}

// The row check comes first because the size test measures only the front row. Empty art passes
// that check but fails on the row count, so front() is never called on it.
QImage artButton(const Art& art, const char* name) {
    requireRectangular(art, name);
    if (art.size() != kH || art.front().size() != kW) {
        std::fprintf(stderr, "picgen: button %s is not %d x %d\n", name, kW, kH);
        std::exit(2);
    }
    QImage img = blankButton();
    stamp(img, art, kInks, 0, 0);
    return img;
}

// Adds a one-pixel black rim around every pixel that is not background.
void outline(QImage& img) {
    // Neighbours are read from an untouched copy; otherwise each new black pixel would count as
    // shape and the rim would spread across the button.
    const QImage src = img.copy();
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            // Only key-coloured pixels are painted, so the shape keeps its size and the rim lies
            // outside it. Narrow gaps fill up: the two free columns inside the question mark's
            // hook in row 6 both turn black.
            if (src.pixel(x, y) != pal::toolbarKey) continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    // Bounds are tested before the pixel is read. Diagonal neighbours count too,
                    // which closes the rim at corners.
                    near = nx >= 0 && ny >= 0 && nx < img.width() && ny < img.height() &&
                           src.pixel(nx, ny) != pal::toolbarKey;
                }
            if (near) img.setPixel(x, y, pal::black);
        }
    }
}

QImage questionButton() {
    QImage img = artButton(kQuestion, "question");
    // The rim must exist before the highlight is added, since the loop below looks for black on a
    // pixel's left.
    outline(img);
    // A little light on the upper-left of the strokes.
    const QImage src = img.copy();
    // Starts at 1 because the left and upper neighbours are read. A yellow pixel is lightened
    // where a stroke begins: (5, 5) has black on its left and above, so it turns pale, while (5,
    // 6) has yellow above and stays. Reading the copy stops the highlight from running on down the
    // edge.
    for (int y = 1; y < kH; ++y)
        for (int x = 1; x < kW; ++x)
            if (src.pixel(x, y) == pal::yellow && src.pixel(x - 1, y) == pal::black &&
                src.pixel(x, y - 1) != pal::yellow)
                img.setPixel(x, y, pal::paleYellow);
    return img;
}

// One CJK character, drawn without antialiasing, made fully two-tone and centred on its ink.
QImage glyphButton(const QString& ch, QRgb ink) {
    // Twice the button size leaves room around the character wherever the font places it; the
    // transparent fill lets alpha alone tell ink from background.
    QImage scratch(kW * 2, kH * 2, QImage::Format_ARGB32);
    scratch.fill(Qt::transparent);
    {
        QFont font(QStringList{"WenQuanYi Micro Hei", "Noto Sans CJK SC", "AR PL UMing CN"});
        font.setPixelSize(17);  // plain 17 px reads best; bold clots the dense characters
        font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
        font.setHintingPreference(QFont::PreferFullHinting);
        // The painter lives only in this block, so drawing has ended before the pixels are read.
        QPainter p(&scratch);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setFont(font);
        p.setPen(QColor(ink));
        p.drawText(QRect(0, 0, scratch.width(), scratch.height()), Qt::AlignCenter, ch);
    }
    // The box starts inside out, so the first inked pixel sets all four sides, and right stays -1
    // if there is none.
    int left = scratch.width(), right = -1, top = scratch.height(), bottom = -1;
    for (int y = 0; y < scratch.height(); ++y)
        for (int x = 0; x < scratch.width(); ++x)
            if (qAlpha(scratch.pixel(x, y)) >= 128) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    QImage img = blankButton();
    if (right < 0) {
        std::fprintf(stderr, "picgen: no font draws %s\n", ch.toUtf8().constData());
        std::exit(2);
    }
    // Moves the ink box to the middle of the button. Ink in columns 12 to 27 is 16 wide, so ox = 2
    // - 12 = -10 and it lands in columns 2 to 17. An odd spare pixel goes to the right or bottom.
    const int ox = (kW - (right - left + 1)) / 2 - left, oy = (kH - (bottom - top + 1)) / 2 - top;
    // Uses the same alpha limit as the measuring loop, so the copied pixels are exactly those that
    // were centred.
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (qAlpha(scratch.pixel(x, y)) >= 128) img.setPixel(x + ox, y + oy, ink);
    return img;
}

// The image is not filled first: the buttons must each be kW x kH and opaque to cover it
// completely.
QImage strip(const std::vector<QImage>& buttons) {
    QImage img(kW * static_cast<int>(buttons.size()), kH, QImage::Format_RGB32);
    QPainter p(&img);
    for (std::size_t i = 0; i < buttons.size(); ++i) p.drawImage(static_cast<int>(i) * kW, 0, buttons[i]);
    return img;
}

}  // namespace

// Ten buttons give a 200 x 22 strip; a button's place in this list fixes its x offset, so
// reordering moves the pictures.
QImage gameToolbar() {
    const QRgb dark = pal::navy, edit = pal::purple;
    return strip({
        artButton(kNewPage, "new page"),
        artButton(kOpenFolder, "open folder"),
        artButton(kFloppy, "floppy"),
        glyphButton(QStringLiteral("悔"), dark),
        glyphButton(QStringLiteral("下"), dark),
        glyphButton(QStringLiteral("选"), dark),
        glyphButton(QStringLiteral("编"), edit),
        glyphButton(QStringLiteral("存"), edit),
        glyphButton(QStringLiteral("声"), pal::black),
        questionButton(),
    });
}

// Eight buttons, 160 x 22, ending with the same two pictures as the game strip.
QImage replayToolbar() {
    return strip({
        glyphButton(QStringLiteral("停"), pal::red),
        glyphButton(QStringLiteral("演"), pal::darkRed),
        glyphButton(QStringLiteral("头"), pal::black),
        glyphButton(QStringLiteral("退"), pal::black),
        glyphButton(QStringLiteral("进"), pal::black),
        glyphButton(QStringLiteral("尾"), pal::black),
        glyphButton(QStringLiteral("声"), pal::black),
        questionButton(),
    });
}

}  // namespace picgen
