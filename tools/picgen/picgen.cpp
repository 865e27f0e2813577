// vek-picgen: draws every picture the game shows and writes them as PNG files, and with a second folder
// the desktop icons in every size the menus ask for (icon-16.png ... icon-256.png).
//   QT_QPA_PLATFORM=offscreen vek-picgen OUTPUT_FOLDER [ICON_FOLDER]
// The same program always writes byte-identical files.
#include "art.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <utility>
#include <vector>

namespace {

bool save(const QImage& image, const QString& path) {
    // Opaque RGB keeps the files small and free of stray alpha.
    if (image.convertToFormat(QImage::Format_RGB888).save(path, "PNG")) return true;
    std::fprintf(stderr, "vek-picgen: cannot write %s\n", path.toLocal8Bit().constData());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);  // the toolbar glyphs need the font database
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: vek-picgen OUTPUT_FOLDER [ICON_FOLDER]\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "vek-picgen: cannot create %s\n", argv[1]);
        return 1;
    }

    using namespace picgen;
    std::vector<std::pair<const char*, QImage>> pictures = {
        {"outside.png", outsideTile()},
        {"wall.png", wallTile()},
        {"floor.png", floorTile()},
        {"goal.png", goalTile()},
        {"crate.png", crateTile(false)},
        {"crate_on_goal.png", crateTile(true)},
        {"man_up_a.png", manTile("up", 0)},
        {"man_up_b.png", manTile("up", 1)},
        {"man_down_a.png", manTile("down", 0)},
        {"man_down_b.png", manTile("down", 1)},
        {"man_right_a.png", manTile("right", 0)},
        {"man_right_b.png", manTile("right", 1)},
        {"man_left_a.png", manTile("left", 0)},
        {"man_left_b.png", manTile("left", 1)},
        {"toolbar_game.png", gameToolbar()},
        {"toolbar_replay.png", replayToolbar()},
        {"icon.png", windowIcon()},
    };
    for (auto& [name, image] : pictures) {
        if (!save(image, out.filePath(QString::fromLatin1(name)))) return 1;
    }
    if (argc == 3) {
        const QDir icons(QString::fromLocal8Bit(argv[2]));
        if (!icons.mkpath(QStringLiteral("."))) {
            std::fprintf(stderr, "vek-picgen: cannot create %s\n", argv[2]);
            return 1;
        }
        for (const auto& [size, image] : desktopIcons()) {
            if (!save(image, icons.filePath(QStringLiteral("icon-%1.png").arg(size)))) return 1;
        }
    }
    return 0;
}
