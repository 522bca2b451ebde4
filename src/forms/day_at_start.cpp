#include "forms/day_at_start.h"

#include "core/people_file.h"
#include "core/today.h"
#include "forms/dates_window.h"
#include "forms/days_common.h"
#include "forms/main_window.h"
#include "forms/text.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace day_at_start {
namespace {

QPointer<TFormPrincipal> mainWindow;
std::vector<velumar::core::Occasion> occasions;

// Runs `then` in the message loop's turn after the window's first
// exposure (its first paint), or at the next turn for a window that is
// not to be shown: the file never stands before the first paint, even
// where the window system is slow to show the window.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWindow* window, std::function<void()> then) : QObject(window), then_(std::move(then)) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, watched, then_);
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> then_;
};

}  // namespace

const std::vector<velumar::core::Occasion>& Occasions() { return occasions; }

void Connect(TFormPrincipal* main, bool chooseOnLook) {
    mainWindow = main;
    occasions.clear();
    QObject::connect(main, &TFormPrincipal::DatesAsked, main, [] {
        const bool first = !FormDatas;
        TFormDatas* dates = TFormDatas::Instance();
        if (first)
            QObject::connect(dates, &TFormDatas::DaysChanged, dates, [] { Look(); });
        dates->Show();
    });
    QObject::connect(main, &TFormPrincipal::DayWriteAsked, main, [] { Write(); });
    // The file waits for the first paint, however many people it holds.
    // Opened from the reminder: the day's category chosen, its first
    // message on show, and the day's line still where the user reads it.
    auto look = [chooseOnLook] {
        Look();
        if (chooseOnLook && mainWindow) {
            ChooseOccasion();
            mainWindow->ShowDayLineAgain();
        }
    };
    QWindow* window = main->windowHandle();
    if (window && main->isVisible() && !window->isExposed())
        new AfterFirstPaint(window, look);
    else
        QTimer::singleShot(0, main, look);
}

void Look() {
    if (!mainWindow)
        return;
    std::vector<velumar::core::Person> read;
    const std::vector<velumar::core::Person>* people = &read;
    if (FormDatas && (!FormDatas->People().empty() || FormDatas->ReadOnly() || FormDatas->Unsaved())) {
        people = &FormDatas->People();
    } else {
        try {
            // A file read in part still tells the days of the cards read;
            // the Datas window says what it could not read.
            read = std::move(velumar::core::LoadPeople(days::DataFolder()).read.people);
        } catch (const velumar::core::IoError&) {
            // One that cannot be read at all says so in the Datas window;
            // the start stays as it is.
        }
    }
    occasions = velumar::core::OccasionsOn(velumar::core::Today(), *people, days::YearDaysOn());
    mainWindow->ShowDayLine(days::DayLine(occasions));
}

void ChooseOccasion() {
    if (!mainWindow || occasions.empty())
        return;
    mainWindow->ChooseCategory(text::FromCp1252(occasions.front().category));
}

void Write() {
    if (!mainWindow || occasions.empty())
        return;
    ChooseOccasion();
    // The name as written in the contacts: "Ana Beatriz", not "Ana"; a
    // card often goes to a couple ("Cláudia e Roberto"), and the user can
    // shorten it in the field.
    mainWindow->CreateCardTo(days::FromUtf8(occasions.front().who));
}

}  // namespace day_at_start
