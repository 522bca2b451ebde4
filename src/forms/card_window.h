// The card window: the message on show made into a picture with the names
// of the one it is for and the one who sends it, in a design of the
// user's choice, copied to the clipboard or saved as a PNG file.
#pragma once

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

    void FormShow() override;

private:
    void Redraw();
    void BotaoCopiarClick();
    void BotaoSalvarClick();
    void BotaoFecharClick();
    pictures::CardWords Words() const;
    pictures::CardDesign Design() const;

    std::unique_ptr<Ui::TFormCartao> ui;
    QString message_;
    QString category_;
    // Where the last card went; the next one is offered the same folder.
    QString folder_;
    QImage card_;
};

extern TFormCartao* FormCartao;
