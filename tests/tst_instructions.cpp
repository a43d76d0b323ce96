// The Instructions menu and the instructions window.
#include "app/frmbaby.h"
#include "app/instructionwindow.h"
#include "data/plannerdb.h"
#include "support/testenv.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using namespace nurvane;
using namespace nurvane::test;

namespace {
QString tipText(PlannerDb &db, const QString &title)
{
    return db.select("SELECT TipNotes FROM Tips WHERE Tip = ?", {title}).first().value(0).toString();
}
void activate(QWidget *w)
{
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}
} // namespace

class TestInstructions : public QObject {
    Q_OBJECT
private slots:
    void each_entry_shows_its_page_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("caption");
        const char *entries[] = {"&General Information", "&Name Your Baby", "&Prenatal Appointments",
                                 "&Announcements && Shower", "&Wish list && Check List", "&Tips && Personal Notes"};
        for (int i = 0; i < 6; ++i)
            QTest::newRow(entries[i]) << i << QString::fromLatin1(entries[i]);
    }
    void each_entry_shows_its_page()
    {
        QFETCH(int, index);
        QFETCH(QString, caption);
        TestEnv env;
        FrmBaby &w = env.start();
        w.show();
        QAction *entry = child<QAction>(&w, qPrintable(QStringLiteral("InstructTab_%1").arg(index)));
        QCOMPARE(entry->text(), caption);
        entry->trigger();
        InstructionWindow *win = w.instructionWindow();
        QVERIFY(win && win->isVisible());
        QCOMPARE(win->windowTitle(), QStringLiteral("Tab %1 Instructions").arg(index + 1));
        QCOMPARE(win->Text1->toPlainText(), tipText(w.db(), QStringLiteral("Tab %1").arg(index + 1)));
        QCOMPARE(win->Command1->text(), QStringLiteral("&Close"));
        QVERIFY(!win->isModal());
        // Centred on the screen by its outer size.
        const QRect screen = win->screen()->geometry();
        const QRect frame = win->frameGeometry();
        QVERIFY(qAbs(frame.center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(frame.center().y() - screen.center().y()) <= 1);
    }

    void another_entry_changes_caption_and_text()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        w.show();
        child<QAction>(&w, "InstructTab_0")->trigger();
        InstructionWindow *win = w.instructionWindow();
        child<QAction>(&w, "InstructTab_5")->trigger();
        QCOMPARE(w.instructionWindow(), win);  // one window for the run
        QCOMPARE(win->windowTitle(), QStringLiteral("Tab 6 Instructions"));
        QCOMPARE(win->Text1->toPlainText(), tipText(w.db(), "Tab 6"));
    }

    void activation_restores_the_stored_text()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        child<QAction>(&w, "InstructTab_2")->trigger();
        InstructionWindow *win = w.instructionWindow();
        QVERIFY(QTest::qWaitForWindowExposed(win));
        activate(win);
        QTest::keyClicks(win->Text1, "scribbles");
        QVERIFY(win->Text1->toPlainText() != tipText(w.db(), "Tab 3"));
        activate(&w);
        activate(win);
        QCOMPARE(win->Text1->toPlainText(), tipText(w.db(), "Tab 3"));
        // Nothing typed there was stored.
        QVERIFY(!tipText(w.db(), "Tab 3").contains("scribbles"));
    }

    void edited_row_shows_on_next_activation()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        w.show();
        child<QAction>(&w, "InstructTab_1")->trigger();
        InstructionWindow *win = w.instructionWindow();
        QVERIFY(QTest::qWaitForWindowExposed(win));
        w.db().execute("UPDATE Tips SET TipNotes = ? WHERE Tip = ?", {"changed", "Tab 2"});
        activate(&w);
        activate(win);
        QCOMPARE(win->Text1->toPlainText(), QStringLiteral("changed"));
    }

    void missing_row_shows_an_empty_text()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        w.db().execute("DELETE FROM Tips WHERE Tip = ?", {"Tab 4"});
        w.show();
        child<QAction>(&w, "InstructTab_3")->trigger();
        QCOMPARE(w.instructionWindow()->Text1->toPlainText(), QString());
        QVERIFY(env.dialogs.messages.isEmpty());
    }

    // Tab leaves the text for "&Close" and types nothing; Backtab goes back.
    void tab_moves_to_close()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        w.show();
        child<QAction>(&w, "InstructTab_0")->trigger();
        InstructionWindow *win = w.instructionWindow();
        focusByTab(win->Text1);
        const QString text = win->Text1->toPlainText();
        QTest::keyClick(win->Text1, Qt::Key_Tab);
        QVERIFY(win->Command1->hasFocus());
        QCOMPARE(win->Text1->toPlainText(), text);
        QTest::keyClick(win->Command1, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(win->Text1->hasFocus());
        QTest::keyClick(win->Text1, Qt::Key_Tab);
        QTest::keyClick(win->Command1, Qt::Key_Space);
        QTRY_VERIFY(!w.instructionWindow());
    }

    // A database failure is told with the engine's words, once for each
    // time the user asks for the text, never in an endless round of
    // messages as the window comes back after each one.
    void a_database_failure_is_told()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        child<QAction>(&w, "InstructTab_0")->trigger();
        InstructionWindow *win = w.instructionWindow();
        QVERIFY(QTest::qWaitForWindowExposed(win));
        w.db().execute("DROP TABLE Tips");
        child<QAction>(&w, "InstructTab_2")->trigger();
        QCOMPARE(env.dialogs.messages.size(), 1);
        QCOMPARE(env.dialogs.messages[0].icon, MsgIcon::Stop);
        QVERIFY2(env.dialogs.lastText().contains(QStringLiteral("no such table")), qPrintable(env.dialogs.lastText()));
        QCOMPARE(win->windowTitle(), QStringLiteral("Tab 3 Instructions"));
        // No other page's text is left under this caption.
        QCOMPARE(win->Text1->toPlainText(), QString());
        activate(&w);
        activate(win);
        QCOMPARE(env.dialogs.messages.size(), 1);
        child<QAction>(&w, "InstructTab_3")->trigger();
        QCOMPARE(env.dialogs.messages.size(), 2);
    }

    void close_then_open_again()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        w.show();
        child<QAction>(&w, "InstructTab_0")->trigger();
        QPointer<InstructionWindow> first = w.instructionWindow();
        QTest::mouseClick(first->Command1, Qt::LeftButton);
        QTRY_VERIFY(!first);  // closed windows are let go
        child<QAction>(&w, "InstructTab_1")->trigger();
        QVERIFY(w.instructionWindow() && w.instructionWindow()->isVisible());
        QCOMPARE(w.instructionWindow()->windowTitle(), QStringLiteral("Tab 2 Instructions"));
        QCOMPARE(w.instructionWindow()->Text1->toPlainText(), tipText(w.db(), "Tab 2"));
    }
};

QTEST_MAIN(TestInstructions)
#include "tst_instructions.moc"
