// Placeholder window; its own work fills it in.
#pragma once

#include "platform/form.h"

namespace Ui { class TFormArq; }

class TFormArq : public platform::TForm {
    Q_OBJECT
public:
    TFormArq();
    ~TFormArq() override;

private:
    Ui::TFormArq* ui;
};

extern TFormArq* FormArq;
