// The search window: a text field and three buttons driving one forward
// walk over the catalogue; each match is shown in the main window.
#pragma once

#include "core/search.h"
#include "framework/form.h"
#include "ui_Mensage4.h"

#include <string_view>

class TLocalizar : public framework::TForm, public Ui::TLocalizar {
    Q_OBJECT
public:
    TLocalizar();

    // Creation handler: places the window once, below the main window's
    // top edge and centred across the screen.
    void FormCreate() override;
    // Each showing: focus in the field (its text stays), search afresh.
    void FormShow() override;

    // A character typed in the field; Enter moves the focus on and is
    // dropped (Key becomes 0).
    void Edit1KeyPress(char16_t& Key);
    void BLocalPrimClick();
    void BLocalProxClick();
    void Button3Click();

    const velumar::core::SearchState& Search() const { return search_; }

    // How much this window was scaled for the screen's resolution (1 at
    // 96 dots per inch).
    double LayoutScale() const { return scale_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ScaleLayout(double factor);
    void MoveFocus(QWidget* control);
    velumar::core::SearchText FieldText() const;
    void ShowMatch(const velumar::core::SearchResult& match);
    void ShowEnd(velumar::core::SearchWalk walk);

    velumar::core::SearchState search_;
    double scale_ = 1.0;
};

extern TLocalizar* Localizar;
