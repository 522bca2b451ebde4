#include "gui_test.h"

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { startup::CreateForms(false); }
};

VELUMAR_QTEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
