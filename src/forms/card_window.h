// The card window: the message on show made into a picture with the names
// of the one it is for and the one who sends it, in a design of the
// user's choice or on a photo of the user's own, copied to the clipboard,
// saved as a PNG file or printed.
#pragma once

#include "forms/card_print.h"
#include "framework/form.h"
#include "pictures/card.h"

#include <QImage>
#include <QString>

#include <memory>

namespace Ui {
class TFormCartao;
}

class TFormCartao : public framework::TForm {
    Q_OBJECT
public:
    TFormCartao();
    ~TFormCartao() override;

    // The window, made the first time a card is asked for (most runs never
    // ask), one of the main window's own.
    static TFormCartao* Instance();

    // Show the window for `message`. `category` is the catalogue's path of
    // the message ("Natal \\ Geral"), or for a message of the user's own its
    // subject, which may name an occasion; it chooses the design and names
    // the file. The names typed stay from one card to the next; `to`, when
    // given, fills "Para" (the person whose day it is).
    void ShowFor(const QString& message, const QString& category, const QString& to = QString());

    // The card as it stands, and the file name suggested for it.
    QImage Card() const;
    QString SuggestedName() const;

    // "Salvar imagem": the card into `path`, whole or not at all. False
    // (and a box has said why) when it could not be written.
    bool SaveTo(const QString& path);

    // "Usar uma foto": the picture in `path` behind the words. False (and
    // a box has said why, naming the file) when it is not one the program
    // can read; the card stays as it was.
    bool UsePhoto(const QString& path);
    // "Sem foto": the design alone again.
    void DropPhoto();
    bool HasPhoto() const { return !photo_.isNull(); }

    // The card as it goes to paper at `size`; and printed to a PDF file of
    // the page `layout` at `resolution`, as the print dialog's "print to
    // file" asks (and said so): false (and a box has said why) when the
    // file could not be written whole.
    card_print::CardToPrint ToPrint(card_print::PaperSize size) const;
    bool PrintToFile(const QString& path, const QPageLayout& layout, int resolution, card_print::PaperSize size);

    void FormShow() override;

private:
    void Redraw();
    void BotaoCopiarClick();
    void BotaoSalvarClick();
    void BotaoFecharClick();
    void BotaoFotoClick();
    void BotaoSemFotoClick();
    void BotaoImprimirClick();
    pictures::CardWords Words() const;
    pictures::CardDesign Design() const;

    std::unique_ptr<Ui::TFormCartao> ui;
    QString message_;
    QString category_;
    // Where the last card went; the next one is offered the same folder.
    QString folder_;
    // Made when it is asked for (copied or saved), not at each key.
    mutable QImage card_;
    // The photo at the card's size, kept while the program runs, with the
    // name of its file, and the folder the next one is looked for in.
    QImage photo_;
    QImage previewPhoto_;  // the same at the preview's size, scaled once
    pictures::CardPhotoCache previewCache_;
    QString photoName_;
    QString photoFolder_;
    card_print::PaperSize paperSize_ = card_print::PaperSize::Small;
};

extern TFormCartao* FormCartao;
