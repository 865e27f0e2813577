// The pictures the game loads: their sizes, how they fit together, and that the generator
// reproduces the committed files byte for byte.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

// Both folders come from the build as string literals, so the tests read the source tree's files
// whatever the working directory.
const QString kRes = QStringLiteral(VEK_RES_DIR);
const QString kIcons = QStringLiteral(VEK_ICON_DIR);
// qRgb sets alpha to 255, so this equals a pixel only if that pixel is opaque as well.
const QRgb kKey = qRgb(192, 192, 192);

const std::vector<QString> kTiles = {
    "outside.png",     "wall.png",        "floor.png",        "goal.png",          "crate.png",
    "crate_on_goal.png", "man_up_a.png",  "man_up_b.png",     "man_down_a.png",    "man_down_b.png",
    "man_right_a.png", "man_right_b.png", "man_left_a.png",   "man_left_b.png",
};
const std::vector<QString> kMen = {
    "man_up_a.png",    "man_up_b.png",    "man_down_a.png",   "man_down_b.png",
    "man_right_a.png", "man_right_b.png", "man_left_a.png",   "man_left_b.png",
};

// A picture that fails to load is reported here and returned as a null image of size 0 x 0, so the
// callers' size checks fail too.
QImage load(const QString& name) {
    QImage img(kRes + "/" + name);
    EXPECT_FALSE(img.isNull()) << name.toStdString() << " does not load";
    // QImage's comparison also looks at the format, so one common format makes equality depend on
    // the pixels and not on how the file stored them.
    return img.convertToFormat(QImage::Format_ARGB32);
}

// An image without pixels passes, so callers check the size as well.
bool opaque(const QImage& img) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) != 255) return false;
    return true;
}

// A file that cannot be opened gives empty bytes. The generator test takes its names from the
// files just made, so a picture missing from the committed folder shows up as a difference.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(Pictures, TilesAreOpaqueCellsAndAllDiffer) {
    std::vector<QImage> tiles;
    for (const QString& name : kTiles) {
        SCOPED_TRACE(name.toStdString());
        const QImage img = load(name);
        EXPECT_EQ(img.size(), QSize(30, 30));
        EXPECT_TRUE(opaque(img));
        tiles.push_back(img);
    }
    // j starts after i, so each pair is compared once: 91 pairs for the 14 tiles.
    for (std::size_t i = 0; i < tiles.size(); ++i)
        for (std::size_t j = i + 1; j < tiles.size(); ++j)
            EXPECT_NE(tiles[i], tiles[j]) << kTiles[i].toStdString() << " looks like " << kTiles[j].toStdString();
}

TEST(Pictures, TheManStandsOnTheFloorBricks) {
    const QImage floor = load("floor.png");
    for (const QString& name : kMen) {
        SCOPED_TRACE(name.toStdString());
        const QImage man = load(name);
        ASSERT_EQ(man.size(), floor.size());
        // The three pixels on the diagonal inward from each corner must be the floor's, twelve per
        // picture; from (29, 0) they are (29, 0), (28, 1) and (27, 2). The man's drawing has to
        // stay clear of them, or the bricks would seem to change as he walks.
        for (const QPoint corner : {QPoint(0, 0), QPoint(29, 0), QPoint(0, 29), QPoint(29, 29)})
            for (int d = 0; d < 3; ++d) {
                const QPoint p(corner.x() == 0 ? d : 29 - d, corner.y() == 0 ? d : 29 - d);
                EXPECT_EQ(man.pixel(p), floor.pixel(p)) << "at " << p.x() << "," << p.y();
            }
    }
}

TEST(Pictures, ToolbarStripsHoldButtonsOnTheKeyGrey) {
    struct Strip { const char* file; int buttons; };
    for (const Strip& s : {Strip{"toolbar_game.png", 10}, Strip{"toolbar_replay.png", 8}}) {
        SCOPED_TRACE(s.file);
        const QImage img = load(s.file);
        // Stops here on a wrong size, because QImage::copy fills whatever lies outside the image
        // with zero pixels and the button checks would then mislead.
        ASSERT_EQ(img.size(), QSize(20 * s.buttons, 22));
        EXPECT_TRUE(opaque(img));
        for (int b = 0; b < s.buttons; ++b) {
            // Every button keeps key-grey corners and draws something of its own.
            const QImage button = img.copy(20 * b, 0, 20, 22);
            EXPECT_EQ(button.pixel(0, 0), kKey) << "button " << b + 1;
            EXPECT_EQ(button.pixel(19, 21), kKey) << "button " << b + 1;
            int inked = 0;
            for (int y = 0; y < 22; ++y)
                for (int x = 0; x < 20; ++x) inked += button.pixel(x, y) != kKey;
            // A button has 20 * 22 = 440 pixels; more than 20 of them must differ from the key
            // grey.
            EXPECT_GT(inked, 20) << "button " << b + 1 << " is nearly empty";
        }
    }
    // The sound and help buttons are the same in both strips.
    const QImage game = load("toolbar_game.png"), replay = load("toolbar_replay.png");
    // x = 160 is the ninth button of the game strip and x = 120 the seventh of the replay strip.
    // Adding or moving a button means changing these offsets and the counts above.
    EXPECT_EQ(game.copy(160, 0, 20, 22), replay.copy(120, 0, 20, 22)) << "sound";
    EXPECT_EQ(game.copy(180, 0, 20, 22), replay.copy(140, 0, 20, 22)) << "help";

    const QImage icon = load("icon.png");
    EXPECT_EQ(icon.size(), QSize(32, 32));
    EXPECT_TRUE(opaque(icon));
}

// Equal bytes ask for more than equal pixels: a change in how the PNG files are compressed fails
// this test too, and the committed files then have to be made again.
TEST(Pictures, GeneratorRedrawsTheCommittedFilesExactly) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QProcess picgen;
    // Starts from the full system environment because setProcessEnvironment replaces it as a
    // whole; the offscreen platform lets the generator run without a display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    picgen.setProcessEnvironment(env);
    // The icons folder is not created here, so the generator has to make it.
    picgen.start(QStringLiteral(VEK_PICGEN), {out.path(), out.filePath("icons")});
    // The limit is one minute. The exit status and code mean something only once the process has
    // ended, so this check comes first.
    ASSERT_TRUE(picgen.waitForFinished(60000)) << "vek-picgen did not finish";
    ASSERT_EQ(picgen.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(picgen.exitCode(), 0) << picgen.readAllStandardError().toStdString();

    // Every picture the generator draws is committed, byte for byte.
    const QStringList made = QDir(out.path()).entryList({"*.png"}, QDir::Files, QDir::Name);
    // 14 tiles, the window icon and two toolbars. The listing does not enter subfolders, so the
    // desktop icons are not in this count.
    EXPECT_EQ(made.size(), 17);
    for (const QString& name : made) {
        EXPECT_EQ(bytesOf(out.filePath(name)), bytesOf(kRes + "/" + name))
            << name.toStdString() << " differs from the committed file; regenerate shell/res";
    }
    const QStringList icons = QDir(out.filePath("icons")).entryList({"*.png"}, QDir::Files, QDir::Name);
    // Both lists are sorted by name and compared whole, so a committed icon that the generator no
    // longer draws fails as well.
    EXPECT_EQ(icons, QDir(kIcons).entryList({"*.png"}, QDir::Files, QDir::Name));
    for (const QString& name : icons) {
        EXPECT_EQ(bytesOf(out.filePath("icons/" + name)), bytesOf(kIcons + "/" + name))
            << name.toStdString() << " differs from the committed file; regenerate dist/icons";
    }
}

// The desktop icons: every size the menus ask for, opaque; the small ones drawn, the window icon as the
// 32, and every larger one its source enlarged by a whole factor, each pixel a square block.
TEST(Pictures, DesktopIconsAreDrawnOrEnlargedPixelForPixel) {
    struct Size { int size; int source; };  // source 0: drawn at this size
    const Size sizes[] = {{16, 0}, {24, 0}, {32, 0}, {48, 24}, {64, 32}, {128, 32}, {256, 32}};
    const auto icon = [](int size) {
        QImage img(kIcons + QStringLiteral("/icon-%1.png").arg(size));
        EXPECT_FALSE(img.isNull()) << "icon-" << size << ".png does not load";
        return img.convertToFormat(QImage::Format_ARGB32);
    };
    EXPECT_EQ(icon(32), load("icon.png")) << "the desktop shows the window's own icon";
    // scaled() picks nearest pixels by default, so this rules out a 16 made by plain shrinking.
    EXPECT_NE(icon(16), icon(32).scaled(16, 16)) << "the 16 is drawn, not shrunk";
    for (const Size& s : sizes) {
        SCOPED_TRACE(s.size);
        const QImage img = icon(s.size);
        ASSERT_EQ(img.size(), QSize(s.size, s.size));
        EXPECT_TRUE(opaque(img));
        // Also keeps a source of 0 out of the division below.
        if (s.source == 0) continue;
        const QImage small = icon(s.source);
        const int factor = s.size / s.source;
        int wrong = 0;
        // The factors are 2, 2, 4 and 8. In the 256 icon, pixel (17, 5) must equal pixel (2, 0) of
        // the 32. Mismatches are counted so that a bad icon gives one message and not up to 65536.
        for (int y = 0; y < s.size; ++y)
            for (int x = 0; x < s.size; ++x) wrong += img.pixel(x, y) != small.pixel(x / factor, y / factor);
        EXPECT_EQ(wrong, 0) << "pixels that are not the source's pixel enlarged " << factor << " times";
    }
}

}  // namespace
