// Shared set-up of the window tests: our application object on the
// offscreen platform, message boxes answered through the seam, and a fresh
// temporary folder as the current directory (the data file lands there).
#pragma once

#include "controls/bit_button.h"
#include "controls/message_memo.h"
#include "controls/outline.h"
#include "controls/panel.h"
#include "controls/spin_button.h"
#include "forms/main_window.h"
#include "forms/search_window.h"
#include "forms/about_box.h"
#include "forms/message_file_window.h"
#include "forms/startup.h"
#include "framework/application.h"
#include "framework/message_box.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

namespace velumar_test {

// Whether `object` belongs to `window` itself, not to one of the windows
// it owns (the main window is the Qt parent of the others, and "Panel1"
// is a name in two of them).
inline bool OfWindow(const QObject* object, const QObject* window) {
    for (const QObject* o = object->parent(); o && o != window; o = o->parent())
        if (qobject_cast<const framework::TForm*>(o))
            return false;
    return true;
}

// A control of `window` by its object name, as a screen reader and the
// end-to-end checks find it. A name that is not there (or names another
// kind of control) ends the test run at once, naming it.
template <class T>
T* Child(const QObject* window, const char* name) {
    T* found = nullptr;
    if (window)
        for (T* c : window->findChildren<T*>(QString::fromLatin1(name)))
            if (OfWindow(c, window)) {
                found = c;
                break;
            }
    if (!found) {
        std::fprintf(stderr, "FAIL: %s has no control \"%s\" of the kind the test expects\n",
                     window ? qPrintable(window->objectName()) : "(no window)", name);
        std::abort();
    }
    return found;
}

// Each window's controls, looked up by name (the secondary windows have
// them from their first showing, or after BuildControls()).
struct MainControls {
    explicit MainControls(const QObject* w)
        : Image1(Child<QLabel>(w, "Image1")), SBMenu(Child<QToolButton>(w, "SBMenu")),
          SBArq(Child<QToolButton>(w, "SBArq")), Panel1(Child<controls::TPanel>(w, "Panel1")),
          Memo1(Child<QTextEdit>(w, "Memo1")), SpinButton1(Child<controls::TSpinButton>(w, "SpinButton1")),
          Outline1(Child<controls::TOutline>(w, "Outline1")), Panel3(Child<controls::TPanel>(w, "Panel3")),
          StatusLine(Child<controls::TPanel>(w, "StatusLine")), PanelCopia(Child<controls::TPanel>(w, "PanelCopia")),
          PanelLoc(Child<controls::TPanel>(w, "PanelLoc")), Panel2(Child<controls::TPanel>(w, "Panel2")),
          PopupMenu1(Child<QMenu>(w, "PopupMenu1")), Expandir1(Child<QAction>(w, "Expandir1")),
          Comprimir1(Child<QAction>(w, "Comprimir1")), Copiar1(Child<QAction>(w, "Copiar1")),
          Minimizar1(Child<QAction>(w, "Minimizar1")), Localizar1(Child<QAction>(w, "Localizar1")),
          Arquivo1(Child<QAction>(w, "Arquivo1")), SempreVisivel1(Child<QAction>(w, "SempreVisivel1")),
          Fechar1(Child<QAction>(w, "Fechar1")), Ajuda1(Child<QAction>(w, "Ajuda1")),
          Sobre1(Child<QAction>(w, "Sobre1")), GuardarMensagem1(Child<QAction>(w, "GuardarMensagem1")),
          EnviarEmail1(Child<QAction>(w, "EnviarEmail1")) {}
    QLabel* Image1;
    QToolButton* SBMenu;
    QToolButton* SBArq;
    controls::TPanel* Panel1;
    QTextEdit* Memo1;
    controls::TSpinButton* SpinButton1;
    controls::TOutline* Outline1;
    controls::TPanel* Panel3;
    controls::TPanel* StatusLine;
    controls::TPanel* PanelCopia;
    controls::TPanel* PanelLoc;
    controls::TPanel* Panel2;
    // The options menu and its items; the text area's own two lines.
    QMenu* PopupMenu1;
    QAction* Expandir1;
    QAction* Comprimir1;
    QAction* Copiar1;
    QAction* Minimizar1;
    QAction* Localizar1;
    QAction* Arquivo1;
    QAction* SempreVisivel1;
    QAction* Fechar1;
    QAction* Ajuda1;
    QAction* Sobre1;
    QAction* GuardarMensagem1;
    QAction* EnviarEmail1;
};

struct SearchControls {
    explicit SearchControls(const QObject* w)
        : StaticText1(Child<QLabel>(w, "StaticText1")), Edit1(Child<QLineEdit>(w, "Edit1")),
          BLocalPrim(Child<QPushButton>(w, "BLocalPrim")), BLocalProx(Child<QPushButton>(w, "BLocalProx")),
          Button3(Child<QPushButton>(w, "Button3")) {}
    QLabel* StaticText1;
    QLineEdit* Edit1;
    QPushButton* BLocalPrim;
    QPushButton* BLocalProx;
    QPushButton* Button3;
};

struct AboutControls {
    explicit AboutControls(const QObject* w)
        : Panel1(Child<controls::TPanel>(w, "Panel1")), ProductName(Child<QLabel>(w, "ProductName")),
          Copyright(Child<QLabel>(w, "Copyright")), Label1(Child<QLabel>(w, "Label1")),
          Label2(Child<QLabel>(w, "Label2")), Label3(Child<QLabel>(w, "Label3")),
          Label4(Child<QLabel>(w, "Label4")), Label5(Child<QLabel>(w, "Label5")),
          Label6(Child<QLabel>(w, "Label6")), OKButton(Child<controls::TBitBtn>(w, "OKButton")) {}
    controls::TPanel* Panel1;
    QLabel* ProductName;
    QLabel* Copyright;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    controls::TBitBtn* OKButton;
};

struct FileControls {
    explicit FileControls(const QObject* w)
        : panelTools(Child<controls::TPanel>(w, "panelTools")), buttonAdd(Child<QPushButton>(w, "buttonAdd")),
          buttonDel(Child<QPushButton>(w, "buttonDel")), buttonRec(Child<QPushButton>(w, "buttonRec")),
          buttonPrev(Child<QPushButton>(w, "buttonPrev")), buttonNext(Child<QPushButton>(w, "buttonNext")),
          buttonSair(Child<QPushButton>(w, "buttonSair")), Label1(Child<QLabel>(w, "Label1")),
          ComboBox1(Child<QComboBox>(w, "ComboBox1")), Label2(Child<QLabel>(w, "Label2")),
          memoLembrete(Child<controls::TMessageMemo>(w, "memoLembrete")),
          panelStatus(Child<controls::TPanel>(w, "panelStatus")) {}
    controls::TPanel* panelTools;
    QPushButton* buttonAdd;
    QPushButton* buttonDel;
    QPushButton* buttonRec;
    QPushButton* buttonPrev;
    QPushButton* buttonNext;
    QPushButton* buttonSair;
    QLabel* Label1;
    QComboBox* ComboBox1;
    QLabel* Label2;
    controls::TMessageMemo* memoLembrete;
    controls::TPanel* panelStatus;
};

inline MainControls Controls(const TFormPrincipal* w) { return MainControls(w); }
inline SearchControls Controls(const TLocalizar* w) { return SearchControls(w); }
inline AboutControls Controls(const TCaixaSobre* w) { return AboutControls(w); }
inline FileControls Controls(const TFormArq* w) { return FileControls(w); }
template <class Window>
auto Controls(const std::unique_ptr<Window>& w) { return Controls(w.get()); }

// The message file window's buttons as a word: "IESAP" with "-" for each
// one disabled (Incluir, Excluir, Salvar, Anterior, Próximo).
inline QString Buttons(const TFormArq* w) {
    const FileControls c(w);
    QString s;
    for (const auto& [button, letter] : {std::pair{c.buttonAdd, u'I'}, std::pair{c.buttonDel, u'E'},
                                         std::pair{c.buttonRec, u'S'}, std::pair{c.buttonPrev, u'A'},
                                         std::pair{c.buttonNext, u'P'}})
        s += button->isEnabled() ? letter : u'-';
    return s;
}

// The application as the program sets it up, in a fresh folder.
template <class TestClass>
int Run(int argc, char** argv) {
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    // Every window test starts on a day with nothing (no year's own day
    // near): the start it checks is the same on Christmas.
    if (!qEnvironmentVariableIsSet("VELUMAR_TEST_TODAY"))
        qputenv("VELUMAR_TEST_TODAY", "2027-02-10");
    framework::TApplication app(argc, argv);
    framework::testing::InstallSeam();
    startup::ConfigureApplication();
    TestClass tc;
    return QTest::qExec(&tc, argc, argv);
}

}  // namespace velumar_test

#define VELUMAR_QTEST_MAIN(TestClass)                                   \
    int main(int argc, char** argv) {                                   \
        qputenv("QT_QPA_PLATFORM", "offscreen");                        \
        return velumar_test::Run<TestClass>(argc, argv);                \
    }

// The same on whatever display the environment names (a real X server),
// for what the offscreen platform cannot show.
#define VELUMAR_QTEST_MAIN_ON_DISPLAY(TestClass)                        \
    int main(int argc, char** argv) { return velumar_test::Run<TestClass>(argc, argv); }

using velumar_test::Child;
using velumar_test::Buttons;
using velumar_test::Controls;
