#include "forms/Sobre.h"

#include "ui_Sobre.h"

TCaixaSobre* CaixaSobre = nullptr;

TCaixaSobre::TCaixaSobre() : ui(new Ui::TCaixaSobre) {
    ui->setupUi(this);
    SetDialogFrame(512, 233);
}

TCaixaSobre::~TCaixaSobre() { delete ui; }
