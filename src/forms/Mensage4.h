// Placeholder window; its own work fills it in.
#pragma once

#include "platform/form.h"

namespace Ui { class TLocalizar; }

class TLocalizar : public platform::TForm {
    Q_OBJECT
public:
    TLocalizar();
    ~TLocalizar() override;

private:
    Ui::TLocalizar* ui;
};

extern TLocalizar* Localizar;
