// The main window's part in people's days: the "Datas" button under
// "Arquivo", Ctrl+D, and today's line on the status line with its key.
// Kept apart from main_window.cpp so that the window's own code stays
// about browsing the catalogue.
#include "forms/main_window.h"

#include "ui_main_window.h"

#include "forms/card_window.h"
#include "forms/text.h"
#include "pictures/days_pictures.h"
#include "catalogue/catalogue.h"

#include <QAction>
#include <QTimer>
#include <QToolButton>

namespace {
// How long a screen reader is given to read the window coming up before
// the day's line is said, in ms.
constexpr int kSettleMs = 1500;
const QString kF1 = QStringLiteral("F1 = Ajuda");
}  // namespace

void TFormPrincipal::InstallDaysHooks() {
    // The empty place under "Arquivo" at the top right, where a new user
    // sees it beside the other two, made as "Arquivo" is: the window keeps
    // its size and layout, and the options menu its ten items.
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("SBDatas"));
    button->setGeometry(474, 35, 98, 25);
    button->setText(QStringLiteral("&Datas"));
    button->setAccessibleName(QStringLiteral("Datas de aniversário e outras"));
    button->setToolTip(QStringLiteral("Aniversários e outras datas (Ctrl+D)"));
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(pictures::CalendarIcon());
    button->setIconSize(QSize(20, 20));
    framework::ConnectGuarded(button, &QToolButton::clicked, this, [this](bool) { emit DatesAsked(); });

    auto* dates = new QAction(QStringLiteral("Datas"), this);
    dates->setObjectName(QStringLiteral("Datas1"));
    dates->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    auto* write = new QAction(QStringLiteral("Escrever para quem tem a data de hoje"), this);
    write->setObjectName(QStringLiteral("EscreverData1"));
    write->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    for (QAction* a : {dates, write}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    framework::ConnectGuarded(dates, &QAction::triggered, this, [this](bool) { emit DatesAsked(); });
    framework::ConnectGuarded(write, &QAction::triggered, this, [this](bool) {
        if (!dayLine_.isEmpty())
            emit DayWriteAsked();
    });
    framework::ConnectGuarded(ui->StatusLine, &controls::TPanel::Click, this, [this] {
        if (!dayLine_.isEmpty() && ui->StatusLine->Caption() == dayLine_)
            emit DayWriteAsked();
    });
}

void TFormPrincipal::ShowDayLine(const QString& line) {
    const bool showing = !dayLine_.isEmpty() && ui->StatusLine->Caption() == dayLine_;
    const bool changed = line != dayLine_;
    dayLine_ = line;
    if (line.isEmpty()) {
        // Only the day's own line goes; what browsing put there stays.
        if (showing)
            ui->StatusLine->SetCaption(kF1);
        ui->StatusLine->setToolTip(QString());
        return;
    }
    // Where "F1 = Ajuda" stands: read at a glance, by a reader's "read
    // status bar", and without a window that would take the focus from
    // the tree. A step in the tree puts the category there as before.
    if (showing || ui->StatusLine->Caption() == kF1)
        ui->StatusLine->SetCaption(line);
    // The whole line in the tooltip too: a long name runs past the panel.
    ui->StatusLine->setToolTip(line + QStringLiteral("\nUm clique aqui ou Ctrl+Shift+D: escrever um cartão"));
    // Said once: a change in the Datas window that leaves the day as it was
    // says nothing of it again.
    if (!changed)
        return;
    QTimer::singleShot(kSettleMs, this, [this, line] {
        if (dayLine_ == line)
            Announce(line + QStringLiteral(". Ctrl+Shift+D: escrever um cartão."));
    });
}

void TFormPrincipal::ShowDayLineAgain() {
    if (!dayLine_.isEmpty())
        ui->StatusLine->SetCaption(dayLine_);
}

bool TFormPrincipal::ChooseCategory(const QString& path) {
    QTreeWidgetItemIterator it(ui->Outline1);
    for (; *it; ++it) {
        if (ui->Outline1->FullPath(*it) != path)
            continue;
        if (QTreeWidgetItem* parent = (*it)->parent())
            parent->setExpanded(true);
        ui->Outline1->setFocus();
        if (ui->Outline1->currentItem() == *it)
            Outline1Click();
        else
            ui->Outline1->setCurrentItem(*it);  // the tree's Click chooses it
        ui->Outline1->scrollToItem(*it);
        return true;
    }
    return false;
}

void TFormPrincipal::CreateCardTo(const QString& to) {
    if (shownEntry_ == 0)
        return;
    const auto path = velumar::catalogue::CategoryPathOf(shownEntry_);
    TFormCartao::Instance()->ShowFor(text::FromCp1252(velumar::catalogue::EntryText(shownEntry_)),
                                     path ? text::FromCp1252(*path) : QString(), to);
}
