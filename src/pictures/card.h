// The card a message goes out as: a square picture with the words on it and,
// when given, the names of the one it is for and the one who sends it. The
// size is fixed in pixels, whatever the screen's scale, so that it shows
// whole where people send pictures.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

namespace pictures {

enum class CardDesign { Plain, Birthday, Christmas, Love, Thoughts };

// Side of the square card, in pixels.
inline constexpr int kCardSide = 1080;
// No letter of the card comes nearer an edge than this.
inline constexpr int kCardMargin = 120;
// The face the message is set in: as large as kCardLargestFace, shrinking
// only as far as it must. Every catalogue entry and a message of a few lines
// (200 characters at most, with two names of 40) fit at kCardLeastFace or
// larger. A message of many short lines goes below it, never being cut:
// blank lines in a row count as one, and the face shrinks on, down to
// kCardSmallestFace, at which any message of 200 characters fits.
inline constexpr int kCardLargestFace = 76;
inline constexpr int kCardLeastFace = 40;
inline constexpr int kCardSmallestFace = 6;

struct CardWords {
    QString To;  // may be empty
    QString Message;
    QString From;  // may be empty
};

// The lines as the card shows them: "Para Ana", the message, "Com carinho,
// Maria" (the names' lines only where a name was given).
QString CardToLine(const QString& to);
QString CardFromLine(const QString& from);
// All the card's words, top to bottom, one block a line (what a screen
// reader says of the picture).
QString CardText(const CardWords& words);

// Where the words go: the face's size in pixels and the box their lines
// take on the card.
struct CardLayout {
    int FacePixels = 0;
    QRectF TextBox;
};
CardLayout LayOutCard(const CardWords& words);

// The card drawn into `target` (a square) on any painter: a picture, the
// screen's preview, a printer's page. Words and shapes are drawn as such
// at the painter's own resolution, never as a picture of them. `photo`,
// when not null, covers the card behind the words (see ReadCardPhoto); the
// design then keeps its colours for the words and the panel behind them.
// A photo of the target's size in device pixels is drawn without scaling;
// what draws the same card again and again (the preview, at each key)
// passes a cache of its own, which keeps such a photo with its panel.
struct CardPhotoCache {
    qint64 PhotoKey = 0;
    QRectF Panel;
    CardDesign Design = CardDesign::Plain;
    QImage Composed;
};
void PaintCard(QPainter& painter, const QRectF& target, const CardWords& words, CardDesign design,
               const QImage& photo = {}, CardPhotoCache* cache = nullptr);

// The card, kCardSide x kCardSide pixels, opaque, at a device pixel ratio of 1.
QImage DrawCard(const CardWords& words, CardDesign design, const QImage& photo = {});

// The faces the card is set in, from the program's own resources, so that
// a card looks the same on every system. Loaded on the first call (the
// first card drawn does it too); false when they could not be, and the
// card then takes the system's sans serif.
bool LoadCardFaces();
// The family the words are set in.
QString CardFaceFamily();

// Where the panel behind the words stands, on a card with a photo: round
// the words, in card units.
QRectF PhotoPanel(const CardWords& words);
// How opaque that panel is for `design`: enough that the words keep their
// contrast of 4.5 even over the darkest photo.
qreal PhotoPanelOpacity(CardDesign design);

// The designs in the order they are offered, and their names.
QList<CardDesign> CardDesigns();
QString CardDesignName(CardDesign design);
// The design that fits a message of the category `path` ("Natal \\ Geral");
// the plain one for a message of no category.
CardDesign DesignForCategory(const QString& path);

// The colour of the words, and the colour of what lies behind them.
QColor CardTextColour(CardDesign design);
QColor CardPanelColour(CardDesign design);

}  // namespace pictures
