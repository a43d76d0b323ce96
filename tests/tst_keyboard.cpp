// Every page with the keyboard alone, driven by key events on the real
// window: Enter on buttons, the page keys, the values that explain
// themselves, the instructions window and where the focus goes.
#include "app/frmbaby.h"
#include "app/instructionwindow.h"
#include "general/generalpage.h"
#include "names/namespage.h"
#include "notes/notespage.h"
#include "ui/sstab.h"
#include "ui/widgets.h"
#include "data/plannerdb.h"
#include "support/pagecheck.h"
#include "support/testenv.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace nurvane;
using namespace nurvane::test;

namespace {

// The control that has the focus, by object name; an editable drop-down's
// typing part counts as the drop-down.
QString focusName()
{
    QWidget *f = QApplication::focusWidget();
    if (f && qobject_cast<QComboBox *>(f->parentWidget()))
        f = f->parentWidget();
    return f ? f->objectName() : QStringLiteral("<none>");
}

// Builds page `index` the way a visit does and returns the named control.
QWidget *control(FrmBaby &w, int index, const QString &name)
{
    w.SSTab1()->setCurrentIndex(index);
    auto *c = w.SSTab1()->page(index)->findChild<QWidget *>(name);
    if (!c)
        qFatal("no control %s on page %d", qPrintable(name), index);
    return c;
}

int storedRows(FrmBaby &w, const QString &table)
{
    return int(w.db().select(QStringLiteral("Select * From ") + table).size());
}

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT
private slots:
    // Enter, as Space, presses the button that has the focus, once.
    void enter_presses_the_focused_button_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // where the focus is after the press ("" stays on the button)
        QTest::addColumn<QString>("focusAfter");
        const int none = Qt::NoModifier, keypad = Qt::KeypadModifier;
        QTest::newRow("Update Information, Return") << 0 << "ct0UpdateInfo" << int(Qt::Key_Return) << none << "";
        QTest::newRow("Update Information, keypad Enter") << 0 << "ct0UpdateInfo" << int(Qt::Key_Enter) << keypad << "";
        QTest::newRow("Update Information, Space") << 0 << "ct0UpdateInfo" << int(Qt::Key_Space) << none << "";
        QTest::newRow("Boy's Names") << 1 << "t1cboys" << int(Qt::Key_Return) << none << "";
        QTest::newRow("Make Selection") << 1 << "ct1Select" << int(Qt::Key_Return) << none << "";
        QTest::newRow("New Appointment Record") << 2 << "t2cNewRecord" << int(Qt::Key_Return) << none
                                                << "t2AppointmentDate";
        QTest::newRow("Update  Appointment") << 2 << "t2cUpdateAppointment" << int(Qt::Key_Enter) << keypad << "";
        QTest::newRow("New Record") << 3 << "t4cAddGuest" << int(Qt::Key_Return) << none << "t4LastName";
        QTest::newRow("Update Checklist") << 4 << "t5Updatechecklist" << int(Qt::Key_Return) << none << "";
        QTest::newRow("Add Item") << 4 << "t5cAddItem" << int(Qt::Key_Return) << none << "t5WishItem";
        QTest::newRow("Show Tips") << 5 << "t6commands_1" << int(Qt::Key_Return) << none << "";
        QTest::newRow("Add Entry") << 5 << "t6commands_2" << int(Qt::Key_Return) << none << "t6Notestxt";
        QTest::newRow("Add Entry, Space") << 5 << "t6commands_2" << int(Qt::Key_Space) << none << "t6Notestxt";
    }
    void enter_presses_the_focused_button()
    {
        QFETCH(int, page);
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, focusAfter);
        TestEnv env;
        FrmBaby &w = env.startShown();
        auto *b = qobject_cast<QPushButton *>(control(w, page, button));
        QVERIFY(b);
        b->setFocus(Qt::TabFocusReason);
        QSignalSpy pressed(b, &QPushButton::clicked);
        QTest::keyClick(b, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(focusName(), focusAfter.isEmpty() ? button : focusAfter);
    }

    // What the press did, where it shows: stored rows, the notes mode.
    void enter_does_what_a_click_does()
    {
        TestEnv env;
        FrmBaby &w = env.startShown();
        GeneralPage *g = w.generalPage();
        w.SSTab1()->setCurrentIndex(0);
        focusByTab(g->t0Provider);
        QTest::keyClicks(g->t0Provider, QStringLiteral("Dr. Able"));
        // Enter in the field is no save; on the button it is.
        QTest::keyClick(g->t0Provider, Qt::Key_Return);
        QCOMPARE(storedRows(w, QStringLiteral("General_Info")), 0);
        focusByTab(g->t0LastPeriod);
        QTest::keyClick(g->t0LastPeriod, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("ct0UpdateInfo"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(w.db().select(QStringLiteral("Select Caregiver From General_Info")).first().value(0).toString(),
                 QStringLiteral("Dr. Able"));

        NotesPage *n = w.notesPage();
        n->t6commands[1]->setFocus(Qt::TabFocusReason);
        QTest::keyClick(n->t6commands[1], Qt::Key_Return);
        QCOMPARE(n->t6tipsLbl->text(), QStringLiteral("Select Tip:"));
        // A disabled button takes no press.
        QVERIFY(!n->t6commands[2]->isEnabled());
        QSignalSpy pressed(n->t6commands[2], &QPushButton::clicked);
        QTest::keyClick(n->t6commands[2], Qt::Key_Return);
        QCOMPARE(pressed.count(), 0);
    }

    // A held Enter presses once, as a held Space does; Enter with Ctrl or
    // Shift is not a press.
    void held_or_combined_enter_presses_once_or_not_at_all()
    {
        TestEnv env;
        FrmBaby &w = env.startShown();
        QPushButton *b = w.generalPage()->ct0UpdateInfo;
        b->setFocus(Qt::TabFocusReason);
        QSignalSpy pressed(b, &QPushButton::clicked);
        QTest::keyPress(b, Qt::Key_Return);
        for (int i = 0; i < 3; ++i) {
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
            QApplication::sendEvent(b, &repeat);
        }
        QTest::keyRelease(b, Qt::Key_Return);
        QCOMPARE(pressed.count(), 1);
        QTest::keyClick(b, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClick(b, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(pressed.count(), 1);
    }

    // Left, Right, Home, End and Up/Down on a tab: from the tab that has
    // the focus, which need not be the front one; the focus stays on the tabs.
    void arrow_keys_move_along_the_tabs_data()
    {
        QTest::addColumn<int>("front");
        QTest::addColumn<int>("focusedTab");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("Right wraps to the first") << 5 << 5 << int(Qt::Key_Right) << 0;
        QTest::newRow("Left wraps to the last") << 0 << 0 << int(Qt::Key_Left) << 5;
        QTest::newRow("Right into the second row") << 2 << 2 << int(Qt::Key_Right) << 3;
        QTest::newRow("Left into the first row") << 3 << 3 << int(Qt::Key_Left) << 2;
        QTest::newRow("Home") << 4 << 4 << int(Qt::Key_Home) << 0;
        QTest::newRow("End") << 1 << 1 << int(Qt::Key_End) << 5;
        QTest::newRow("Down to the row below") << 1 << 1 << int(Qt::Key_Down) << 4;
        QTest::newRow("Up to the row above") << 5 << 5 << int(Qt::Key_Up) << 2;
        QTest::newRow("from a tab not in front") << 5 << 2 << int(Qt::Key_Right) << 3;
        QTest::newRow("Home from a tab not in front") << 0 << 3 << int(Qt::Key_Home) << 0;
    }
    void arrow_keys_move_along_the_tabs()
    {
        QFETCH(int, front);
        QFETCH(int, focusedTab);
        QFETCH(int, key);
        QFETCH(int, expected);
        TestEnv env;
        FrmBaby &w = env.startShown();
        SSTab *tabs = w.SSTab1();
        tabs->setCurrentIndex(front);
        tabs->tabButton(focusedTab)->setFocus(Qt::TabFocusReason);
        QSignalSpy filled(&w, &FrmBaby::pageFilled);
        QTest::keyClick(tabs->tabButton(focusedTab), Qt::Key(key));
        QCOMPARE(tabs->currentIndex(), expected);
        QCOMPARE(QApplication::focusWidget(), tabs->tabButton(expected));
        QVERIFY(tabs->tabButton(expected)->isChecked());
        // A page brought to the front this way is filled as on any visit
        // (page 5 was filled when the window first showed).
        if (expected != 0 && expected != 5 && expected != front)
            QCOMPARE(filled.count(), 1);
        // Enter on a tab brings its page to the front, as Space does.
        const int other = (expected + 1) % tabs->count();
        tabs->tabButton(other)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tabs->tabButton(other), Qt::Key_Return);
        QCOMPARE(tabs->currentIndex(), other);
    }

    // Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp from wherever the
    // focus is: the next or previous page comes to the front and the focus
    // goes to its first control.
    void page_keys_switch_pages_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("step");
        QTest::newRow("Ctrl+PgDn") << int(Qt::Key_PageDown) << int(Qt::ControlModifier) << 1;
        QTest::newRow("Ctrl+PgUp") << int(Qt::Key_PageUp) << int(Qt::ControlModifier) << -1;
        QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << 1;
        QTest::newRow("Ctrl+Shift+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier | Qt::ShiftModifier) << -1;
        // X11 reports Ctrl+Shift+Tab as Backtab with Shift held.
        QTest::newRow("Ctrl+Shift+Backtab") << int(Qt::Key_Backtab) << int(Qt::ControlModifier | Qt::ShiftModifier) << -1;
    }
    void page_keys_switch_pages()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, step);
        // The first control of each page in its focus order.
        const QStringList first = {"t0Provider",   "t1BnamesCombo", "t2AppointmentDate",
                                   "t4LastName",   "t5ChairChk",    "t6DatesCombo"};
        TestEnv env;
        FrmBaby &w = env.startShown();
        SSTab *tabs = w.SSTab1();
        // From every control a user can reach on every page.
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            const int next = (page + step + tabs->count()) % tabs->count();
            QList<QWidget *> controls = tabStops(tabs->page(page));
            controls << tabs->tabButton(page) << tabs->tabButton(next);
            QVERIFY(controls.size() > 5);
            for (QWidget *from : controls) {
                tabs->setCurrentIndex(page);
                from->setFocus(Qt::TabFocusReason);
                QCOMPARE(QApplication::focusWidget(), from->focusProxy() ? from->focusProxy() : from);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
                const QString where = QStringLiteral("page %1, %2").arg(page).arg(from->objectName());
                QVERIFY2(tabs->currentIndex() == next, qPrintable(where));
                QVERIFY2(focusName() == first[next], qPrintable(where + QStringLiteral(": focus on ") + focusName()));
            }
        }
    }

    // The labels that explain themselves on a click take Tab after the
    // page's other controls and explain themselves on Enter or Space.
    void explaining_values_are_reached_and_pressed_with_keys_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("message");
        QTest::newRow("due date, Enter") << 0 << "ct0UpdateInfo" << "t0DateDue" << int(Qt::Key_Return)
                                         << "Another way of calculating your due date";
        QTest::newRow("physical changes, Space") << 0 << "t0DateDue" << "t0Symptoms" << int(Qt::Key_Space)
                                                 << "You may experience one or more of the symptoms";
        QTest::newRow("weight-gain percentage, Enter")
            << 2 << "t2cUpdateAppointment" << "t2TotalOfAve" << int(Qt::Key_Enter) << "This is only a general guideline.";
    }
    void explaining_values_are_reached_and_pressed_with_keys()
    {
        QFETCH(int, page);
        QFETCH(QString, before);
        QFETCH(QString, label);
        QFETCH(int, key);
        QFETCH(QString, message);
        TestEnv env;
        FrmBaby &w = env.startShown();
        QWidget *from = control(w, page, before);
        auto *value = qobject_cast<ClickLabel *>(control(w, page, label));
        QVERIFY(value);
        from->setFocus(Qt::TabFocusReason);
        QTest::keyClick(from, Qt::Key_Tab);
        QCOMPARE(focusName(), label);
        QTest::keyClick(value, Qt::Key(key));
        QCOMPARE(env.dialogs.messages.size(), 1);
        QCOMPARE(env.dialogs.messages.first().icon, MsgIcon::Information);
        QVERIFY2(env.dialogs.lastText().startsWith(message), qPrintable(env.dialogs.lastText()));
        // Other keys are not a press; a click with the mouse explains too,
        // but leaves no focus frame behind.
        QTest::keyClick(value, Qt::Key_A);
        QCOMPARE(env.dialogs.messages.size(), 1);
        from->setFocus(Qt::TabFocusReason);
        QTest::mouseClick(value, Qt::LeftButton);
        QCOMPARE(env.dialogs.messages.size(), 2);
        QVERIFY(!value->hasFocus());
    }

    // The look is that of any value label; only the keyboard focus adds a
    // frame, which goes with it.
    void explaining_values_look_the_same_but_for_the_focus()
    {
        TestEnv env;
        FrmBaby &w = env.startShown();
        GeneralPage *g = w.generalPage();
        w.SSTab1()->setCurrentIndex(0);
        g->t0LastPeriod->setText(QStringLiteral("9/20/2000"));
        QTest::mouseClick(g->ct0UpdateInfo, Qt::LeftButton);
        const QImage before = g->t0DateDue->grab().toImage();
        g->ct0UpdateInfo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(g->ct0UpdateInfo, Qt::Key_Tab);
        QVERIFY(g->t0DateDue->hasFocus());
        const QImage focused = g->t0DateDue->grab().toImage();
        g->ct0UpdateInfo->setFocus(Qt::TabFocusReason);
        const QImage after = g->t0DateDue->grab().toImage();
        QVERIFY(focused != before);
        QCOMPARE(after, before);
    }

    // Escape closes the instructions window, wherever its focus is; Enter
    // on "Close" does too.
    void escape_closes_the_instructions_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::newRow("Escape in the text") << "Text1" << int(Qt::Key_Escape);
        QTest::newRow("Escape on Close") << "Command1" << int(Qt::Key_Escape);
        QTest::newRow("Enter on Close") << "Command1" << int(Qt::Key_Return);
    }
    void escape_closes_the_instructions()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        TestEnv env;
        FrmBaby &w = env.startShown();
        w.showInstructions(2);
        QPointer<InstructionWindow> win = w.instructionWindow();
        QVERIFY(QTest::qWaitForWindowActive(win));
        QWidget *f = win->findChild<QWidget *>(focus);
        f->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f, Qt::Key(key));
        QTRY_VERIFY(!win || !win->isVisible());
        // The main window goes on as before, and the menu opens the window again.
        QVERIFY(w.isVisible());
        w.showInstructions(4);
        QVERIFY(w.instructionWindow()->isVisible());
        QCOMPARE(w.instructionWindow()->windowTitle(), QStringLiteral("Tab 5 Instructions"));
    }

    // "Add Entry" by mouse too: the note is typed straight away, and the
    // editing-keys help shows beside it.
    void add_entry_gives_the_note_text_the_focus()
    {
        TestEnv env;
        FrmBaby &w = env.startShown();
        NotesPage *n = w.notesPage();
        QTest::mouseClick(n->t6commands[2], Qt::LeftButton);
        QCOMPARE(focusName(), QStringLiteral("t6Notestxt"));
        QVERIFY(n->NewNotePending);
        QVERIFY(!n->t6windowskeys->text().isEmpty());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("First kick"));
        QCOMPARE(n->t6Notestxt->toPlainText(), QStringLiteral("First kick"));
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
