// The search window: a text field and three buttons driving one forward
// walk over the catalogue; it reports each match through Found(), which
// start-up hands to the main window.
#pragma once

#include "core/search.h"
#include "framework/form.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace Ui {
class TLocalizar;
}

class TLocalizar : public framework::TForm {
    Q_OBJECT
public:
    TLocalizar();
    ~TLocalizar() override;

    // Creation handler: places the window once, below the main window's
    // top edge and centred across the screen.
    void FormCreate() override;
    // Each showing: focus in the field (its text stays), search afresh.
    void FormShow() override;
    // The controls, made at the first showing (tests make them earlier).
    void BuildControls();
    void BeforeShow() override;

    const velumar::core::SearchState& Search() const { return search_; }

    // How much this window was scaled for the screen's resolution (1 at
    // 96 dots per inch).
    double LayoutScale() const { return scale_; }

signals:
    // A match: the catalogue's entry `id`, in the category `path` (cp1252,
    // as the catalogue holds it, valid for the program's life).
    void Found(std::int32_t id, std::string_view path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A character typed in the field; Enter moves the focus on and is
    // dropped (Key becomes 0).
    void Edit1KeyPress(char16_t& Key);
    void BLocalPrimClick();
    void BLocalProxClick();
    void Button3Click();

    // The window's size and font for `factor`, and the controls' places
    // once they exist.
    void ScaleLayout(double factor);
    void MoveFocus(QWidget* control);
    velumar::core::SearchText FieldText() const;
    void ShowEnd(velumar::core::SearchWalk walk);

    // Made by BuildControls(); none before.
    std::unique_ptr<Ui::TLocalizar> ui;
    velumar::core::SearchState search_;
    double scale_ = 1.0;
};

extern TLocalizar* Localizar;
