// A photo of the user's own behind a card's words: read from its file
// already at the card's size (a phone's 50-megapixel photo costs a few
// megabytes, not two hundred), turned as the camera meant it, and cut to
// the card's square from its middle. The file is only read, never copied.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace pictures {

struct CardPhoto {
    QImage Image;   // kCardSide square at most; null when the file could not be read
    QString Error;  // why not, in words for the user
};

// The photo in `path`, ready for PaintCard.
CardPhoto ReadCardPhoto(const QString& path);

// The kinds of picture the photo can be here ("JPEG", "PNG", ...), as far
// as the image readers installed read them, and their files' patterns for
// a file dialog ("*.jpg *.jpeg *.png ...").
QStringList CardPhotoKinds();
QString CardPhotoPatterns();

// The most pixels a photo may claim: a picture larger than any camera
// makes is taken for what it likely is, a file made to fill the memory.
inline constexpr qint64 kMostPhotoPixels = 250'000'000;

}  // namespace pictures
