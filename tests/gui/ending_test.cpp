// The end of the program with text still unsaved in the message file
// window: by every road the main window closes, and by the end of the
// desktop session. Nothing typed is lost unasked.
#include "gui_test.h"

#include "core/store.h"
#include "forms/main_window.h"
#include "forms/message_file_window.h"

#include <QFile>
#include <QLineEdit>

#include <cerrno>
#include <string_view>

using framework::testing::QueueAnswer;
using framework::testing::TakeCalls;

namespace {

// The end question as it must be asked: the save question with a third
// way out, owned by the message file window.
bool IsEndQuestion(const framework::testing::BoxCall& c) {
    QStringList buttons = c.Buttons;
    buttons.sort();
    return c.Text == QStringLiteral("Salvar alterações na mensagem?") && c.Caption == QStringLiteral("Confirmar") &&
           c.Flags == (framework::MB_TASKMODAL | framework::MB_ICONQUESTION | framework::MB_YESNOCANCEL) &&
           c.Owner == FormArq &&
           buttons == QStringList({QStringLiteral("&Não"), QStringLiteral("&Sim"), QStringLiteral("Cancelar")});
}

// The boxes shown since the last call: Q for the end question, F for the
// message file's own notice of a failure, E for the error handler's.
QString Asked() {
    QStringList out;
    for (const auto& c : TakeCalls()) {
        if (IsEndQuestion(c))
            out << QStringLiteral("Q");
        else if (c.Caption == QStringLiteral("Arquivo de mensagens"))
            out << QStringLiteral("F");
        else if (c.Text == QStringLiteral("Erro no aplicativo"))
            out << QStringLiteral("E");
        else
            out << c.Caption + u':' + c.Text;
    }
    return out.join(u' ');
}

QByteArray DataFile() {
    QFile f(QStringLiteral("VL32.DAT"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The subject of the only record, or "" when the file holds none.
QByteArray SavedSubject() {
    const QByteArray data = DataFile();
    return data.size() >= 228 ? data.mid(1, quint8(data[0])) : QByteArray();
}

// The user opens "Arquivo" and types a subject, then may leave with "Sair".
void TypeASubject(bool thenSair) {
    Controls(FormPrincipal).SBArq->click();
    QTest::keyClicks(Controls(FormArq).ComboBox1->lineEdit(), QStringLiteral("Lembrar"));
    QVERIFY(Controls(FormArq).buttonRec->isEnabled());
    if (thenSair) {
        QTest::mouseClick(Controls(FormArq).buttonSair, Qt::LeftButton);
        QVERIFY(!FormArq->isVisible());
    }
}

void CloseTheMainWindow(const QString& road) {
    if (road == u"Fechar")
        QTest::mouseClick(Controls(FormPrincipal).Panel2, Qt::LeftButton);
    else if (road == u"menu")
        Controls(FormPrincipal).Fechar1->trigger();
    else
        FormPrincipal->close();  // the close box, Alt+F4
}

// The session manager as the test sees it.
struct FakeSession : framework::SessionEnd {
    bool allows = true;
    QStringList calls;
    bool AllowsInteraction() override {
        calls << QStringLiteral("ask");
        return allows;
    }
    void Release() override { calls << QStringLiteral("release"); }
    void Cancel() override { calls << QStringLiteral("cancel"); }
};

}  // namespace

class EndingTest : public QObject {
    Q_OBJECT
private slots:
    // Every test starts from the windows as start-up makes them, on an
    // empty data file.
    void init() {
        QFile::remove(QStringLiteral("VL32.DAT"));
        startup::CreateForms(true);
        QVERIFY(QTest::qWaitForWindowActive(FormPrincipal));
        TakeCalls();
    }

    void cleanup() {
        TakeCalls();
        velumar::core::store::testing::SetFaultHook({});
        startup::DestroyForms();
        framework::testing::ForgetTermination();
    }

    void closingTheMainWindow_data() {
        QTest::addColumn<bool>("typed");
        QTest::addColumn<bool>("sair");       // "Sair" pressed before closing
        QTest::addColumn<QString>("road");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("diskFull");   // the save fails
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<QByteArray>("saved");
        using framework::IDCANCEL;
        using framework::IDNO;
        using framework::IDYES;
        using framework::testing::PressCloseBox;
        using framework::testing::PressEscape;
        QTest::newRow("nothing typed: no question")
            << false << false << "Fechar" << QList<int>{} << false << "" << true << QByteArray();
        QTest::newRow("window seen, nothing typed")
            << false << true << "close box" << QList<int>{} << false << "" << true << QByteArray();
        QTest::newRow("Fechar, Sim saves")
            << true << false << "Fechar" << QList<int>{IDYES} << false << "Q" << true << QByteArray("Lembrar");
        QTest::newRow("menu, Não lets it go")
            << true << false << "menu" << QList<int>{IDNO} << false << "Q" << true << QByteArray();
        QTest::newRow("close box, Cancelar stays")
            << true << false << "close box" << QList<int>{IDCANCEL} << false << "Q" << false << QByteArray();
        QTest::newRow("after Sair, Esc is Cancelar")
            << true << true << "close box" << QList<int>{PressEscape} << false << "Q" << false << QByteArray();
        QTest::newRow("after Sair, the box's close box is Cancelar")
            << true << true << "Fechar" << QList<int>{PressCloseBox} << false << "Q" << false << QByteArray();
        QTest::newRow("Sim, but the disk is full: stays")
            << true << false << "Fechar" << QList<int>{IDYES} << true << "Q F E" << false << QByteArray();
    }

    void closingTheMainWindow() {
        QFETCH(bool, typed);
        QFETCH(bool, sair);
        QFETCH(QString, road);
        QFETCH(QList<int>, answers);
        QFETCH(bool, diskFull);
        QFETCH(QString, asked);
        QFETCH(bool, ends);
        QFETCH(QByteArray, saved);
        if (typed) {
            TypeASubject(sair);
        } else if (sair) {
            Controls(FormPrincipal).SBArq->click();
            QTest::mouseClick(Controls(FormArq).buttonSair, Qt::LeftButton);
        }
        for (int a : answers)
            QueueAnswer(a);
        if (diskFull)
            velumar::core::store::testing::SetFaultHook(
                [](std::string_view step) { return step.find("write") != std::string_view::npos ? ENOSPC : 0; });
        CloseTheMainWindow(road);
        velumar::core::store::testing::SetFaultHook({});

        QCOMPARE(Asked(), asked);
        QCOMPARE(Application->Terminated(), ends);
        QCOMPARE(SavedSubject(), saved);
        if (!ends) {
            // Still running, the main window open, the text where it was
            // typed, on show, and still waiting to be saved.
            QVERIFY(FormPrincipal->isVisible());
            QVERIFY(FormArq->isVisible());
            QCOMPARE(Controls(FormArq).ComboBox1->currentText(), QStringLiteral("Lembrar"));
            QVERIFY(Controls(FormArq).buttonRec->isEnabled());
        }
    }

    // A new message left with both its subject and its text empty holds
    // nothing to keep: at the end it is neither asked about nor stored,
    // although "&Salvar" stands enabled; a text alone is worth the question.
    void anEmptyNewMessageIsNotKept_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<int>("records");
        QTest::newRow("Incluir, Não to the save question") << "incluir" << "" << 1;
        QTest::newRow("a subject typed and erased") << "erased" << "" << 0;
        QTest::newRow("a text alone is asked about") << "text" << "Q" << 1;
    }

    void anEmptyNewMessageIsNotKept() {
        QFETCH(QString, how);
        QFETCH(QString, asked);
        QFETCH(int, records);
        Controls(FormPrincipal).SBArq->click();
        QLineEdit* subject = Controls(FormArq).ComboBox1->lineEdit();
        if (how == u"incluir") {
            QTest::keyClicks(subject, QStringLiteral("Lembrar"));
            QTest::mouseClick(Controls(FormArq).buttonRec, Qt::LeftButton);
            QTest::keyClicks(subject, QStringLiteral("!"));
            QueueAnswer(framework::IDNO);
            QTest::mouseClick(Controls(FormArq).buttonAdd, Qt::LeftButton);
        } else if (how == u"erased") {
            QTest::keyClicks(subject, QStringLiteral("L"));
            QTest::keyClick(subject, Qt::Key_Backspace);
        } else {
            QTest::keyClicks(Controls(FormArq).memoLembrete, QStringLiteral("Oi"));
            QueueAnswer(framework::IDYES);
        }
        QVERIFY(Controls(FormArq).buttonRec->isEnabled());
        TakeCalls();
        FakeSession fake;
        Application->EndSession(fake);
        QCOMPARE(fake.calls.isEmpty(), asked.isEmpty());  // leave to ask only when there is a question
        if (!asked.isEmpty())
            QCOMPARE(Asked(), asked);
        CloseTheMainWindow(QStringLiteral("Fechar"));
        QCOMPARE(Asked(), QString());
        QVERIFY(Application->Terminated());
        QCOMPARE(DataFile().size(), records * 228);
    }

    // The desktop session ends (log-out) with text unsaved: the same
    // question, when the session manager lets the program ask; the session
    // goes on ending only when the question is settled.
    void theSessionEnds_data() {
        QTest::addColumn<bool>("typed");
        QTest::addColumn<bool>("allows");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("session");  // what the session manager was told
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("nothing typed: nothing asked") << false << true << 0 << "" << "" << QByteArray();
        QTest::newRow("Sim saves") << true << true << int(framework::IDYES) << "ask release" << "Q"
                                   << QByteArray("Lembrar");
        QTest::newRow("Não") << true << true << int(framework::IDNO) << "ask release" << "Q" << QByteArray();
        QTest::newRow("Cancelar stops the log-out") << true << true << int(framework::IDCANCEL) << "ask cancel"
                                                    << "Q" << QByteArray();
        QTest::newRow("no leave to ask") << true << false << 0 << "ask" << "" << QByteArray();
    }

    void theSessionEnds() {
        QFETCH(bool, typed);
        QFETCH(bool, allows);
        QFETCH(int, answer);
        QFETCH(QString, session);
        QFETCH(QString, asked);
        QFETCH(QByteArray, saved);
        if (typed)
            TypeASubject(true);
        if (answer)
            QueueAnswer(answer);
        FakeSession fake;
        fake.allows = allows;
        Application->EndSession(fake);
        QCOMPARE(fake.calls.join(u' '), session);
        QCOMPARE(Asked(), asked);
        QCOMPARE(SavedSubject(), saved);
        // Asking never ends the program by itself: the session does, later.
        QVERIFY(!Application->Terminated());

        // Then the session manager ends the program, unless the user stayed:
        // the question is not put a second time.
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(Application, &quit);
        if (answer == framework::IDCANCEL) {
            // An end that comes all the same is asked about again.
            QCOMPARE(Asked(), QStringLiteral("Q"));
            QVERIFY(!Application->Terminated());
        } else {
            QCOMPARE(Asked(), QString());
            QVERIFY(Application->Terminated());
        }
    }
};

VELUMAR_QTEST_MAIN(EndingTest)
#include "ending_test.moc"
