#include "forms/mensarq.h"

#include "ui_mensarq.h"

TFormArq* FormArq = nullptr;

TFormArq::TFormArq() : ui(new Ui::TFormArq) {
    ui->setupUi(this);
    SetDialogFrame(504, 248);
}

TFormArq::~TFormArq() { delete ui; }
