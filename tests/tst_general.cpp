// Start-up, the General Information record, the calendar on the page, and
// the entry-field behaviour of its thirteen fields.
#include "ui/entryfields.h"
#include "app/frmbaby.h"
#include "ui/sstab.h"
#include "ui/widgets.h"
#include "data/plannerdb.h"
#include "general/generalpage.h"
#include "support/testenv.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

using namespace nurvane;
using namespace nurvane::test;

namespace {

const char *const FieldNames[] = {"t0Provider", "t0Emergency", "t0BirthingSite", "t0BloodPressure", "t0Clinic",
                                  "t0ClinicPhone", "t0InsuranceCo", "t0InsurancePhone", "t0PolicyNo", "t0Pharmacy",
                                  "t0PharmacyPhone", "t0NormalWeight", "t0LastPeriod"};

QLineEdit *field(FrmBaby &w, const char *name) { return child<QLineEdit>(&w, name); }
void click(FrmBaby &w, const char *name) { QTest::mouseClick(child<QPushButton>(&w, name), Qt::LeftButton); }
QString label(FrmBaby &w, const char *name) { return child<QLabel>(&w, name)->text(); }

QWidget *nextTabStop(QWidget *w)
{
    QWidget *n = w->nextInFocusChain();
    while (n != w && !(n->focusPolicy() & Qt::TabFocus))
        n = n->nextInFocusChain();
    return n;
}

// Opens the field's context menu and lets `inMenu` act on it, as the user
// does while it is open. On a desktop the field gets the focus back, with
// the pop-up reason, as the menu hides; the offscreen platform gives it
// back to no one, so the test hands it over the same way.
void useContextMenu(QWidget *field, std::function<void(QMenu *)> inMenu)
{
    bool shown = false;
    QTimer::singleShot(0, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            shown = true;
            QObject::connect(menu, &QMenu::aboutToHide, field, [field] {
                QFocusEvent back(QEvent::FocusIn, Qt::PopupFocusReason);
                QApplication::sendEvent(field, &back);
            });
            inMenu(menu);
        }
    });
    // What the window sends for a right-click or the menu key.
    const QPoint at(5, field->height() / 2);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, field->mapToGlobal(at));
    QApplication::sendEvent(field, &menuEvent);
    QTRY_VERIFY(shown);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    // The window is the active one again, as on a desktop.
    field->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(field->window()));
}
// Opens the context menu and closes it with Escape: the user changed
// their mind.
void closeContextMenu(QWidget *field)
{
    useContextMenu(field, [](QMenu *menu) { QTest::keyClick(menu, Qt::Key_Escape); });
}
QList<QStringList> storedRows(const QString &path)
{
    QList<QStringList> rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT * FROM General_Info"));
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < 13; ++i)
                r << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            rows << r;
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("peek"));
    return rows;
}

} // namespace

class TestGeneral : public QObject {
    Q_OBJECT
private slots:
    void startup_shows_page_5_and_fills_nothing()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        QSignalSpy filled(&w, &FrmBaby::pageFilled);
        QVERIFY(w.started());
        QCOMPARE(w.windowTitle(), QStringLiteral("Nurvane - Version 1.0"));
        QCOMPARE(w.SSTab1()->currentIndex(), 5);
        QCOMPARE(filled.count(), 0);
        QVERIFY(!w.state().TipsPageLoaded);
        for (const char *name : FieldNames)
            QVERIFY2(field(w, name)->text().isEmpty(), name);
        for (const char *name : {"t0CurrentWeek", "t0Trimester", "t0DateDue", "t0Symptoms"})
            QVERIFY(label(w, name).isEmpty());
        QVERIFY(env.dialogs.messages.isEmpty());
        QCOMPARE(w.centralWidget()->size(), QSize(582, 411));
    }

    // A keyboard user starts on the front page's tab: Tab then goes on into
    // the pages, and Space there changes nothing.
    void keyboard_starts_on_the_front_tab()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), w.SSTab1()->tabButton(5));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(w.SSTab1()->currentIndex(), 5);
    }

    // Ctrl+Tab and Ctrl+Shift+Tab step through the pages; X11 delivers the
    // second as Backtab with Shift held, offscreen as Tab.
    void ctrl_tab_steps_through_the_pages()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(w.SSTab1()->currentIndex(), 0);
        QTest::keyClick(&w, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.SSTab1()->currentIndex(), 5);
        QTest::keyClick(&w, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.SSTab1()->currentIndex(), 4);
    }

    void window_menus_and_tabs()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        const QList<QAction *> bar = w.menuBar()->actions();
        QCOMPARE(bar.size(), 4);
        QCOMPARE(bar[0]->text(), QStringLiteral("&File"));
        QCOMPARE(bar[0]->menu()->objectName(), QStringLiteral("FileMnu"));
        QCOMPARE(bar[1]->text(), QStringLiteral("&Comm Port"));
        QCOMPARE(bar[1]->objectName(), QStringLiteral("Autodialmnu"));
        QCOMPARE(bar[2]->text(), QStringLiteral("&Tools"));
        QCOMPARE(bar[2]->menu()->objectName(), QStringLiteral("ToolsMnu"));
        QCOMPARE(bar[3]->text(), QStringLiteral("&Instructions"));
        QCOMPARE(bar[3]->menu()->objectName(), QStringLiteral("Instructmnu"));
        QCOMPARE(child<QAction>(&w, "mnuExit")->text(), QStringLiteral("E&xit Program"));
        // Exit stays the last item of "&File", whatever is added above it.
        QCOMPARE(bar[0]->menu()->actions().last(), child<QAction>(&w, "mnuExit"));
        // Every menu's mnemonics are its own.
        const auto mnemonics = [](const QList<QAction *> &actions) {
            QStringList keys;
            for (QAction *a : actions) {
                const qsizetype amp = a->text().indexOf(QRegularExpression(QStringLiteral("&[^&]")));
                if (!a->isSeparator() && amp >= 0)
                    keys << a->text().mid(amp + 1, 1).toLower();
            }
            return keys;
        };
        for (QAction *menu : bar) {
            const QStringList keys = mnemonics(menu->menu() ? menu->menu()->actions() : QList<QAction *>{});
            QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
        }
        const QStringList barKeys = mnemonics(bar);
        QCOMPARE(QSet<QString>(barKeys.begin(), barKeys.end()).size(), barKeys.size());
        QCOMPARE(child<QAction>(&w, "InstructTab_4")->text(), QStringLiteral("&Wish list && Check List"));
        const QStringList tabs = {"General Information", "Name Your Baby", "Prenatal Appointments",
                                  "Announcements && Shower", "Wish List && Check List", "Tips && Personal Notes"};
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(w.SSTab1()->tabButton(i)->text(), tabs[i]);
            QCOMPARE(w.SSTab1()->tabButton(i)->accessibleName(), QString(tabs[i]).replace("&&", "&"));
        }
        // Two rows of three along the bottom edge.
        QCOMPARE(w.SSTab1()->tabButton(0)->y(), w.SSTab1()->tabButton(2)->y());
        QVERIFY(w.SSTab1()->tabButton(3)->y() > w.SSTab1()->tabButton(0)->y());
        QVERIFY(w.SSTab1()->tabButton(0)->mapTo(w.SSTab1(), QPoint(0, 0)).y()
                >= w.SSTab1()->page(0)->parentWidget()->geometry().bottom());
    }

    void each_page_is_filled_once()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        QSignalSpy filled(&w, &FrmBaby::pageFilled);
        for (int round = 0; round < 3; ++round)
            for (int page : {0, 1, 2, 3, 4, 5})
                QTest::mouseClick(w.SSTab1()->tabButton(page), Qt::LeftButton);
        QList<int> pages;
        for (const auto &args : filled)
            pages << args.at(0).toInt();
        QCOMPARE(pages, (QList<int>{1, 2, 3, 4, 5}));
        const MainState &s = w.state();
        QVERIFY(s.NamesPageLoaded && s.AppointmentsPageLoaded && s.GuestsPageLoaded && s.WishPageLoaded && s.TipsPageLoaded);
    }

    void update_adds_one_row_then_edits_it()
    {
        TestEnv env;
        {
            FrmBaby &w = env.start();
            field(w, "t0Provider")->setText("Dr. Able");
            field(w, "t0ClinicPhone")->setText("555-1234");
            click(w, "ct0UpdateInfo");
            QCOMPARE(storedRows(env.dbPath()).size(), 1);
            field(w, "t0Provider")->setText("Dr. Baker");
            click(w, "ct0UpdateInfo");
            const auto rows = storedRows(env.dbPath());
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows[0][0], QStringLiteral("Dr. Baker"));
            QCOMPARE(rows[0][5], QStringLiteral("555-1234"));
            QVERIFY(env.dialogs.messages.isEmpty());
        }
        FrmBaby &again = env.start();
        QCOMPARE(field(again, "t0Provider")->text(), QStringLiteral("Dr. Baker"));
        QCOMPARE(field(again, "t0ClinicPhone")->text(), QStringLiteral("555-1234"));
    }

    void empty_fields_store_empty_texts()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        click(w, "ct0UpdateInfo");
        const auto rows = storedRows(env.dbPath());
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0], QStringList(13, QString()));
    }

    void texts_come_back_exactly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("apostrophe") << "O'Brien's clinic";
        QTest::newRow("double quotes") << "the \"best\" pharmacy";
        QTest::newRow("SQL fragment") << "x'); DROP TABLE General_Info; --";
        QTest::newRow("percent and underscore") << "100% _care_";
        QTest::newRow("non-Latin") << "Ωμέγα Κλινική 日本語 клиника ✓";
        QTest::newRow("100,000 characters") << QString(100000, QChar(u'z'));
        QTest::newRow("blanks kept") << "  spaced  ";
    }
    void texts_come_back_exactly()
    {
        QFETCH(QString, text);
        TestEnv env;
        {
            FrmBaby &w = env.start();
            for (const char *name : FieldNames)
                field(w, name)->setText(text);
            click(w, "ct0UpdateInfo");
        }
        FrmBaby &again = env.start();
        QVERIFY(again.started());
        for (const char *name : FieldNames)
            QVERIFY2(field(again, name)->text() == text, name);
    }

    void calendar_on_the_page()
    {
        TestEnv env;  // today is Wednesday 10 January 2001
        FrmBaby &w = env.start();
        field(w, "t0LastPeriod")->setText("1/10/2001");
        click(w, "ct0UpdateInfo");
        QCOMPARE(label(w, "t0DateDue"), QStringLiteral("10/17/2001"));
        QCOMPARE(label(w, "t0CurrentWeek"), QStringLiteral("1"));
        QCOMPARE(label(w, "t0Trimester"), QStringLiteral("1"));
        QVERIFY(label(w, "t0Symptoms").startsWith(QStringLiteral("Month 1 ")));

        // A later week moves only the due date.
        field(w, "t0LastPeriod")->setText("2/1/2001");
        click(w, "ct0UpdateInfo");
        QCOMPARE(label(w, "t0DateDue"), QStringLiteral("11/8/2001"));
        QCOMPARE(label(w, "t0CurrentWeek"), QStringLiteral("1"));
        QVERIFY(label(w, "t0Symptoms").startsWith(QStringLiteral("Month 1 ")));

        // An empty date changes nothing.
        field(w, "t0LastPeriod")->clear();
        click(w, "ct0UpdateInfo");
        QCOMPARE(label(w, "t0DateDue"), QStringLiteral("11/8/2001"));
        QVERIFY(env.dialogs.messages.isEmpty());
    }

    void calendar_at_startup_from_the_stored_date()
    {
        TestEnv env;
        {
            FrmBaby &w = env.start();
            field(w, "t0LastPeriod")->setText("7/1/2000");
            click(w, "ct0UpdateInfo");
        }
        FrmBaby &w = env.start();
        QCOMPARE(label(w, "t0DateDue"), QStringLiteral("4/7/2001"));
        QCOMPARE(label(w, "t0Trimester"), QStringLiteral("3"));
        QVERIFY(label(w, "t0Symptoms").startsWith(QStringLiteral("Month 7 ")));
    }

    void a_date_that_cannot_be_used_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("not a date") << "last spring" << "is not a date";
        QTest::newRow("impossible day") << "2/30/2000" << "is not a date";
        QTest::newRow("too far back") << "1/1/1900" << "too far from today";
    }
    void a_date_that_cannot_be_used()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        TestEnv env;
        {
            FrmBaby &w = env.start();
            field(w, "t0LastPeriod")->setText("1/10/2001");
            click(w, "ct0UpdateInfo");
            QVERIFY(!label(w, "t0DateDue").isEmpty());
            field(w, "t0LastPeriod")->setText(text);
            field(w, "t0Provider")->setText("kept");
            click(w, "ct0UpdateInfo");
            // Stored first, then told, and no stale value left showing.
            QCOMPARE(storedRows(env.dbPath())[0][12], text);
            QCOMPARE(storedRows(env.dbPath())[0][0], QStringLiteral("kept"));
            QCOMPARE(env.dialogs.messages.size(), 1);
            QVERIFY2(env.dialogs.lastText().contains(expected), qPrintable(env.dialogs.lastText()));
            if (expected == u"is not a date")
                QVERIFY(env.dialogs.lastText().contains(QStringLiteral("for example 1/10/2001")));
            for (const char *name : {"t0CurrentWeek", "t0Trimester", "t0DateDue", "t0Symptoms"})
                QVERIFY2(label(w, name).isEmpty(), name);
        }
        // Start-up with such a stored date stays silent.
        env.dialogs.messages.clear();
        FrmBaby &again = env.start();
        QVERIFY(again.started());
        QCOMPARE(field(again, "t0LastPeriod")->text(), text);
        QVERIFY(env.dialogs.messages.isEmpty());
        QVERIFY(label(again, "t0DateDue").isEmpty());
    }

    void explanation_messages()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        w.show();
        QTest::mouseClick(child<ClickLabel>(&w, "t0DateDue"), Qt::LeftButton);
        QTest::mouseClick(child<ClickLabel>(&w, "t0Symptoms"), Qt::LeftButton);
        QCOMPARE(env.dialogs.messages.size(), 2);
        QVERIFY(env.dialogs.messages[0].text.startsWith(QStringLiteral("Another way of calculating your due date is to count ahead nine months")));
        QVERIFY(env.dialogs.messages[1].text.endsWith(QStringLiteral("Personal Notes section of the [Tips & Personal Notes] tab.")));
        for (const auto &m : env.dialogs.messages) {
            QCOMPARE(m.icon, MsgIcon::Information);
            QCOMPARE(m.title, QStringLiteral("NURVANE"));
        }
    }

    void focus_order_and_captions()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        const char *order[] = {"t0Provider", "t0Emergency", "t0Clinic", "t0ClinicPhone", "t0InsuranceCo", "t0PolicyNo",
                               "t0InsurancePhone", "t0Pharmacy", "t0PharmacyPhone", "t0BirthingSite", "t0BloodPressure",
                               "t0NormalWeight", "t0LastPeriod", "ct0Autodial", "ct0UpdateInfo"};
        for (size_t i = 0; i + 1 < std::size(order); ++i)
            QCOMPARE(nextTabStop(child<QWidget>(&w, order[i]))->objectName(), QString::fromLatin1(order[i + 1]));
        // Every field is announced by its caption.
        QCOMPARE(child<QLabel>(&w, "Label1")->buddy(), field(w, "t0Provider"));
        QCOMPARE(field(w, "t0Provider")->accessibleName(), QStringLiteral("Care Provider:"));
        QCOMPARE(child<QLabel>(&w, "Label11")->buddy(), field(w, "t0LastPeriod"));
        // Captions fit their labels.
        for (QLabel *l : w.generalPage()->findChildren<QLabel *>()) {
            if (l->wordWrap() || l->text().isEmpty())
                continue;
            QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(), qPrintable(l->objectName()));
        }
    }

    void entry_fields_select_all_on_focus()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        w.SSTab1()->setCurrentIndex(0);
        for (const char *name : FieldNames) {
            QLineEdit *f = field(w, name);
            f->setText("abc");
            focusByTab(f);
            QVERIFY2(f->selectedText() == u"abc", name);
            QTest::keyClick(f, Qt::Key_Z);
            QCOMPARE(f->text(), QStringLiteral("z"));
            f->clear();
            focusByTab(field(w, "t0Provider") == f ? field(w, "t0Clinic") : field(w, "t0Provider"));
            focusByTab(f);
            QVERIFY(!f->hasSelectedText());
        }
    }

    // Only a real arrival selects the text: Tab, Backtab, a click or a
    // mnemonic. A menu closing or the window coming back gives back a focus
    // the field already had, and the cursor stays where the user left it.
    void select_all_only_when_focus_arrives_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("arrives");
        QTest::newRow("Tab") << "tab" << true;
        QTest::newRow("Backtab") << "backtab" << true;
        QTest::newRow("mouse click") << "click" << true;
        QTest::newRow("mnemonic") << "mnemonic" << true;
        QTest::newRow("context menu closes") << "menu" << false;
        QTest::newRow("window active again") << "reactivate" << false;
    }
    void select_all_only_when_focus_arrives()
    {
        QFETCH(QString, how);
        QFETCH(bool, arrives);
        QWidget window;
        auto *host = new QWidget(&window);
        window.resize(300, 120);
        auto *before = new QLineEdit(host);
        auto *caption = new QLabel(QStringLiteral("&Name:"), host);
        caption->move(0, 30);
        auto *f = new QLineEdit(QStringLiteral("Dr. Smith"), host);
        f->move(60, 30);
        auto *after = new QLineEdit(host);
        after->move(0, 60);
        caption->setBuddy(f);
        int arrivals = 0;
        attachSelectAll(f, [&] { ++arrivals; });
        focusByTab(before);
        if (!arrives) {
            focusByTab(f);
            f->setCursorPosition(4);
            arrivals = 0;
        }
        if (how == u"tab") {
            QTest::keyClick(before, Qt::Key_Tab);
        } else if (how == u"backtab") {
            focusByTab(after);
            QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
        } else if (how == u"click") {
            QTest::mouseClick(f, Qt::LeftButton, {}, QPoint(5, f->height() / 2));
            QCoreApplication::processEvents();
        } else if (how == u"mnemonic") {
            QTest::keyClick(host, Qt::Key_N, Qt::AltModifier);
        } else if (how == u"menu") {
            closeContextMenu(f);
        } else {
            QWidget other;
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(host));
        }
        QVERIFY(f->hasFocus());
        QCOMPARE(f->selectedText(), arrives ? QStringLiteral("Dr. Smith") : QString());
        QCOMPARE(arrivals, arrives ? 1 : 0);
        if (!arrives)
            QCOMPARE(f->cursorPosition(), 4);
    }

    // Right-click, Paste into "555-|4321": the text goes in at the cursor.
    // The number to dial stays the phone field's text when the focus
    // arrived, whatever menus or other windows come in between.
    void menus_and_other_windows_leave_cursor_and_number()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        w.SSTab1()->setCurrentIndex(0);
        QLineEdit *clinic = field(w, "t0ClinicPhone");
        clinic->setText("555-1234");
        focusByTab(clinic);
        QTest::keyClicks(clinic, "555-4321");
        clinic->setCursorPosition(4);
        QGuiApplication::clipboard()->setText(QStringLiteral("00"));
        useContextMenu(clinic, [](QMenu *menu) {
            for (QAction *a : menu->actions())
                if (a->text().remove(u'&').startsWith(QStringLiteral("Paste")))
                    menu->setActiveAction(a);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QCOMPARE(clinic->text(), QStringLiteral("555-004321"));
        closeContextMenu(clinic);
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(clinic->hasFocus());
        QCOMPARE(w.state().NumberToDial, QStringLiteral("555-1234"));
        QTest::keyClick(clinic, Qt::Key_9);
        QCOMPARE(clinic->text(), QStringLiteral("555-0094321"));
    }

    // A message quotes only the beginning of a long text, so it fits the
    // screen with its reason.
    void a_long_date_is_quoted_short()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        const QString date = QStringLiteral("12/") + QString(100000, u'9');
        field(w, "t0LastPeriod")->setText(date);
        click(w, "ct0UpdateInfo");
        QCOMPARE(env.dialogs.messages.size(), 1);
        const QString text = env.dialogs.lastText();
        QVERIFY(text.size() < 400);
        QVERIFY(text.startsWith(u'"' + date.left(60) + QChar(0x2026) + u'"'));
        QVERIFY(text.contains(QStringLiteral("is not a date that Nurvane can read")));
        // What was typed is stored whole all the same.
        QCOMPARE(storedRows(env.dbPath())[0][12], date);
    }

    void phone_fields_stop_at_fifteen_characters_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *n : {"t0Emergency", "t0ClinicPhone", "t0InsurancePhone", "t0PharmacyPhone"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }
    void phone_fields_stop_at_fifteen_characters()
    {
        QFETCH(QString, name);
        TestEnv env;
        FrmBaby &w = env.start();
        w.SSTab1()->setCurrentIndex(0);
        QLineEdit *f = field(w, qPrintable(name));
        focusByTab(f);
        QTest::keyClicks(f, "12345678901234");
        QCOMPARE(f->text().size(), 14);
        QTest::keyClick(f, Qt::Key_5);  // the fifteenth still enters
        QCOMPARE(f->text(), QStringLiteral("123456789012345"));
        QTest::keyClick(f, Qt::Key_6);
        QTest::keyClick(f, Qt::Key_Backspace);
        QTest::keyClick(f, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f->text(), QStringLiteral("123456789012345"));
        QTest::keyClick(f, Qt::Key_Home);
        QTest::keyClick(f, Qt::Key_Delete);
        QCOMPARE(f->text(), QStringLiteral("23456789012345"));
        QTest::keyClick(f, Qt::Key_End);
        QTest::keyClick(f, Qt::Key_Backspace);
        QCOMPARE(f->text(), QStringLiteral("2345678901234"));
    }

    void loaded_phone_text_is_not_cut()
    {
        TestEnv env;
        {
            FrmBaby &w = env.start();
            field(w, "t0ClinicPhone")->setText("12345678901234567890");
            click(w, "ct0UpdateInfo");
        }
        FrmBaby &w = env.start();
        QLineEdit *f = field(w, "t0ClinicPhone");
        QCOMPARE(f->text(), QStringLiteral("12345678901234567890"));
        focusByTab(f);
        QTest::keyClick(f, Qt::Key_End);
        QTest::keyClick(f, Qt::Key_1);
        QCOMPARE(f->text().size(), 20);
    }

    void number_to_dial_is_taken_when_focus_arrives()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        w.SSTab1()->setCurrentIndex(0);
        QCOMPARE(w.state().NumberToDial, QString());
        QLineEdit *clinic = field(w, "t0ClinicPhone");
        clinic->setText("555-1234");
        focusByTab(clinic);
        QCOMPARE(w.state().NumberToDial, QStringLiteral("555-1234"));
        QTest::keyClicks(clinic, "555-4321");
        QCOMPARE(clinic->text(), QStringLiteral("555-4321"));
        QCOMPARE(w.state().NumberToDial, QStringLiteral("555-1234"));
        focusByTab(child<QPushButton>(&w, "ct0Autodial"));
        QCOMPARE(w.state().NumberToDial, QStringLiteral("555-1234"));
        focusByTab(clinic);
        QCOMPARE(w.state().NumberToDial, QStringLiteral("555-4321"));
        focusByTab(field(w, "t0Provider"));  // not a phone field
        QCOMPARE(w.state().NumberToDial, QStringLiteral("555-4321"));
    }

    void apostrophe_filter_and_help_label()
    {
        QWidget host;
        auto *name = new QLineEdit(&host);
        auto *other = new QLineEdit(&host);
        auto *help = new QLabel(&host);
        attachNoApostrophe(name);
        attachHelpLabel(other, help, editingKeysHelp());
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        focusByTab(name);
        QTest::keyClicks(name, "O'Brien");
        QCOMPARE(name->text(), QStringLiteral("OBrien"));
        name->insert(QStringLiteral("'s"));  // pasted text is not filtered
        QCOMPARE(name->text(), QStringLiteral("OBrien's"));
        QVERIFY(help->text().isEmpty());
        focusByTab(other);
        QCOMPARE(help->text(), QStringLiteral("Standard editing keys.\n\nCtrl+C = copy\nCtrl+X = Cut\nCtrl+V = Paste"));
        focusByTab(name);
        QVERIFY(help->text().isEmpty());
    }

    void exit_ends_the_program_with_its_windows()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        w.show();
        QSignalSpy ended(&w, &FrmBaby::ended);
        child<QAction>(&w, "InstructTab_0")->trigger();
        QPointer<QWidget> instructions = w.instructionWindow();
        QVERIFY(instructions && instructions->isVisible());
        child<QAction>(&w, "mnuExit")->trigger();
        QCOMPARE(ended.count(), 1);
        QVERIFY(!w.isVisible());
        QVERIFY(!instructions || !instructions->isVisible());
        QVERIFY(env.dialogs.messages.isEmpty());
    }
};

QTEST_MAIN(TestGeneral)
#include "tst_general.moc"
