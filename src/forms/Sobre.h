// Placeholder window; its own work fills it in.
#pragma once

#include "platform/form.h"

namespace Ui { class TCaixaSobre; }

class TCaixaSobre : public platform::TForm {
    Q_OBJECT
public:
    TCaixaSobre();
    ~TCaixaSobre() override;

private:
    Ui::TCaixaSobre* ui;
};

extern TCaixaSobre* CaixaSobre;
