#include "forms/search_window.h"

#include "forms/text.h"
#include "ui_search_window.h"

#include "desktop/fonts.h"
#include "framework/message_box.h"
#include "pictures/pictures.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

#include <cmath>

TLocalizar* Localizar = nullptr;

using framework::ConnectGuarded;
using velumar::core::SearchOutcome;

namespace {

constexpr int kClientWidth = 487;
constexpr int kClientHeight = 124;
constexpr int kFontPixels = 13;

// The resolution the layout's pixels are meant for.
constexpr double kLayoutDpi = 96.0;

bool IsEnter(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

}  // namespace

// The window exists from start-up on, placed by its creation handler; its
// controls are made the first time it is shown (most runs never show it):
// the field lays out its text as it is made, which would load a second
// face before the main window's first paint.
TLocalizar::TLocalizar() {
    setObjectName(QStringLiteral("Localizar"));
    setWindowTitle(QStringLiteral("Localizar"));
    setAccessibleName(QStringLiteral("Localizar"));
    // Unlike our other windows, this one follows the screen's resolution.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : kLayoutDpi;
    ScaleLayout(dpi > 0 ? dpi / kLayoutDpi : 1.0);
}

void TLocalizar::BeforeShow() { BuildControls(); }

void TLocalizar::BuildControls() {
    if (!framework::MakeLayoutOnce(ui, this))
        return;
    setWindowIcon(pictures::SearchIcon());
    ScaleLayout(scale_);

    // No default button: Enter presses whichever button has the focus, as
    // Space does.
    for (QPushButton* b : {ui->BLocalPrim, ui->BLocalProx, ui->Button3})
        framework::PressOnEnter(b);
    ui->Edit1->installEventFilter(this);
    // A new search text starts a new search: the next press of either
    // button walks from the first entry, as after showing the window. (A
    // find first that stood on its old match would otherwise do nothing,
    // and a find next would go on from there, skipping earlier entries.)
    connect(ui->Edit1, &QLineEdit::textChanged, this, [this] { search_.Reset(); });

    ConnectGuarded(ui->BLocalPrim, &QPushButton::clicked, this, [this](bool) { BLocalPrimClick(); });
    ConnectGuarded(ui->BLocalProx, &QPushButton::clicked, this, [this](bool) { BLocalProxClick(); });
    ConnectGuarded(ui->Button3, &QPushButton::clicked, this, [this](bool) { Button3Click(); });

    // "Cancelar" answers Escape wherever the focus is in this window.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    ConnectGuarded(escape, &QShortcut::activated, this, [this] { ui->Button3->click(); });
}

TLocalizar::~TLocalizar() = default;

void TLocalizar::ScaleLayout(double factor) {
    // Snap to exactly 1 near 96 dpi so the usual screen gets the layout's
    // own pixels, not a rounding of them.
    if (std::abs(factor - 1.0) < 0.01)
        factor = 1.0;
    scale_ = factor;
    const auto s = [factor](int v) { return static_cast<int>(std::lround(v * factor)); };
    if (ui && factor != 1.0)
        for (QWidget* w : {static_cast<QWidget*>(ui->StaticText1), static_cast<QWidget*>(ui->Edit1),
                           static_cast<QWidget*>(ui->BLocalPrim), static_cast<QWidget*>(ui->BLocalProx),
                           static_cast<QWidget*>(ui->Button3)}) {
            const QRect g = w->geometry();
            w->setGeometry(s(g.x()), s(g.y()), s(g.width()), s(g.height()));
        }
    setFont(desktop::SansSerif(s(kFontPixels)));
    SetDialogFrame(s(kClientWidth), s(kClientHeight));
}

void TLocalizar::FormCreate() {
    // Just below the main window's title bar, centred across the screen by
    // its outer width, frame included (not yet mapped, the window takes the
    // frame the main window has).
    const QWidget* main = MainForm();
    const int top = main && main != this ? main->y() + 8 : y();
    const QRect area = ScreenArea();
    const QMargins frame = FrameMargins();
    const int outerWidth = width() + frame.left() + frame.right();
    const int left = area.x() + (area.width() - outerWidth) / 2;
    move(left, top);
}

void TLocalizar::FormShow() {
    // The last search text is still in the field, ready to be typed over.
    ui->Edit1->setFocus(Qt::OtherFocusReason);
    ui->Edit1->selectAll();
    search_.Reset();
}

void TLocalizar::Edit1KeyPress(char16_t& Key) {
    if (Key == u'\r') {
        // A move made by key, like Tab: the focus frame must show.
        setAttribute(Qt::WA_KeyboardFocusChange);
        focusNextChild();
        Key = 0;
    }
}

velumar::core::SearchText TLocalizar::FieldText() const {
    // A character the catalogue's code page cannot hold makes a text that
    // no entry contains: the walk still runs, it simply finds nothing.
    return velumar::core::SearchText::FromConversion(text::ToCp1252(ui->Edit1->text()));
}

void TLocalizar::ShowEnd(velumar::core::SearchWalk walk) {
    // Each button has its own notice; find first's says nothing was found.
    const QString text = walk == velumar::core::SearchWalk::First ? QStringLiteral("Fim da Pesquisa!")
                                                                  : QStringLiteral("Fim da Pesquisa");
    framework::MessageBoxA(this, text, QStringLiteral("Informação"),
                           framework::MB_TASKMODAL | framework::MB_ICONQUESTION);
}

// The buttons move the focus as Tab would, with the focus frame showing
// where the next Enter goes (Qt shows it only after a real Tab otherwise).
void TLocalizar::MoveFocus(QWidget* control) {
    setAttribute(Qt::WA_KeyboardFocusChange);
    control->setFocus(Qt::TabFocusReason);
}

void TLocalizar::BLocalPrimClick() {
    const auto result = search_.FindFirst(FieldText());
    if (result.Outcome == SearchOutcome::Match) {
        emit Found(result.Id, result.Path);
        MoveFocus(ui->BLocalProx);
    } else if (result.Outcome == SearchOutcome::EndReached) {
        ShowEnd(result.Walk);
    }
}

void TLocalizar::BLocalProxClick() {
    const auto result = search_.FindNext(FieldText());
    if (result.Outcome == SearchOutcome::Match) {
        emit Found(result.Id, result.Path);
    } else if (result.Outcome == SearchOutcome::EndReached) {
        ShowEnd(result.Walk);
        MoveFocus(ui->BLocalPrim);
    }
}

void TLocalizar::Button3Click() { Close(); }

bool TLocalizar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return framework::TForm::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);

    if (ui && watched == ui->Edit1) {
        // Only Enter has anything to do here; every other key goes on to
        // the field untouched.
        if (!IsEnter(key))
            return false;
        char16_t ch = u'\r';
        bool swallowed = false;
        framework::Guard(this, [&] {
            Edit1KeyPress(ch);
            swallowed = ch == 0;
        });
        return swallowed;
    }
    return framework::TForm::eventFilter(watched, event);
}
