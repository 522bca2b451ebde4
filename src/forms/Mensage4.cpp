#include "forms/Mensage4.h"

#include "ui_Mensage4.h"

TLocalizar* Localizar = nullptr;

TLocalizar::TLocalizar() : ui(new Ui::TLocalizar) {
    ui->setupUi(this);
    SetDialogFrame(487, 124);
}

TLocalizar::~TLocalizar() { delete ui; }
