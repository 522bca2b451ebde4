#include "forms/dates_window.h"
#include "forms/whole_file.h"

#include "ui_dates_window.h"

#include "core/days.h"
#include "core/people_file.h"
#include "core/today.h"
#include "desktop/announcer.h"
#include "desktop/autostart.h"
#include "desktop/fonts.h"
#include "forms/days_common.h"
#include "framework/message_box.h"
#include "framework/open_dialog.h"
#include "framework/save_dialog.h"
#include "pictures/days_pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QShortcut>
#include <QTimer>
#include <QAccessible>

#include <algorithm>

TFormDatas* FormDatas = nullptr;

using velumar::core::Date;
using velumar::core::DayKind;
using velumar::core::PartialDate;
using velumar::core::Person;
using velumar::core::PersonDay;
using days::FromUtf8;
using days::ToUtf8;

namespace {

constexpr unsigned kQuestionFlags = framework::MB_TASKMODAL | framework::MB_ICONQUESTION | framework::MB_YESNO;
constexpr unsigned kErrorFlags = framework::MB_TASKMODAL | framework::MB_ICONERROR | framework::MB_OK;
constexpr unsigned kNoticeFlags = framework::MB_TASKMODAL | framework::MB_OK;
const QString kCaption = QStringLiteral("Datas");
const QString kDeleteQuestion = QStringLiteral("Deseja realmente excluir esta data?");
const QString kDeleteCaption = QStringLiteral("Exclusão");
// A contacts file larger than this is no phone's export.
constexpr qint64 kMaxImportBytes = 64 * 1024 * 1024;

const char* const kMonths[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                               "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};

QString MonthName(int month) { return QString::fromUtf8(kMonths[std::clamp(month, 1, 12) - 1]); }

QString KindWord(const PersonDay& day) {
    switch (day.kind) {
    case DayKind::Birthday:
        return QStringLiteral("Aniversário");
    case DayKind::Wedding:
        return QStringLiteral("Casamento");
    case DayKind::Other:
        break;
    }
    return FromUtf8(day.label);
}

QString DateText(const PartialDate& d) {
    QString text = QStringLiteral("%1/%2").arg(d.day, 2, 10, QLatin1Char('0')).arg(d.month, 2, 10, QLatin1Char('0'));
    if (d.year != 0)
        text += QStringLiteral("/%1").arg(d.year);
    return text;
}

QString YearsText(int years) {
    if (years <= 0)
        return {};
    return years == 1 ? QStringLiteral("1 ano") : QStringLiteral("%1 anos").arg(years);
}

QString DaysLeftText(int left) {
    if (left == 0)
        return QStringLiteral("hoje");
    if (left == 1)
        return QStringLiteral("amanhã");
    return QStringLiteral("%1 dias").arg(left);
}

QString Lines(const std::vector<int>& lines) {
    QStringList parts;
    for (int line : lines)
        parts << QStringLiteral("linha %1").arg(line);
    return parts.join(QStringLiteral(", "));
}

// The command the login entry starts: the one the user started (on Linux
// the windows run as a program of their own, started by it).
QString ProgramPath() {
    const QString command = qEnvironmentVariable("VELUMAR_PROGRAM");
    return command.isEmpty() ? QCoreApplication::applicationFilePath() : command;
}

// The next time each of the year's own days comes, from today on.
struct NextYearDay {
    velumar::core::YearDay day;
    int daysLeft = 0;
};
std::vector<NextYearDay> NextYearDays(const Date& today) {
    std::vector<NextYearDay> next;
    for (int year : {today.year, today.year + 1})
        for (velumar::core::YearDay& d : velumar::core::YearDays(year)) {
            const int left = velumar::core::DaysBetween(today, d.date);
            const bool seen = std::any_of(next.begin(), next.end(), [&](const NextYearDay& n) { return n.day.name == d.name; });
            if (left >= 0 && !seen)
                next.push_back({std::move(d), left});
        }
    return next;
}

// The row with the keyboard, told to a screen reader when the list takes
// the focus: the toolkit tells only the list itself, and the user would
// not hear where in it they are.
void TellCurrentRow(QTreeWidget* list) {
    QTreeWidgetItem* item = list->currentItem();
    if (!item || !list->hasFocus())
        return;
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(list);
    QAccessibleTableInterface* table = tree ? tree->tableInterface() : nullptr;
    QAccessibleInterface* cell = table ? table->cellAt(list->indexOfTopLevelItem(item), 0) : nullptr;
    if (!cell)
        return;
    QAccessibleEvent focus(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

class RowTeller : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            auto* list = static_cast<QTreeWidget*>(watched);
            QTimer::singleShot(0, list, [list] { TellCurrentRow(list); });
        }
        return false;
    }
};

}  // namespace

TFormDatas* TFormDatas::Instance() {
    if (!FormDatas)
        framework::CreateForm(FormDatas, false);
    return FormDatas;
}

TFormDatas::TFormDatas() {
    setObjectName(QStringLiteral("FormDatas"));
    setWindowTitle(QStringLiteral("Datas - Velumar 2.5"));
    // A window with a status line of its own, which a screen reader looks
    // for in a frame only.
    SetFrameRole(true);
    SetScreenCenter(true);
    setFont(desktop::SansSerif(13));
}

TFormDatas::~TFormDatas() {
    if (FormDatas == this)
        FormDatas = nullptr;
}

void TFormDatas::BeforeShow() {
    BuildControls();
    // What the desktop holds may have changed since: the switch shows the
    // entry as it is.
    const QSignalBlocker quiet(ui->CheckLembrete);
    ui->CheckLembrete->setChecked(desktop::autostart::IsOn());
}

void TFormDatas::FormShow() {
    ui->ListaDatas->setFocus(Qt::ActiveWindowFocusReason);
    // A file read only in part asks what to do once the window is there
    // to ask it over.
    if (!loaded_)
        Load();
}

void TFormDatas::BuildControls() {
    if (!framework::MakeLayoutOnce(ui, this))
        return;
    setObjectName(QStringLiteral("FormDatas"));
    setWindowIcon(pictures::CalendarIcon());
    MakeFields();
    MakeList();
    ConnectControls();
    ui->CheckDatasDoAno->setChecked(days::YearDaysOn());
    const QSize wanted = sizeHint().expandedTo(QSize(600, 440));
    SetDialogFrame(wanted.width(), wanted.height());
    FillList();
}

// The fields of a day below the list, and the status line.
void TFormDatas::MakeFields() {
    for (int m = 1; m <= 12; ++m)
        ui->ComboMes->addItem(MonthName(m), m);
    ui->LabelLista->setBuddy(ui->ListaDatas);
    ui->LabelNome->setBuddy(ui->EditNome);
    ui->LabelTipo->setBuddy(ui->ComboTipo);
    ui->LabelQual->setBuddy(ui->EditQual);
    ui->LabelDia->setBuddy(ui->SpinDia);
    ui->LabelMes->setBuddy(ui->ComboMes);
    ui->LabelAno->setBuddy(ui->EditAno);
    ui->EditAno->setValidator(new QIntValidator(1, 9999, ui->EditAno));
    ui->EditQual->setEnabled(false);
    ui->StatusDatas->SetBevels(controls::Bevel::Raised, controls::Bevel::Lowered);
    ui->StatusDatas->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ui->StatusDatas->SetStatusLine(true);
    ui->StatusDatas->setToolTip(QStringLiteral("As datas ficam no arquivo %1").arg(days::PeopleFilePath()));
}

void TFormDatas::MakeList() {
    QTreeWidget* list = ui->ListaDatas;
    list->installEventFilter(new RowTeller(list));
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list->setMinimumSize(560, 220);
}

// The list's row, the buttons, the switches and the keys.
void TFormDatas::ConnectControls() {
    QTreeWidget* list = ui->ListaDatas;
    framework::ConnectGuarded(list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem*, QTreeWidgetItem*) {
        if (const std::optional<Row> row = SelectedRow())
            FillFields(*row);
        UpdateButtons();
    });
    connect(ui->ComboTipo, &QComboBox::currentIndexChanged, this,
            [this](int index) { ui->EditQual->setEnabled(index == 2); });
    auto on = [this](QPushButton* b, void (TFormDatas::*handler)()) {
        framework::PressOnEnter(b);
        framework::ConnectGuarded(b, &QPushButton::clicked, this, [this, handler](bool) { (this->*handler)(); });
    };
    on(ui->BotaoIncluir, &TFormDatas::IncluirClick);
    on(ui->BotaoAlterar, &TFormDatas::AlterarClick);
    on(ui->BotaoExcluir, &TFormDatas::ExcluirClick);
    on(ui->BotaoImportar, &TFormDatas::ImportarClick);
    on(ui->BotaoExportar, &TFormDatas::ExportarClick);
    framework::PressOnEnter(ui->BotaoFechar);
    framework::ConnectGuarded(ui->BotaoFechar, &QPushButton::clicked, this, [this](bool) {
        // A change the disk refused gets one more try on the way out.
        if (unsaved_)
            SaveNow();
        Close();
    });
    framework::ConnectGuarded(ui->CheckDatasDoAno, &QCheckBox::clicked, this,
                              [this](bool checked) { DatasDoAnoClick(checked); });
    framework::ConnectGuarded(ui->CheckLembrete, &QCheckBox::clicked, this,
                              [this](bool checked) { LembreteClick(checked); });
    // Delete on the list asks as "Excluir" does; Esc closes as "Fechar".
    auto* del = new QShortcut(QKeySequence(Qt::Key_Delete), list);
    del->setContext(Qt::WidgetShortcut);
    connect(del, &QShortcut::activated, ui->BotaoExcluir, &QPushButton::click);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, ui->BotaoFechar, &QPushButton::click);
}

// ---- the file --------------------------------------------------------------

void TFormDatas::Load() {
    loaded_ = true;
    velumar::core::PeopleFile file;
    try {
        file = velumar::core::LoadPeople(days::DataFolder());
    } catch (const velumar::core::IoError& e) {
        // Nothing read, nothing to write over: the window only shows.
        readOnly_ = true;
        UpdateButtons();
        ShowStatus(QStringLiteral("O arquivo DATAS.VCF não pôde ser lido; nada foi alterado"));
        framework::MessageBoxA(this,
                               QStringLiteral("Não foi possível ler o arquivo\n%1\n\n(%2).\n\nO arquivo ficou como "
                                              "estava. Nesta vez as datas não podem ser alteradas.")
                                   .arg(days::PeopleFilePath(), days::Reason(e)),
                               kCaption, kErrorFlags);
        return;
    }
    people_ = std::move(file.read.people);
    unreadLines_ = file.read.unreadLines;
    FillList();
    if (file.Writable()) {
        ShowFileStatus();
        return;
    }
    // Part of the file could not be read: what was read is on show, and
    // nothing is written over the file until the user says how.
    readOnly_ = true;
    UpdateButtons();
    ShowFileStatus();
    const QString copyName = days::SetAsideCandidate();
    const QString question =
        QStringLiteral("Alguns cartões do arquivo\n%1\n\nnão puderam ser lidos (%2). As demais datas estão na "
                       "lista.\n\nSim: o arquivo é guardado como está, com o nome %3, e as datas lidas podem ser "
                       "alteradas (ao gravar, o novo DATAS.VCF tem só os cartões lidos).\n\nNão: o arquivo fica "
                       "como está, e nesta vez as datas não podem ser alteradas.\n\nGuardar uma cópia e "
                       "continuar?")
            .arg(days::PeopleFilePath(), Lines(unreadLines_), copyName);
    if (framework::MessageBoxA(this, question, kCaption, kQuestionFlags) != framework::IDYES) {
        Announce(QStringLiteral("Somente leitura: DATAS.VCF ficou como estava"));
        return;
    }
    try {
        const std::filesystem::path copy = velumar::core::SetAside(days::DataFolder());
        setAsideName_ = QDir::toNativeSeparators(QString::fromStdU16String(copy.u16string()));
        readOnly_ = false;
        writeOver_ = true;
        unreadLines_.clear();
        UpdateButtons();
        ShowFileStatus();
        Announce(QStringLiteral("Cópia guardada em %1").arg(setAsideName_));
    } catch (const velumar::core::IoError& e) {
        framework::MessageBoxA(this,
                               QStringLiteral("Não foi possível guardar a cópia de\n%1\n\n(%2).\n\nO arquivo ficou "
                                              "como estava. Nesta vez as datas não podem ser alteradas.")
                                   .arg(days::PeopleFilePath(), days::Reason(e)),
                               kCaption, kErrorFlags);
    }
}

bool TFormDatas::SaveNow() {
    if (pending_.empty()) {
        unsaved_ = false;
        return true;
    }
    const std::vector<Change> changes = pending_;
    try {
        velumar::core::PeopleFile file = velumar::core::UpdatePeople(
            days::DataFolder(),
            [&changes](std::vector<Person>& people) {
                bool any = false;
                for (const Change& c : changes)
                    any = c(people) || any;
                return any;
            },
            writeOver_ ? velumar::core::Unread::WriteOver : velumar::core::Unread::Refuse);
        people_ = std::move(file.read.people);
        pending_.clear();
        unsaved_ = false;
        // The file is whole again: the leave to write over cards that could
        // not be read was for the file set aside, not for one that may come
        // in its place later.
        writeOver_ = false;
        ShowFileStatus();
        return true;
    } catch (const velumar::core::IoError& e) {
        unsaved_ = true;
        ShowFileStatus();
        framework::MessageBoxA(this,
                               QStringLiteral("Não foi possível gravar o arquivo\n%1\n\n(%2).\n\nA alteração "
                                              "continua nesta janela e será gravada na próxima alteração ou ao "
                                              "fechar a janela. O arquivo ficou como estava.")
                                   .arg(days::PeopleFilePath(), days::Reason(e)),
                               kCaption, kErrorFlags);
        return false;
    }
}

bool TFormDatas::Commit(Change change) {
    // In the window at once, whatever the disk says.
    std::vector<Person> mine = people_;
    if (!change(mine))
        return true;
    pending_.push_back(std::move(change));
    people_ = std::move(mine);
    const bool saved = SaveNow();
    emit DaysChanged();
    return saved;
}

bool TFormDatas::EndQuery() {
    if (!unsaved_ || SaveNow())
        return true;
    return framework::MessageBoxA(this,
                                  QStringLiteral("As alterações das datas não foram gravadas em %1.\n\nSair assim "
                                                 "mesmo, sem elas?")
                                      .arg(days::PeopleFilePath()),
                                  kCaption, kQuestionFlags) == framework::IDYES;
}

// ---- the list ---------------------------------------------------------------

void TFormDatas::FillList(const std::optional<Pick>& select) {
    if (!ui)
        return;
    const Date today = velumar::core::Today();
    struct Entry {
        Row row;
        int daysLeft;
        QStringList cells;
    };
    std::vector<Entry> entries;
    for (const velumar::core::Upcoming& u : velumar::core::UpcomingDays(today, people_)) {
        const Person& p = people_[u.person];
        const PersonDay& d = p.days[u.day];
        entries.push_back({{false, u.person, u.day, {}},
                           u.daysLeft,
                           {FromUtf8(p.name), KindWord(d), DateText(d.date), YearsText(u.years),
                            DaysLeftText(u.daysLeft)}});
    }
    if (ui->CheckDatasDoAno->isChecked())
        for (const NextYearDay& n : NextYearDays(today)) {
            const QString name = FromUtf8(n.day.name);
            entries.push_back({{true, 0, 0, name},
                               n.daysLeft,
                               {name, QStringLiteral("Data do ano"), DateText({0, n.day.date.month, n.day.date.day}),
                                QString(), DaysLeftText(n.daysLeft)}});
        }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.daysLeft < b.daysLeft; });

    QTreeWidget* list = ui->ListaDatas;
    const QSignalBlocker quiet(list);
    list->clear();
    rows_.clear();
    QTreeWidgetItem* current = nullptr;
    for (Entry& e : entries) {
        auto* item = new QTreeWidgetItem(list, e.cells);
        item->setData(0, Qt::UserRole, int(rows_.size()));
        rows_.push_back(e.row);
        if (select && !current) {
            if (e.row.yearDay) {
                if (select->yearDayName == e.row.yearDayName && !select->yearDayName.isEmpty())
                    current = item;
            } else {
                const Person& p = people_[e.row.person];
                const bool same = !select->uid.empty() ? p.uid == select->uid : p.name == select->name;
                if (same && p.days[e.row.day] == select->day && select->yearDayName.isEmpty())
                    current = item;
            }
        }
    }
    if (!current && list->topLevelItemCount() > 0)
        current = list->topLevelItem(0);
    list->setCurrentItem(current);
    if (const std::optional<Row> row = SelectedRow())
        FillFields(*row);
    UpdateButtons();
}

std::optional<TFormDatas::Row> TFormDatas::SelectedRow() const {
    const QTreeWidgetItem* item = ui ? ui->ListaDatas->currentItem() : nullptr;
    if (!item)
        return std::nullopt;
    const int index = item->data(0, Qt::UserRole).toInt();
    if (index < 0 || std::size_t(index) >= rows_.size())
        return std::nullopt;
    return rows_[std::size_t(index)];
}

void TFormDatas::FillFields(const Row& row) {
    if (row.yearDay)
        return;
    const Person& p = people_[row.person];
    const PersonDay& d = p.days[row.day];
    ui->EditNome->setText(FromUtf8(p.name));
    ui->ComboTipo->setCurrentIndex(d.kind == DayKind::Birthday ? 0 : d.kind == DayKind::Wedding ? 1 : 2);
    ui->EditQual->setText(d.kind == DayKind::Other ? FromUtf8(d.label) : QString());
    ui->SpinDia->setValue(d.date.day);
    ui->ComboMes->setCurrentIndex(d.date.month - 1);
    ui->EditAno->setText(d.date.year ? QString::number(d.date.year) : QString());
}

void TFormDatas::UpdateButtons() {
    if (!ui)
        return;
    const std::optional<Row> row = SelectedRow();
    const bool person = row && !row->yearDay;
    ui->BotaoIncluir->setEnabled(!readOnly_);
    ui->BotaoAlterar->setEnabled(!readOnly_ && person);
    ui->BotaoExcluir->setEnabled(!readOnly_ && person);
    ui->BotaoImportar->setEnabled(!readOnly_);
}

void TFormDatas::ShowStatus(const QString& text) {
    if (ui)
        ui->StatusDatas->SetCaption(text);
}

void TFormDatas::ShowFileStatus() {
    QString text;
    if (unsaved_)
        text = QStringLiteral("Alterações ainda não gravadas em DATAS.VCF");
    else if (readOnly_ && !unreadLines_.empty())
        text = QStringLiteral("Somente leitura; não lidos: %1").arg(Lines(unreadLines_));
    else if (readOnly_)
        text = QStringLiteral("Somente leitura");
    else
        text = people_.size() == 1 ? QStringLiteral("1 pessoa em DATAS.VCF")
                                   : QStringLiteral("%1 pessoas em DATAS.VCF").arg(people_.size());
    ShowStatus(text);
}

// ---- the fields --------------------------------------------------------------

QString TFormDatas::NameOfFields() const { return ui->EditNome->text().simplified(); }

std::optional<PersonDay> TFormDatas::DayOfFields() {
    auto refuse = [this](const QString& why, QWidget* field) {
        framework::MessageBoxA(this, why, kCaption, kNoticeFlags);
        field->setFocus();
        return std::nullopt;
    };
    if (NameOfFields().isEmpty())
        return refuse(QStringLiteral("Escreva o nome da pessoa."), ui->EditNome);
    PersonDay day;
    day.kind = ui->ComboTipo->currentIndex() == 0   ? DayKind::Birthday
               : ui->ComboTipo->currentIndex() == 1 ? DayKind::Wedding
                                                    : DayKind::Other;
    if (day.kind == DayKind::Other) {
        const QString label = ui->EditQual->text().simplified();
        if (label.isEmpty())
            return refuse(QStringLiteral("Escreva qual é a data (Formatura, por exemplo)."), ui->EditQual);
        day.label = ToUtf8(label);
    }
    day.date.day = ui->SpinDia->value();
    day.date.month = ui->ComboMes->currentIndex() + 1;
    const QString yearText = ui->EditAno->text().trimmed();
    if (!yearText.isEmpty()) {
        bool ok = false;
        day.date.year = yearText.toInt(&ok);
        if (!ok || day.date.year < 1)
            return refuse(QStringLiteral("O ano \"%1\" não é um ano. Deixe o ano vazio se não souber.").arg(yearText),
                          ui->EditAno);
        if (day.date.year > velumar::core::Today().year)
            return refuse(QStringLiteral("O ano %1 ainda não chegou.").arg(day.date.year), ui->EditAno);
    }
    if (!velumar::core::IsValid(day.date)) {
        QString why = QStringLiteral("O dia %1 de %2 não existe").arg(day.date.day).arg(MonthName(day.date.month));
        if (day.date.month == 2 && day.date.day == 29)
            why = QStringLiteral("O dia 29 de fevereiro não existe em %1: não foi um ano bissexto").arg(day.date.year);
        return refuse(why + u'.', ui->SpinDia);
    }
    return day;
}

QString TFormDatas::DescribeDay(const Person& person, const PersonDay& day) const {
    return QStringLiteral("%1, %2, %3").arg(FromUtf8(person.name), KindWord(day).toLower(), DateText(day.date));
}

namespace {

// Who a change is about, found again in the file as it stands: by UID,
// else (a card that came without one) by name.
struct Who {
    std::string uid;
    std::string name;
};
Who WhoOf(const Person& p) { return {p.uid, p.name}; }
std::vector<Person>::iterator Find(std::vector<Person>& people, const Who& who) {
    return std::find_if(people.begin(), people.end(), [&](const Person& p) {
        return !who.uid.empty() ? p.uid == who.uid : p.uid.empty() && p.name == who.name;
    });
}

// The person and the day a change is about, in the file as it stands now;
// nothing where another copy of the program has taken either away.
std::optional<std::pair<std::vector<Person>::iterator, std::vector<PersonDay>::iterator>>
FindDay(std::vector<Person>& people, const Who& who, const PersonDay& day) {
    const auto it = Find(people, who);
    if (it == people.end())
        return std::nullopt;
    const auto d = std::find(it->days.begin(), it->days.end(), day);
    if (d == it->days.end())
        return std::nullopt;
    return std::pair{it, d};
}

}  // namespace

void TFormDatas::IncluirClick() {
    if (readOnly_)
        return;
    const std::optional<PersonDay> day = DayOfFields();
    if (!day)
        return;
    const std::string name = ToUtf8(NameOfFields());
    const auto there = std::find_if(people_.begin(), people_.end(), [&](const Person& p) { return p.name == name; });
    if (there != people_.end() && std::find(there->days.begin(), there->days.end(), *day) != there->days.end()) {
        framework::MessageBoxA(this, QStringLiteral("Essa data já está na lista."), kCaption, kNoticeFlags);
        return;
    }
    // A second day of someone already there joins their card; someone new
    // gets a card of their own, with the UID that finds it again.
    Person fresh;
    fresh.uid = velumar::core::NewUid();
    fresh.name = name;
    const Who who = there != people_.end() ? WhoOf(*there) : WhoOf(fresh);
    Commit([who, fresh, day = *day](std::vector<Person>& people) {
        auto it = Find(people, who);
        if (it == people.end()) {
            people.push_back(fresh);
            it = people.end() - 1;
        }
        if (std::find(it->days.begin(), it->days.end(), day) != it->days.end())
            return false;
        it->days.push_back(day);
        return true;
    });
    Person described;
    described.name = name;
    FillList(Pick{who.uid, who.name, *day});
    Announce(QStringLiteral("Incluída: %1").arg(DescribeDay(described, *day)));
}

void TFormDatas::AlterarClick() {
    const std::optional<Row> row = SelectedRow();
    if (readOnly_ || !row || row->yearDay)
        return;
    const std::optional<PersonDay> day = DayOfFields();
    if (!day)
        return;
    const Who who = WhoOf(people_[row->person]);
    const PersonDay old = people_[row->person].days[row->day];
    const std::string name = ToUtf8(NameOfFields());
    Commit([who, old, name, day = *day](std::vector<Person>& people) {
        const auto found = FindDay(people, who, old);
        if (!found)
            return false;
        *found->second = day;
        found->first->name = name;
        return true;
    });
    Person described;
    described.name = name;
    FillList(Pick{who.uid, who.uid.empty() ? name : who.name, *day});
    Announce(QStringLiteral("Alterada: %1").arg(DescribeDay(described, *day)));
}

void TFormDatas::ExcluirClick() {
    const std::optional<Row> row = SelectedRow();
    if (readOnly_ || !row || row->yearDay)
        return;
    if (framework::MessageBoxA(this, kDeleteQuestion, kDeleteCaption, kQuestionFlags) != framework::IDYES)
        return;
    const Person& p = people_[row->person];
    const Who who = WhoOf(p);
    const PersonDay old = p.days[row->day];
    const QString said = DescribeDay(p, old);
    Commit([who, old](std::vector<Person>& people) {
        const auto found = FindDay(people, who, old);
        if (!found)
            return false;
        const auto it = found->first;
        it->days.erase(found->second);
        // Someone left with no day has no place in the list; in the file
        // only while the card holds more than the name (a phone's export
        // kept here: its telephones and mails are not the list's to drop).
        if (it->days.empty() && !velumar::core::HoldsMore(*it))
            people.erase(it);
        return true;
    });
    FillList();
    Announce(QStringLiteral("Excluída: %1").arg(said));
}

// ---- import and export -----------------------------------------------------

void TFormDatas::ImportarClick() {
    if (readOnly_)
        return;
    const QString path = framework::AskOpenFileName(this, QStringLiteral("Importar contatos"), QDir::homePath(),
                                                    QStringLiteral("Contatos vCard (*.vcf *.vcard);;Todos os arquivos (*)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    QByteArray bytes;
    QString why;
    // Only a plain file: a device or a pipe has no size to check, and would
    // be read without end.
    if (!QFileInfo(path).isFile())
        why = QStringLiteral("Ele não é um arquivo comum.");
    else if (!file.open(QIODevice::ReadOnly))
        why = QStringLiteral("O arquivo não pôde ser aberto (%1).").arg(file.errorString());
    else if (file.size() > kMaxImportBytes)
        why = QStringLiteral("O arquivo é grande demais para um arquivo de contatos.");
    else if (bytes = file.read(kMaxImportBytes + 1); file.error() != QFileDevice::NoError)
        why = QStringLiteral("O arquivo não pôde ser lido (%1).").arg(file.errorString());
    if (why.isEmpty() && bytes.size() > kMaxImportBytes)
        why = QStringLiteral("O arquivo é grande demais para um arquivo de contatos.");
    velumar::core::VCardRead found;
    if (why.isEmpty()) {
        found = velumar::core::ReadVCards(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        if (!found.isVCard)
            why = QStringLiteral("Ele não é um arquivo de contatos (vCard): nenhum cartão BEGIN:VCARD.");
    }
    if (!why.isEmpty()) {
        framework::MessageBoxA(this,
                               QStringLiteral("Não foi possível importar\n%1\n\n%2\n\nNada foi alterado.")
                                   .arg(QDir::toNativeSeparators(path), why),
                               QStringLiteral("Importar contatos"), kErrorFlags);
        return;
    }
    std::vector<Person> people = people_;
    const std::size_t added = velumar::core::MergeImport(people, found);
    const QString summary = FromUtf8(velumar::core::ImportSummary(found, added));
    if (added > 0) {
        Commit([found](std::vector<Person>& now) { return velumar::core::MergeImport(now, found) > 0; });
        FillList();
    }
    const QString said = summary;
    framework::MessageBoxA(this, said, QStringLiteral("Importar contatos"), kNoticeFlags);
    // Said again back in the window: the box comes up as the file dialog
    // goes, and a reader busy with the one may not read the other.
    // (once the reader has read the window that has the keyboard again).
    QTimer::singleShot(desktop::TSettledLine::SettleMs, this, [this, said] { Announce(said); });
}

void TFormDatas::ExportarClick() {
    const QString path = framework::AskSaveFileName(this, QStringLiteral("Exportar contatos"),
                                                    QDir(QDir::homePath()).filePath(QStringLiteral("contatos.vcf")),
                                                    QStringLiteral("Contatos vCard (*.vcf)"));
    if (path.isEmpty())
        return;
    if (ExportTo(path))
        Announce(QStringLiteral("%1 contatos exportados para %2").arg(people_.size()).arg(QDir::toNativeSeparators(path)));
}

bool TFormDatas::ExportTo(const QString& path) {
    const std::string bytes = velumar::core::WriteVCards(people_);
    const whole_file::Outcome saved = whole_file::Write(
        path, [&bytes](QIODevice& file) { return file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()); },
        QStringLiteral("o arquivo inteiro"));
    const QString why = saved.failed;
    if (why.isEmpty()) {
        if (saved.unconfirmed)
            framework::MessageBoxA(this,
                                   QStringLiteral("Os contatos foram gravados em\n%1\n\nmas o sistema não confirmou "
                                                  "que eles já estão no disco (%2).")
                                       .arg(QDir::toNativeSeparators(path), days::Reason(*saved.unconfirmed)),
                                   QStringLiteral("Exportar contatos"), kErrorFlags);
        return true;
    }
    framework::MessageBoxA(this,
                           QStringLiteral("Não foi possível exportar os contatos para\n%1\n\n%2\n\nNenhum arquivo "
                                          "foi gravado.")
                               .arg(QDir::toNativeSeparators(path), why),
                           QStringLiteral("Exportar contatos"), kErrorFlags);
    return false;
}

std::optional<TFormDatas::Pick> TFormDatas::PickOf(const std::optional<Row>& row) const {
    if (!row)
        return std::nullopt;
    if (row->yearDay)
        return Pick{{}, {}, {}, row->yearDayName};
    const Person& p = people_[row->person];
    return Pick{p.uid, p.name, p.days[row->day], {}};
}

// ---- the switches ------------------------------------------------------------

void TFormDatas::DatasDoAnoClick(bool on) {
    days::SetYearDaysOn(on);
    FillList(PickOf(SelectedRow()));
    // The reminder, when on, follows the switch.
    if (desktop::autostart::IsOn()) {
        const QString why = desktop::autostart::SwitchOn({ProgramPath(), QDir::currentPath(), on});
        if (!why.isEmpty())
            framework::MessageBoxA(this,
                                   QStringLiteral("O lembrete ao entrar no computador não pôde ser atualizado "
                                                  "(%1).\n\nEle continua como estava.")
                                       .arg(why),
                                   kCaption, kErrorFlags);
    }
    emit DaysChanged();
    Announce(on ? QStringLiteral("Datas do ano ligadas") : QStringLiteral("Datas do ano desligadas"));
}

void TFormDatas::LembreteClick(bool on) {
    const QString why =
        on ? desktop::autostart::SwitchOn({ProgramPath(), QDir::currentPath(), days::YearDaysOn()})
           : desktop::autostart::SwitchOff();
    const bool isOn = desktop::autostart::IsOn();
    {
        const QSignalBlocker quiet(ui->CheckLembrete);
        ui->CheckLembrete->setChecked(isOn);
    }
    if (!why.isEmpty()) {
        framework::MessageBoxA(this, why, kCaption, kErrorFlags);
        return;
    }
    Announce(isOn ? QStringLiteral("Lembrete ligado: ao entrar no computador, o Velumar avisa das datas")
                  : QStringLiteral("Lembrete desligado"));
}
