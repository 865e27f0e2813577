// The desktop's icon sizes: 16, 24 and 32 drawn pixel by pixel, the larger ones enlarged from them by
// whole factors, each pixel a square block, so the pixel art stays crisp.
#include "art.h"

namespace picgen {

std::vector<std::pair<int, QImage>> desktopIcons() {
    const QImage drawn16 = smallIcon(16), drawn24 = smallIcon(24), drawn32 = windowIcon();
    const auto enlarged = [](const QImage& small, int factor) {
        QImage big(small.size() * factor, QImage::Format_RGB32);
        for (int y = 0; y < big.height(); ++y)
            for (int x = 0; x < big.width(); ++x) big.setPixel(x, y, small.pixel(x / factor, y / factor));
        return big;
    };
    return {
        {16, drawn16},
        {24, drawn24},
        {32, drawn32},
        {48, enlarged(drawn24, 2)},
        {64, enlarged(drawn32, 2)},
        {128, enlarged(drawn32, 4)},
        {256, enlarged(drawn32, 8)},
    };
}

}  // namespace picgen
