// The banner on the start-up path: drawing it means loading two more font
// faces and laying out large text, a few milliseconds before the main
// window can appear. The build draws it once, with the same code, at the
// two usual ratios and links the pixels in; other ratios are drawn.
#include "forms/pictures.h"

#include <QImage>

#include <cstddef>

namespace pictures::prerendered {
extern const unsigned char kBanner1x[];
extern const std::size_t kBanner1xSize;
extern const unsigned char kBanner2x[];
extern const std::size_t kBanner2xSize;
}  // namespace pictures::prerendered

namespace pictures {

QPixmap Banner(qreal dpr) {
    dpr = Ratio(dpr);
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    if (dpr == 1.0) {
        data = prerendered::kBanner1x;
        size = prerendered::kBanner1xSize;
    } else if (dpr == 2.0) {
        data = prerendered::kBanner2x;
        size = prerendered::kBanner2xSize;
    }
    const int w = qRound(350 * dpr), h = qRound(110 * dpr);
    if (!data || size != static_cast<std::size_t>(w) * h * 4)
        return DrawBanner(dpr);
    const QImage image(data, w, h, w * 4, QImage::Format_ARGB32_Premultiplied);
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(dpr);
    return pixmap;
}

}  // namespace pictures
