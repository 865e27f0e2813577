// The warehouse keeper in his four facings, two frames each, on the floor bricks; and the window icon.
#include "art.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace picgen {
namespace {

const Inks kInks = {
    {'k', pal::black},     {'g', pal::darkGrey},  {'h', pal::black},     {'w', pal::white},
    {'s', pal::skin},      {'S', pal::skinShade}, {'v', pal::white},     {'V', pal::grey},
    {'r', pal::red},       {'R', pal::darkRed},   {'m', pal::darkRed},
};

// Facing the viewer, stepping with his left foot (the viewer's left); the other frame is its mirror.
const Art kDown = {
    "......kkkkkk......",
    "....kkhhhhhhkk....",
    "...khhhhhhhhhhk...",
    "..khhgghhhhhhhhk..",
    ".khghhhhhhhhhhhhk.",
    ".kwwwwwwwwwwwwwwk.",
    ".khhshhhsshhhshhk.",
    ".kssskkksskkksssk.",
    "kksskwwwsswwwkssk.",
    "ksskswkksskkwksskk",
    "kSskswkksskkwksSsk",
    ".kssssssssssssssk.",
    ".kssssssmmssssssk.",
    "..kssssssssssssk..",
    "...kkkkssssskkk...",
    "..kkkvvvssvvvkkk..",
    ".ksskvvvvvvvvkssk.",
    ".ksskvvvvvvvvkssk.",
    ".ksskVvvvvvvVkssk.",
    ".ksskVvvvvvvVkssk.",
    ".kSSkVVvvvvVVkssk.",
    "..kkkkkkkkkkkkssk.",
    "....krrrrrrrrkssk.",
    "....krrrrrrrrkSSk.",
    "....krrrRRrrrkkk..",
    "...kkkkkkkRrrk....",
    "...kgggk.kRrrk....",
    "...kkkkk..kgggk...",
    "..........kkkkk...",
};

// Seen from behind: the headband's knot and its two ends lie on the back of his head.
const Art kUp = {
    "......kkkkkk......",
    "....kkhhhhhhkk....",
    "...khhhgghhhhhk...",
    "..khhgghhhhhhhhk..",
    ".khhghhhhhhhhhhhk.",
    ".kwwwwwwwwwwwwwwk.",
    ".khhhhhhwwwhhhhhk.",
    ".khhhhhhhwwhhhhhk.",
    ".khhhhhhhhwwhhhhk.",
    "kskhhhhhhhwhwhhksk",
    "kSkhhhhhhhhhwhhkSk",
    ".khhhhhhhhhhhhhhk.",
    "..khhhhhhhhhhhhk..",
    "...kkSssssssSkk...",
    "...kkkkssssskkk...",
    "..kkkvvvvvvvvkkk..",
    ".ksskvvvvvvvvkssk.",
    ".ksskvvvvvvvvkssk.",
    ".ksskVvvvVvvVkssk.",
    ".ksskVvvvVvvVkssk.",
    ".kSSkVVvvVvVVkssk.",
    "..kkkkkkkkkkkkssk.",
    "....krrrrrrrrkssk.",
    "....krrrrrrrrkSSk.",
    "....krrrRRrrrkkk..",
    "...kkkkkkkRrrk....",
    "...kgggk.kRrrk....",
    "...kkkkk..kgggk...",
    "..........kkkkk...",
};

// In profile facing right, standing still.
const Art kRightStand = {
    ".......kkkkkk......",
    ".....kkhhhhhhkk....",
    "....khhhhhhghhhk...",
    "...khhhhhhhhgghhk..",
    "...khhhhhhhhhhhhk..",
    "..kkwwwwwwwwwwwwk..",
    ".kwwkhhhhhhhsssk...",
    ".kwkhhhhhhhskksk...",
    "..k.khhkSkhswksk...",
    "....khkSskhswkssk..",
    "....khkSskhswksssk.",
    "....khhkkhssssskk..",
    "....khhhhssssmmk...",
    ".....khhhssssssk...",
    "......kkksssskk....",
    "......kvvkkkkvk....",
    "......kvvksskvk....",
    "......kvvksskvk....",
    "......kVvksskvk....",
    "......kVvksskvk....",
    "......kVVkSSkVk....",
    "......kkkksskkk....",
    "......krrksskrk....",
    "......krrkkkkrk....",
    "......krrrrrrrk....",
    ".......krrRrrk.....",
    ".......krrRrrk.....",
    ".......kgggggggk...",
    ".......kkkkkkkkk...",
};

// In profile facing right, mid-stride with his arm raised to push.
const Art kRightWalk = {
    ".......kkkkkk......",
    ".....kkhhhhhhkk....",
    "....khhhhhhghhhk...",
    "...khhhhhhhhgghhk..",
    "...khhhhhhhhhhhhk..",
    "..kkwwwwwwwwwwwwk..",
    ".kwwkhhhhhhhsssk...",
    ".kwkhhhhhhhskksk...",
    "..k.khhkSkhswksk...",
    "....khkSskhswkssk..",
    "....khkSskhswksssk.",
    "....khhkkhssssskk..",
    "....khhhhssssmmk...",
    ".....khhhssssssk...",
    "......kkksssskk.kk.",
    "......kvvkkkkkkkssk",
    "......kvvksssssssSk",
    ".....kkVvkSSSSSSssk",
    "....kSkVvvkkkkkkkk.",
    "...kSSkVvvvvvvk....",
    "..kSSkkVVvvvvvk....",
    "..kSkkkkkkkkkkk....",
    "...kk.krrrrrrrk....",
    "......krrrrrrrk....",
    ".....krrRkRrrrk....",
    "....krrRk.kRrrk....",
    "...krrRk...kRrrk...",
    "..kgggk.....kgggk..",
    "..kkkkk.....kkkkkk.",
};

// Facing the viewer, drawn again for the small desktop icons where the tile's man would not fit.
const Art kIcon24 = {
    "....kkkkkk....",
    "..kkhhhhhhkk..",
    ".khhgghhhhhhk.",
    ".kwwwwwwwwwwk.",
    ".khsshsshsshk.",
    ".kskksssskksk.",
    ".kssssssssssk.",
    ".kssssmmssssk.",
    "..kssssssssk..",
    "...kkkkkkkk...",
    "..kvvvvvvvvk..",
    ".kskvvvvvvksk.",
    ".kskVvvvvVksk.",
    ".kSkVVvvVVkSk.",
    "..kkkkkkkkkk..",
    "...krrrrrrk...",
    "...krrRRrrk...",
    "...krrkkrrk...",
    "...krrkkrrk...",
    "..kgggkkgggk..",
    "..kkkkkkkkkk..",
};
const Art kIcon16 = {
    "..kkkkkk..",
    ".khhhhhhk.",
    ".kwwwwwwk.",
    ".kskssksk.",
    ".kssmmssk.",
    "..kkkkkk..",
    ".kvvvvvvk.",
    "kskvvvvksk",
    "kSkVvvVkSk",
    ".kkkkkkkk.",
    ".krrrrrrk.",
    ".krrkkrrk.",
    ".krrkkrrk.",
    "kgggkkgggk",
    "kkkkkkkkkk",
};

// Rows from this one down are the body; the head stays as drawn when only the stride is mirrored.
constexpr int kBodyRow = 15;

struct Pose {
    const Art* art;
    int mirrorFrom;  // first row drawn mirrored; kNoMirror keeps every row as drawn
};
constexpr int kNoMirror = 1 << 20;

Pose poseFor(const std::string& facing, int frame) {
    const int none = kNoMirror;
    if (facing == "down") return {&kDown, frame == 1 ? kBodyRow : none};
    if (facing == "up") return {&kUp, frame == 1 ? kBodyRow : none};
    if (facing == "right") return {frame == 0 ? &kRightStand : &kRightWalk, none};
    if (facing == "left") return {frame == 0 ? &kRightStand : &kRightWalk, 0};
    std::fprintf(stderr, "picgen: no facing \"%s\"\n", facing.c_str());
    std::exit(2);
}

void checkArt() {
    requireRectangular(kDown, "down");
    requireRectangular(kUp, "up");
    requireRectangular(kRightStand, "right standing");
    requireRectangular(kRightWalk, "right walking");
    requireRectangular(kIcon24, "24-pixel icon");
    requireRectangular(kIcon16, "16-pixel icon");
}

// The man's art centred on a square of floor, his feet one pixel above its bottom edge.
QImage manOnFloor(const Art& art, int size) {
    QImage img = floorTile(size, size);
    const int w = static_cast<int>(art.front().size()), h = static_cast<int>(art.size());
    stamp(img, art, kInks, (size - w) / 2, size - h - 1);
    return img;
}

}  // namespace

QImage manTile(const std::string& facing, int frame) {
    checkArt();
    const Pose pose = poseFor(facing, frame);
    QImage img = floorTile();
    const Art& art = *pose.art;
    const int w = static_cast<int>(art.front().size()), h = static_cast<int>(art.size());
    const int split = std::min(pose.mirrorFrom, h);
    const Art kept(art.begin(), art.begin() + split), flipped(art.begin() + split, art.end());
    stamp(img, kept, kInks, (kCell - w) / 2, kCell - h);
    stamp(img, flipped, kInks, (kCell - w) / 2, kCell - h + split, true);
    return img;
}

QImage smallIcon(int size) {
    checkArt();
    return manOnFloor(size <= 16 ? kIcon16 : kIcon24, size);
}

QImage windowIcon() {
    checkArt();
    constexpr int size = 32;
    QImage img = floorTile(size, size);
    const int w = static_cast<int>(kRightStand.front().size()), h = static_cast<int>(kRightStand.size());
    stamp(img, kRightStand, kInks, (size - w) / 2, (size - h) / 2 + 1);
    return img;
}

}  // namespace picgen
