// The banner on the start-up path: drawing it means loading two more font
// faces and laying out large text, a few milliseconds before the main
// window can appear. The build draws it once, with the same code, at the
// two usual ratios and links them in; other ratios are drawn.
#include "pictures/pictures.h"

#include <QImage>

#include <cstddef>

namespace pictures::prerendered {
extern const unsigned char kBanner1x[];
extern const std::size_t kBanner1xSize;
extern const unsigned char kBanner2xPng[];
extern const std::size_t kBanner2xPngSize;
}  // namespace pictures::prerendered

namespace pictures {

QPixmap Banner(qreal dpr) {
    dpr = Ratio(dpr);
    QPixmap pixmap;
    if (dpr == 1.0 && prerendered::kBanner1xSize == 350u * 110u * 4u) {
        // The pixels stay where they are; fromImage() copies them once.
        const QImage image(prerendered::kBanner1x, 350, 110, 350 * 4, QImage::Format_ARGB32_Premultiplied);
        pixmap = QPixmap::fromImage(image);
    } else if (dpr == 2.0) {
        if (!pixmap.loadFromData(prerendered::kBanner2xPng, static_cast<uint>(prerendered::kBanner2xPngSize),
                                 "PNG") ||
            pixmap.size() != QSize(700, 220))
            pixmap = QPixmap();
    }
    if (pixmap.isNull())
        return DrawBanner(dpr);
    pixmap.setDevicePixelRatio(dpr);
    return pixmap;
}

}  // namespace pictures
