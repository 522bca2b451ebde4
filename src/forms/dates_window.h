// The Datas window: the people and their days in the order they come
// round, with their fields to include, alter and delete a day, the import
// of contacts files and the export of all of them, the switch of the
// year's own days and the reminder at login. Made the first time it is
// asked for, one of the main window's own windows.
#pragma once

#include "core/people.h"
#include "framework/form.h"

#include <QString>

#include <functional>

#include <memory>
#include <optional>
#include <vector>

class QTreeWidgetItem;


namespace Ui {
class TFormDatas;
}

class TFormDatas : public framework::TForm {
    Q_OBJECT
public:
    TFormDatas();
    ~TFormDatas() override;

    // The window, made the first time it is asked for.
    static TFormDatas* Instance();

    void BeforeShow() override;
    void FormShow() override;

    // The people as the window holds them (saved or waiting for a save).
    const std::vector<velumar::core::Person>& People() const { return people_; }
    // The file could not be read in full and the user left it alone: no
    // change is taken this run.
    bool ReadOnly() const { return readOnly_; }
    // A change the disk did not take waits in the window.
    bool Unsaved() const { return unsaved_; }
    // At the end of the program: a change still waiting is saved, or the
    // user is asked whether to end without it. False keeps the program.
    bool EndQuery();

    // Make the controls and read the file now (the window's first showing
    // does it; tests that drive the window unseen call it).
    void BuildControls();

signals:
    // The people or the switch of the year's days changed: today's line
    // may be another.
    void DaysChanged();

private:
    // BuildControls()'s parts, by what each makes.
    void MakeFields();
    void MakeList();
    void ConnectControls();
    struct Row {
        bool yearDay = false;
        std::size_t person = 0;
        std::size_t day = 0;
        QString yearDayName;
    };

    // A row to select again after the list is made anew.
    struct Pick {
        std::string uid;
        std::string name;
        velumar::core::PersonDay day;
        QString yearDayName;
    };
    std::optional<Pick> PickOf(const std::optional<Row>& row) const;

    void Load();
    void FillList(const std::optional<Pick>& select = std::nullopt);
    void FillFields(const Row& row);
    std::optional<Row> SelectedRow() const;
    void UpdateButtons();
    void ShowStatus(const QString& text);
    void ShowFileStatus();

    // The fields as a day, or std::nullopt after a box has said what is
    // missing or wrong.
    std::optional<velumar::core::PersonDay> DayOfFields();
    QString NameOfFields() const;

    void IncluirClick();
    void AlterarClick();
    void ExcluirClick();
    void ImportarClick();
    void ExportarClick();
    void DatasDoAnoClick(bool on);
    void LembreteClick(bool on);

    // A change to the people, made on the file as it stands under the
    // folder lock (what a second copy saved meanwhile stays). A failure
    // makes it in the window only, keeps it for a later try and says so.
    // True when it is on the disk.
    using Change = std::function<bool(std::vector<velumar::core::Person>&)>;
    bool Commit(Change change);
    // The changes still waiting, tried again; true when none is left.
    bool SaveNow();
    bool ExportTo(const QString& path);
    QString DescribeDay(const velumar::core::Person& person, const velumar::core::PersonDay& day) const;

    std::unique_ptr<Ui::TFormDatas> ui;
    std::vector<velumar::core::Person> people_;
    std::vector<Row> rows_;
    bool loaded_ = false;
    bool readOnly_ = false;
    bool unsaved_ = false;
    // The lines of the cards the file's reading left out.
    std::vector<int> unreadLines_;
    QString setAsideName_;
    // The user chose to keep a copy of a file read in part: saves may
    // write over it.
    bool writeOver_ = false;
    std::vector<Change> pending_;

};

extern TFormDatas* FormDatas;
