// The "Tips && Personal Notes" page: the dated notes and the tips on a real
// planner file, driven by mouse and keys, with its failures and the dates it
// reads back in several regional settings.
#include "app/frmbaby.h"
#include "ui/entryfields.h"
#include "ui/sstab.h"
#include "ui/widgets.h"
#include "data/plannerdb.h"
#include "notes/notespage.h"
#include "platform/datetext.h"
#include "platform/twips.h"
#include "support/droplist.h"
#include "support/testenv.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace nurvane;
using namespace nurvane::test;

namespace {

using Notes = QList<QPair<QString, QString>>;  // stored day (ISO), note

// One program on its own folder, with the notes page visited once.
struct Fixture {
    TestEnv env;
    FrmBaby *w = nullptr;
    NotesPage *p = nullptr;

    explicit Fixture(const Notes &stored = {}, const QLocale &locale = QLocale(QLocale::English, QLocale::UnitedStates))
    {
        QLocale::setDefault(locale);
        open(stored);
    }

    void open(const Notes &stored = {})
    {
        w = &env.start();
        for (const auto &[day, note] : stored)
            w->db().execute(QStringLiteral("INSERT INTO Notes (Date, PersonalNotes) VALUES (?, ?)"),
                            {day, note.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(note)});
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QApplication::setActiveWindow(w);
        p = w->notesPage();
        w->SSTab1()->setCurrentIndex(0);
        w->SSTab1()->setCurrentIndex(5);
    }

    QComboBox *list() const { return p->t6DatesCombo; }
    QStringList entries() const
    {
        QStringList e;
        for (int i = 0; i < list()->count(); ++i)
            e << list()->itemText(i);
        return e;
    }
    QString text() const { return exactText(p->t6Notestxt); }

    void pick(int i) { pickFromDropDown(list(), i); }
    void typeInList(const QString &text)
    {
        focusByTab(list());
        list()->lineEdit()->selectAll();
        QTest::keyClicks(list(), text);
    }
    void click(int command)
    {
        QPushButton *b = p->t6commands[command];
        QVERIFY(b->isVisible());
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void showNotes() { click(0); }
    void showTips() { click(1); }
    void add() { click(2); }
    void remove() { click(3); }
    void save() { click(4); }

    // Types into the note field the way a person does.
    void typeNote(const QString &text)
    {
        focusByTab(p->t6Notestxt);
        p->t6Notestxt->selectAll();
        QTest::keyClicks(p->t6Notestxt, text);
    }

    // Every stored note as it lies in the file.
    QStringList stored() const
    {
        QStringList rows;
        for (const QSqlRecord &r : w->db().select(QStringLiteral("SELECT Date, PersonalNotes FROM Notes ORDER BY Date")))
            rows << r.value(0).toString() + u'|' + (r.isNull(1) ? QStringLiteral("<null>") : r.value(1).toString());
        return rows;
    }
    QString storedNote(const QString &day) const
    {
        const auto rows = w->db().select(QStringLiteral("SELECT PersonalNotes FROM Notes WHERE Date = ?"), {day});
        return rows.isEmpty() ? QStringLiteral("<none>") : rows.first().value(0).toString();
    }
    const QList<RecordingDialogs::Message> &messages() const { return env.dialogs.messages; }
};

const Notes Three = {{"2001-01-20", "the twentieth"}, {"2001-01-05", "the fifth"}, {"2000-12-31", "new year's eve"}};

QString accessibleText(QWidget *w, QAccessible::Text t)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(t) : QString();
}

} // namespace

class TestNotes : public QObject {
    Q_OBJECT
private slots:
    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("twipsBox");
        const auto row = [](const char *name, const char *caption, QRect box) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(caption) << box;
        };
        row("t6tipsLbl", "Date:", QRect(240, 240, 1695, 255));
        row("t6DatesCombo", "Date:", QRect(240, 480, 2295, 315));
        row("t6commands_0", "Show Notes", QRect(240, 960, 1815, 255));
        row("t6commands_1", "Show Tips", QRect(240, 1320, 1815, 255));
        row("t6commands_2", "Add Entry", QRect(240, 1680, 1815, 255));
        row("t6commands_3", "Delete Entry", QRect(240, 2040, 1815, 255));
        row("Label53", "Entry Date:", QRect(240, 2520, 855, 255));
        row("t6EntryDatetxt", "Entry Date:", QRect(240, 2760, 2295, 285));
        row("t6commands_4", "Save Entry", QRect(240, 3240, 1815, 255));
        row("t6windowskeys", "", QRect(240, 3720, 2295, 1335));
        row("t6NotesLbl", "Personal Notes:", QRect(4440, 120, 2175, 375));
        row("t6Notestxt", "Personal Notes:", QRect(2760, 480, 5535, 4575));
    }
    // Captions are the program's own words; a field's caption is its
    // label's, read as a screen reader would, and the label is its buddy.
    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, twipsBox);
        Fixture f;
        auto *w = child<QWidget>(f.p, name.toLatin1().constData());
        const QRect r = twipsRect(twipsBox.x(), twipsBox.y(), twipsBox.width(), twipsBox.height());
        QCOMPARE(w->pos(), r.topLeft());
        QCOMPARE(w->height(), r.height());
        QVERIFY(w->width() >= r.width());
        QString shown;
        if (auto *b = qobject_cast<QPushButton *>(w)) {
            shown = b->text();
        } else if (auto *l = qobject_cast<QLabel *>(w)) {
            shown = l->text();
        } else {
            shown = w->accessibleName();
            bool hasBuddy = false;
            for (QLabel *l : f.p->findChildren<QLabel *>())
                hasBuddy |= l->buddy() == w && l->text() == caption;
            QVERIFY(hasBuddy);
        }
        QCOMPARE(shown, caption);
    }

    // The drop-down carries its caption as its name whatever it shows (the
    // accessible interface of drop-downs is the shared helpers' business);
    // its value is the entry shown. Both names follow the mode.
    void accessible_names_follow_the_mode()
    {
        Fixture f(Three);
        QCOMPARE(f.list()->accessibleName(), QStringLiteral("Date:"));
        QCOMPARE(accessibleText(f.list(), QAccessible::Value), QStringLiteral("31-Dec-00"));
        QCOMPARE(QAccessible::queryAccessibleInterface(f.list())->role(), QAccessible::ComboBox);
        QCOMPARE(accessibleText(f.p->t6Notestxt, QAccessible::Name), QStringLiteral("Personal Notes:"));
        QCOMPARE(accessibleText(f.p->t6EntryDatetxt, QAccessible::Name), QStringLiteral("Entry Date:"));
        f.showTips();
        QCOMPARE(f.list()->accessibleName(), QStringLiteral("Select Tip:"));
        QCOMPARE(f.p->t6tipsLbl->buddy(), f.list());
        QCOMPARE(accessibleText(f.p->t6Notestxt, QAccessible::Name), QStringLiteral("Tips:"));
        f.showNotes();
        QCOMPARE(f.list()->accessibleName(), QStringLiteral("Date:"));
        QCOMPARE(accessibleText(f.p->t6Notestxt, QAccessible::Name), QStringLiteral("Personal Notes"));
    }

    // The page is filled when the window first shows; a note begun on it
    // before that survives the fill, and only "Add Entry" stores it.
    void note_begun_before_the_first_visit_is_kept_data()
    {
        QTest::addColumn<bool>("addEntry");
        QTest::addColumn<QString>("typed");
        QTest::newRow("Add Entry, then typed") << true << "my first note";
        QTest::newRow("typed only") << false << "typed without a date";
        QTest::newRow("Add Entry only") << true << "";
    }
    void note_begun_before_the_first_visit_is_kept()
    {
        QFETCH(bool, addEntry);
        QFETCH(QString, typed);
        TestEnv env;
        FrmBaby &w = env.start();
        w.db().execute(QStringLiteral("INSERT INTO Notes VALUES ('2001-01-05', 'fifth'), ('2000-12-31', 'eve')"));
        NotesPage *p = w.notesPage();
        if (addEntry)
            p->t6commands[2]->click();
        QTest::keyClicks(p->t6Notestxt, typed);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QApplication::setActiveWindow(&w);
        QTest::mouseClick(w.SSTab1()->tabButton(0), Qt::LeftButton);
        QTest::mouseClick(w.SSTab1()->tabButton(5), Qt::LeftButton);
        QVERIFY(w.state().TipsPageLoaded);
        QCOMPARE(p->t6DatesCombo->count(), 2);
        QCOMPARE(p->NewNotePending, addEntry);
        QCOMPARE(exactText(p->t6Notestxt), typed);
        QCOMPARE(p->t6DatesCombo->currentIndex(), -1);
        QTest::mouseClick(p->t6commands[4], Qt::LeftButton);
        if (addEntry) {
            QVERIFY2(env.dialogs.messages.isEmpty(), qPrintable(env.dialogs.lastText()));
            QCOMPARE(w.db().select(QStringLiteral("SELECT PersonalNotes FROM Notes WHERE Date = '2001-01-10'"))
                         .first().value(0).toString(),
                     typed);
        } else {
            QCOMPARE(env.dialogs.messages.size(), 1);
            QCOMPARE(w.db().rowCount(QStringLiteral("Notes")), 2);
            QCOMPARE(exactText(p->t6Notestxt), typed);
        }
    }

    void filled_on_first_visit_only()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        w.db().execute(QStringLiteral("INSERT INTO Notes VALUES ('2001-01-05', 'fifth'), ('2000-12-31', 'eve')"));
        NotesPage *p = w.notesPage();
        QSignalSpy filled(&w, &FrmBaby::pageFilled);
        QVERIFY(!w.state().TipsPageLoaded);
        QCOMPARE(p->t6DatesCombo->count(), 0);
        // Page 5 is in front at start-up: it is filled as the window shows.
        w.show();
        QCOMPARE(w.SSTab1()->currentIndex(), 5);
        QVERIFY(w.state().TipsPageLoaded);
        QCOMPARE(filled.count(), 1);
        QCOMPARE(filled.first().first().toInt(), 5);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.SSTab1()->setCurrentIndex(0);
        w.SSTab1()->setCurrentIndex(5);
        QCOMPARE(filled.count(), 1);
        QCOMPARE(p->t6DatesCombo->count(), 2);
        QCOMPARE(p->t6DatesCombo->currentText(), QStringLiteral("31-Dec-00"));
        QCOMPARE(exactText(p->t6Notestxt), QStringLiteral("eve"));
        QVERIFY(!p->NewNotePending);

        w.db().execute(QStringLiteral("INSERT INTO Notes VALUES ('1999-01-01', 'older')"));
        p->t6Notestxt->setPlainText(QStringLiteral("being typed"));
        w.SSTab1()->setCurrentIndex(2);
        w.SSTab1()->setCurrentIndex(5);
        // Hidden and shown again (minimised and restored), too.
        w.hide();
        w.show();
        QCOMPARE(std::count_if(filled.cbegin(), filled.cend(), [](const QList<QVariant> &a) { return a.first() == 5; }),
                 1);
        QCOMPARE(p->t6DatesCombo->count(), 2);
        QCOMPARE(exactText(p->t6Notestxt), QStringLiteral("being typed"));
        QVERIFY(env.dialogs.messages.isEmpty());
    }

    // Listed in date order (text order would differ), each entry finding its
    // own day again, two-digit years alike or not.
    void each_entry_finds_its_own_day()
    {
        Fixture f({{"2080-03-04", "twenty eighty"},
                   {"2025-03-04", "this century"},
                   {"1925-03-04", "last century"},
                   {"1999-12-31", "eve"},
                   {"2000-01-01", "day one"}});
        QCOMPARE(f.entries(),
                 (QStringList{"04-Mar-25", "31-Dec-99", "01-Jan-00", "04-Mar-25", "04-Mar-80"}));
        QCOMPARE(f.text(), QStringLiteral("last century"));
        const QStringList notes = {"last century", "eve", "day one", "this century", "twenty eighty"};
        for (int i = 4; i >= 0; --i) {
            f.pick(i);
            QCOMPARE(f.text(), notes[i]);
        }
        // Edited and saved, only its own row changes.
        f.pick(3);
        f.typeNote(QStringLiteral("edited"));
        f.save();
        QVERIFY(f.messages().isEmpty());
        QCOMPARE(f.storedNote("2025-03-04"), QStringLiteral("edited"));
        QCOMPARE(f.storedNote("1925-03-04"), QStringLiteral("last century"));
        QCOMPARE(f.list()->currentIndex(), 3);
        QCOMPARE(f.text(), QStringLiteral("edited"));
        // Deleted, only its own row goes.
        f.pick(0);
        f.remove();
        QVERIFY(f.messages().isEmpty());
        QCOMPARE(f.stored(), (QStringList{"1999-12-31|eve", "2000-01-01|day one", "2025-03-04|edited",
                                          "2080-03-04|twenty eighty"}));
        QCOMPARE(f.entries(), (QStringList{"31-Dec-99", "01-Jan-00", "04-Mar-25", "04-Mar-80"}));
        QCOMPARE(f.list()->currentIndex(), -1);
        QVERIFY(f.list()->currentText().isEmpty());
        QVERIFY(f.text().isEmpty());
    }

    // Any text goes in and comes back exactly, new or edited.
    void note_text_kept_exactly_data()
    {
        QTest::addColumn<QString>("note");
        QTest::newRow("several lines") << QStringLiteral("first\nsecond\n\n  indented\n");
        QTest::newRow("quotes and SQL") << QStringLiteral("it's \"fine\"'); DROP TABLE Notes; --");
        QTest::newRow("emoji") << QStringLiteral("kick \U0001F476\U0001F3FD today");
        QTest::newRow("right to left") << QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u0645\u0631\u062D\u0628\u0627");
        QTest::newRow("no-break space, line separator")
            << QStringLiteral("a\u00A0b\u2028c\td");
        QTest::newRow("empty") << QString();
        QString big;
        big.reserve(1000000);
        while (big.size() < 1000000)
            big += QStringLiteral("line of a very long note %1\n").arg(big.size());
        big.truncate(1000000);
        QTest::newRow("1,000,000 characters") << big;
    }
    void note_text_kept_exactly()
    {
        QFETCH(QString, note);
        Fixture f(Notes{{"2001-01-05", "old"}});
        // Edited.
        f.p->t6Notestxt->setPlainText(note);
        f.save();
        QVERIFY(f.messages().isEmpty());
        QCOMPARE(f.storedNote("2001-01-05"), note);
        QCOMPARE(f.text(), note);
        // New.
        f.add();
        f.p->t6Notestxt->setPlainText(note);
        f.save();
        QVERIFY(f.messages().isEmpty());
        QCOMPARE(f.storedNote("2001-01-10"), note);
        f.pick(1);
        QCOMPARE(f.text(), note);
    }

    void empty_stored_note_shows_empty_field()
    {
        Fixture f(Notes{{"2001-01-05", "fifth"}, {"2001-01-06", QString()}, {"2001-01-07", ""}});
        QCOMPARE(f.text(), QStringLiteral("fifth"));
        f.pick(1);
        QVERIFY(f.text().isEmpty());
        f.pick(0);
        f.pick(2);
        QVERIFY(f.text().isEmpty());
        QVERIFY(f.messages().isEmpty());
    }

    void add_entry_for_today()
    {
        Fixture f(Three);
        f.pick(1);
        f.add();
        QVERIFY(f.p->NewNotePending);
        QCOMPARE(f.p->t6EntryDatetxt->text(), QStringLiteral("10-Jan-01"));
        QVERIFY(f.text().isEmpty());
        // The note shown before is no longer picked.
        QCOMPARE(f.list()->currentIndex(), -1);
        QVERIFY(f.list()->currentText().isEmpty());
        f.typeNote(QStringLiteral("today's note"));
        f.save();
        QVERIFY(f.messages().isEmpty());
        QVERIFY(!f.p->NewNotePending);
        QCOMPARE(f.storedNote("2001-01-10"), QStringLiteral("today's note"));
        QCOMPARE(f.entries(), (QStringList{"31-Dec-00", "05-Jan-01", "10-Jan-01", "20-Jan-01"}));
        // The note just saved is the one picked.
        QCOMPARE(f.list()->currentText(), QStringLiteral("10-Jan-01"));
        QCOMPARE(f.text(), QStringLiteral("today's note"));
        QCOMPARE(f.p->t6EntryDatetxt->text(), QStringLiteral("10-Jan-01"));
    }

    // After every save the note saved is picked, by its day, so what the
    // user does next acts on the note they see. `steps` are what the user
    // does: "pick N", "add", "date TEXT" (typed over the entry date),
    // "type TEXT" (typed at the end of the note), "save", "delete".
    void the_note_shown_is_the_one_acted_on_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("picked");  // the list's text at the end
        QTest::addColumn<QString>("shown");   // the note field at the end
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<int>("told");        // messages shown
        QTest::newRow("a new note dated before the one shown, then deleted")
            << QStringList{"pick 1", "add", "date 1/10/2001", "type new", "save", "delete"} << "" << ""
            << QStringList{"2001-01-05|fifth", "2001-01-20|twentieth"} << 0;
        QTest::newRow("a new note, saved, typed on and saved again")
            << QStringList{"pick 0", "add", "date 1/10/2001", "type new", "save", "type  and more", "save"}
            << "10-Jan-01" << "new and more"
            << QStringList{"2001-01-05|fifth", "2001-01-10|new and more", "2001-01-20|twentieth"} << 0;
        QTest::newRow("the first note ever, saved twice")
            << QStringList{"pick 0", "delete", "pick 0", "delete", "add", "type first", "save", "type !", "save"}
            << "10-Jan-01"
            << "first!" << QStringList{"2001-01-10|first!"} << 0;
        QTest::newRow("an edited note, saved twice")
            << QStringList{"pick 1", "type  again", "save", "type  and again", "save"} << "20-Jan-01"
            << "twentieth again and again" << QStringList{"2001-01-05|fifth", "2001-01-20|twentieth again and again"}
            << 0;
        QTest::newRow("Add Entry, then Delete Entry")
            << QStringList{"pick 1", "add", "delete"} << "" << ""
            << QStringList{"2001-01-05|fifth", "2001-01-20|twentieth"} << 1;
        QTest::newRow("Add Entry, typed, then Delete Entry")
            << QStringList{"pick 0", "add", "type kept", "delete"} << "" << "kept"
            << QStringList{"2001-01-05|fifth", "2001-01-20|twentieth"} << 1;
        QTest::newRow("Add Entry, a pick, then Save Entry edits the pick")
            << QStringList{"add", "pick 1", "type !", "save"} << "20-Jan-01" << "twentieth!"
            << QStringList{"2001-01-05|fifth", "2001-01-20|twentieth!"} << 0;
    }
    void the_note_shown_is_the_one_acted_on()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, picked);
        QFETCH(QString, shown);
        QFETCH(QStringList, stored);
        QFETCH(int, told);
        Fixture f(Notes{{"2001-01-05", "fifth"}, {"2001-01-20", "twentieth"}});
        for (const QString &step : steps) {
            const QString arg = step.section(u' ', 1);
            if (step.startsWith(u"pick")) {
                f.pick(arg.toInt());
            } else if (step == u"add") {
                f.add();
            } else if (step.startsWith(u"date")) {
                focusByTab(f.p->t6EntryDatetxt);
                QTest::keyClicks(f.p->t6EntryDatetxt, arg);
            } else if (step.startsWith(u"type")) {
                f.p->t6Notestxt->setFocus(Qt::MouseFocusReason);
                f.p->t6Notestxt->moveCursor(QTextCursor::End);
                QTest::keyClicks(f.p->t6Notestxt, arg);
            } else if (step == u"save") {
                f.save();
            } else if (step == u"delete") {
                f.remove();
            }
        }
        QCOMPARE(f.list()->currentText(), picked);
        QCOMPARE(f.text(), shown);
        QCOMPARE(f.stored(), stored);
        QCOMPARE(f.messages().size(), told);
        if (told)
            QCOMPARE(f.messages().first().text, QStringLiteral("Please pick the date of the note you want to delete."));
    }

    // In tips mode too the tip saved stays picked.
    void a_saved_tip_stays_picked()
    {
        Fixture f;
        f.w->db().execute(QStringLiteral("DELETE FROM Tips"));
        f.w->db().execute(QStringLiteral("INSERT INTO Tips VALUES ('Beans', 'b'), ('Zinc', 'z'), ('apples', 'a')"));
        f.showTips();
        f.pick(2);
        f.p->t6Notestxt->moveCursor(QTextCursor::End);
        QTest::keyClicks(f.p->t6Notestxt, QStringLiteral(" every day"));
        f.save();
        QVERIFY(f.messages().isEmpty());
        QCOMPARE(f.list()->currentText(), QStringLiteral("Zinc"));
        QTest::keyClicks(f.p->t6Notestxt, QStringLiteral("!"));
        f.save();
        QVERIFY(f.messages().isEmpty());
        QCOMPARE(f.w->db().select(QStringLiteral("SELECT TipNotes FROM Tips WHERE Tip = 'Zinc'")).first().value(0),
                 QVariant(QStringLiteral("z every day!")));
    }

    // The same date twice: the message of its own, nothing stored, and the
    // page kept as it was, ready to try the same addition again.
    void duplicate_date_refused()
    {
        Fixture f(Three);
        f.add();
        f.p->t6EntryDatetxt->setText(QStringLiteral("2001-01-05"));
        f.typeNote(QStringLiteral("second note that day"));
        const QStringList before = f.stored();
        for (int attempt = 1; attempt <= 2; ++attempt) {
            f.save();
            QCOMPARE(f.messages().size(), attempt);
            QCOMPARE(f.messages().last().text,
                     QStringLiteral("ERROR!  You have tried to create a new entry using the same date as a previous "
                                    "entry.  Please try again."));
            QCOMPARE(f.messages().last().icon, MsgIcon::Stop);
            QCOMPARE(f.messages().last().title, QStringLiteral("NURVANE"));
            QCOMPARE(f.stored(), before);
            QVERIFY(f.p->NewNotePending);
            QCOMPARE(f.text(), QStringLiteral("second note that day"));
            QCOMPARE(f.list()->currentIndex(), -1);
        }
        // Another date, and the same addition goes in.
        f.p->t6EntryDatetxt->setText(QStringLiteral("6-Jan-01"));
        f.save();
        QCOMPARE(f.messages().size(), 2);
        QCOMPARE(f.storedNote("2001-01-06"), QStringLiteral("second note that day"));
    }

    void add_then_pick_overwrites_the_picked_note()
    {
        Fixture f(Three);
        f.add();
        f.pick(2);
        QVERIFY(!f.p->NewNotePending);
        QCOMPARE(f.text(), QStringLiteral("the twentieth"));
        QCOMPARE(f.p->t6EntryDatetxt->text(), QStringLiteral("10-Jan-01"));
        f.typeNote(QStringLiteral("rewritten"));
        f.save();
        QVERIFY(f.messages().isEmpty());
        QCOMPARE(f.stored().size(), 3);
        QCOMPARE(f.storedNote("2001-01-20"), QStringLiteral("rewritten"));
        QCOMPARE(f.storedNote("2001-01-10"), QStringLiteral("<none>"));
    }

    // An entry date in the regional short form, ISO, or the medium form; a
    // two-digit year is read within 50 years of today (2001 here).
    void entry_date_forms_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("day");
        const QLocale us(QLocale::English, QLocale::UnitedStates), de(QLocale::German, QLocale::Germany),
            fr(QLocale::French, QLocale::France), ja(QLocale::Japanese, QLocale::Japan),
            hr(QLocale::Croatian, QLocale::Croatia);
        QTest::newRow("us short") << us << "12/31/1999" << "1999-12-31";
        QTest::newRow("us two-digit") << us << "12/31/99" << "1999-12-31";
        QTest::newRow("us medium, 1951") << us << "01-Jan-51" << "1951-01-01";
        QTest::newRow("us medium, 2050") << us << "31-Dec-50" << "2050-12-31";
        QTest::newRow("iso") << us << "1925-03-04" << "1925-03-04";
        QTest::newRow("de short") << de << "31.12.1999" << "1999-12-31";
        QTest::newRow("de iso") << de << "2080-03-04" << "2080-03-04";
        QTest::newRow("fr short") << fr << "04/03/2025" << "2025-03-04";
        QTest::newRow("ja short") << ja << "1999/12/31" << "1999-12-31";
        QTest::newRow("hr iso") << hr << "1999-12-31" << "1999-12-31";
    }
    void entry_date_forms()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, typed);
        QFETCH(QString, day);
        Fixture f({}, locale);
        f.add();
        f.p->t6EntryDatetxt->setText(typed);
        f.typeNote(QStringLiteral("x"));
        f.save();
        QVERIFY2(f.messages().isEmpty(), qPrintable(f.env.dialogs.lastText()));
        QCOMPARE(f.stored(), QStringList{day + QStringLiteral("|x")});
        QCOMPARE(f.entries(), QStringList{mediumDateText(QDate::fromString(day, Qt::ISODate))});
    }

    // "Add Entry" writes today in the medium form of the regional settings,
    // and that text reads back as today; the list shows the same form, which
    // typed again names the same day.
    void medium_dates_round_trip_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany);
        QTest::newRow("fr_FR") << QLocale(QLocale::French, QLocale::France);
        QTest::newRow("ja_JP") << QLocale(QLocale::Japanese, QLocale::Japan);
        QTest::newRow("hr_HR") << QLocale(QLocale::Croatian, QLocale::Croatia);
        QTest::newRow("ar_EG") << QLocale(QLocale::Arabic, QLocale::Egypt);
    }
    void medium_dates_round_trip()
    {
        QFETCH(QLocale, locale);
        Fixture f(Notes{{"2001-01-05", "fifth"}}, locale);
        f.add();
        f.typeNote(QStringLiteral("today"));
        f.save();
        QVERIFY2(f.messages().isEmpty(), qPrintable(f.env.dialogs.lastText()));
        QCOMPARE(f.storedNote("2001-01-10"), QStringLiteral("today"));
        // Each listed text typed as an entry date names its own day, which
        // is already taken.
        for (int i = 0; i < f.list()->count(); ++i) {
            f.add();
            f.p->t6EntryDatetxt->setText(f.list()->itemText(i));
            f.save();
            QCOMPARE(f.env.dialogs.lastText(), NotesPage::DuplicateDate);
        }
        QCOMPARE(f.stored().size(), 2);
    }

    void unreadable_entry_date_names_the_text_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("word") << "tomorrow";
        QTest::newRow("no such day") << "31-Feb-01";
        QTest::newRow("February 30") << "2/30/2001";
        QTest::newRow("empty") << "";
        QTest::newRow("long") << QString(500, u'9');
    }
    void unreadable_entry_date_names_the_text()
    {
        QFETCH(QString, typed);
        Fixture f(Three);
        f.add();
        f.p->t6EntryDatetxt->setText(typed);
        f.typeNote(QStringLiteral("kept"));
        const QStringList before = f.stored();
        f.save();
        QCOMPARE(f.messages().size(), 1);
        const QString m = f.messages().first().text;
        QVERIFY2(m.contains(QStringLiteral("10-Jan-01")) && m.contains(QStringLiteral("1/10/2001")), qPrintable(m));
        if (!typed.isEmpty())
            QVERIFY2(m.contains(u'"' + quotedForMessage(typed) + u'"'), qPrintable(m));
        QVERIFY(m.size() < 300);
        QVERIFY(m != NotesPage::DuplicateDate);
        QCOMPARE(f.messages().first().icon, MsgIcon::Stop);
        QCOMPARE(f.stored(), before);
        QVERIFY(f.p->NewNotePending);
        QCOMPARE(f.text(), QStringLiteral("kept"));
        QCOMPARE(f.p->t6EntryDatetxt->text(), typed);
    }

    // With no date picked (an empty or typed list text) nothing stored
    // changes, and nothing typed is lost.
    void nothing_picked_changes_nothing_data()
    {
        QTest::addColumn<QString>("listText");
        QTest::addColumn<int>("command");
        QTest::newRow("delete, empty") << "" << 3;
        QTest::newRow("delete, typed") << "whatever" << 3;
        QTest::newRow("delete, typed over a pick") << "05-Jan-0" << 3;
        QTest::newRow("save, empty") << "" << 4;
        QTest::newRow("save, typed") << "20 Jan" << 4;
    }
    void nothing_picked_changes_nothing()
    {
        QFETCH(QString, listText);
        QFETCH(int, command);
        Fixture f(Three);
        if (listText.isEmpty()) {
            f.pick(1);
            f.remove();  // leaves nothing picked
        } else {
            f.pick(1);
            f.typeInList(listText);
        }
        f.env.dialogs.messages.clear();
        f.typeNote(QStringLiteral("typed note"));
        const QStringList before = f.stored();
        const QStringList entries = f.entries();
        f.click(command);
        QCOMPARE(f.messages().size(), 1);
        QCOMPARE(f.messages().first().icon, MsgIcon::Information);
        QCOMPARE(f.stored(), before);
        QCOMPARE(f.entries(), entries);
        QCOMPARE(f.text(), QStringLiteral("typed note"));
        QCOMPARE(f.list()->currentText(), listText);
    }

    // A file that can only be read: each change says what failed, stores
    // nothing, loses nothing typed, and leaves no transaction open.
    void read_only_file_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("add") << "add";
        QTest::newRow("edit") << "edit";
        QTest::newRow("delete") << "delete";
        QTest::newRow("tip") << "tip";
    }
    void read_only_file()
    {
        QFETCH(QString, action);
        Fixture f(Three);
        f.env.closeWindow();
        f.env.platform.readOnlyDatabase = true;
        f.open();
        const QStringList before = f.stored();
        if (action == u"tip") {
            f.showTips();
            f.pick(1);
        } else {
            f.pick(1);
        }
        const QString tip = f.list()->currentText();
        const bool pending = action == u"add";
        if (pending)
            f.add();
        if (action != u"delete")
            f.typeNote(QStringLiteral("typed"));
        const QString text = f.text();
        f.click(action == u"delete" ? 3 : 4);
        QCOMPARE(f.messages().size(), 1);
        const QString m = f.messages().first().text;
        QCOMPARE(f.messages().first().icon, MsgIcon::Stop);
        QVERIFY2(m.contains(QStringLiteral("can only be read")), qPrintable(m));
        QVERIFY(m != NotesPage::DuplicateDate);
        if (action == u"tip")
            QVERIFY2(m.contains(tip), qPrintable(m));
        QCOMPARE(f.stored(), before);
        QCOMPARE(f.text(), text);
        // "Add Entry" leaves no entry picked.
        QCOMPARE(f.list()->currentIndex(), pending ? -1 : 1);
        QCOMPARE(f.p->NewNotePending, pending);
        QVERIFY(f.w->db().database().transaction());
        QVERIFY(f.w->db().database().commit());
    }

    // Tips: titles in title order without those holding "Tab"; the picked
    // tip shown, stored with "Save Entry" and there after a restart.
    void tips_mode()
    {
        Fixture f(Three);
        PlannerDb &db = f.w->db();
        db.execute(QStringLiteral("DELETE FROM Tips"));
        db.execute(QStringLiteral(
            "INSERT INTO Tips VALUES ('Tab 1', 'instructions'), ('Zinc', 'z'), ('Vegetables on the table', 'veg'), "
            "('My Tabs', 'no'), ('apples', NULL), ('TAB KEY', 'caps'), ('Beans', 'b')"));
        f.pick(2);
        f.add();
        f.showTips();
        QCOMPARE(f.p->t6tipsLbl->text(), QStringLiteral("Select Tip:"));
        QCOMPARE(f.p->t6NotesLbl->text(), QStringLiteral("Tips:"));
        QVERIFY(!f.p->t6commands[2]->isEnabled());
        QVERIFY(!f.p->t6commands[3]->isEnabled());
        QVERIFY(f.p->t6commands[4]->isEnabled());
        QCOMPARE(f.entries(), (QStringList{"apples", "Beans", "TAB KEY", "Vegetables on the table", "Zinc"}));
        QCOMPARE(f.list()->currentIndex(), 0);
        QVERIFY(f.text().isEmpty());
        QVERIFY(f.p->NewNotePending);
        f.pick(3);
        QCOMPARE(f.text(), QStringLiteral("veg"));

        f.typeNote(QStringLiteral("greens every day"));
        f.save();
        QVERIFY(f.messages().isEmpty());
        QCOMPARE(f.list()->currentIndex(), 3);
        QCOMPARE(f.text(), QStringLiteral("greens every day"));
        QCOMPARE(f.stored(), (QStringList{"2000-12-31|new year's eve", "2001-01-05|the fifth",
                                          "2001-01-20|the twentieth"}));
        QVERIFY(f.p->NewNotePending);
        // A picked tip's edits go unsaved when another is picked.
        f.typeNote(QStringLiteral("never saved"));
        f.pick(4);
        f.pick(3);
        QCOMPARE(f.text(), QStringLiteral("greens every day"));

        f.showNotes();
        QCOMPARE(f.p->t6tipsLbl->text(), QStringLiteral("Date:"));
        QCOMPARE(f.p->t6NotesLbl->text(), QStringLiteral("Personal Notes"));
        QVERIFY(f.p->t6commands[2]->isEnabled());
        QVERIFY(f.p->t6commands[3]->isEnabled());
        QCOMPARE(f.entries(), (QStringList{"31-Dec-00", "05-Jan-01", "20-Jan-01"}));
        QCOMPARE(f.text(), QStringLiteral("new year's eve"));
        QVERIFY(!f.p->NewNotePending);

        f.open();
        f.showTips();
        f.pick(3);
        QCOMPARE(f.text(), QStringLiteral("greens every day"));
        QCOMPARE(f.w->db().select(QStringLiteral("SELECT TipNotes FROM Tips WHERE Tip = 'Tab 1'"))
                     .first().value(0).toString(),
                 QStringLiteral("instructions"));
    }

    void no_listable_tips_leaves_the_page_empty()
    {
        Fixture f(Three);
        f.w->db().execute(QStringLiteral("DELETE FROM Tips WHERE Tip NOT LIKE '%Tab%'"));
        QVERIFY(!f.text().isEmpty());
        f.showTips();
        QCOMPARE(f.list()->count(), 0);
        QVERIFY(f.text().isEmpty());
        f.typeNote(QStringLiteral("x"));
        f.save();
        QCOMPARE(f.messages().size(), 1);
        QCOMPARE(f.messages().first().icon, MsgIcon::Information);
    }

    void shipped_tips_leave_out_the_instructions()
    {
        Fixture f;
        f.showTips();
        QVERIFY(f.list()->count() > 10);
        QVERIFY(!f.entries().join(u'|').contains(QStringLiteral("Tab")));
        QVERIFY(!f.text().isEmpty());
    }

    // The right-click menu over the note field only lends the focus out:
    // the editing keys stay shown while it is open.
    void editing_keys_stay_while_the_context_menu_is_open()
    {
        Fixture f(Three);
        QPlainTextEdit *notes = f.p->t6Notestxt;
        const QPoint at(20, 20);
        QTest::mouseClick(notes->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(f.p->t6windowskeys->text(), editingKeysHelp());
        QString whileOpen;
        bool closed = false;
        QTimer::singleShot(0, f.p, [&] {
            QTRY_VERIFY(QApplication::activePopupWidget());
            whileOpen = f.p->t6windowskeys->text();
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            closed = true;
        });
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, notes->viewport()->mapToGlobal(at));
        QApplication::sendEvent(notes->viewport(), &e);
        QTRY_VERIFY(closed);
        QCOMPARE(whileOpen, editingKeysHelp());
        // Offscreen, no window manager gives the window back its activation.
        QApplication::setActiveWindow(f.w);
        QTRY_COMPARE(QApplication::focusWidget(), notes);
        QCOMPARE(f.p->t6windowskeys->text(), editingKeysHelp());
        QTest::keyClick(notes, Qt::Key_Tab);
        QVERIFY(f.p->t6windowskeys->text().isEmpty());
    }

    // Keyboard alone: the focus order, the arrow keys pick, and the editing
    // keys show while the note field has the focus.
    void keyboard()
    {
        Fixture f(Three);
        focusByTab(f.list());
        QWidget *expected[] = {f.p->t6commands[0], f.p->t6commands[1], f.p->t6commands[2], f.p->t6commands[3],
                               f.p->t6EntryDatetxt, f.p->t6commands[4], f.p->t6Notestxt};
        QVERIFY(f.p->t6windowskeys->text().isEmpty());
        for (QWidget *next : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        QCOMPARE(f.p->t6windowskeys->text(), editingKeysHelp());
        QCOMPARE(f.p->t6windowskeys->text().split(u'\n'),
                 (QStringList{"Standard editing keys.", "", "Ctrl+C = copy", "Ctrl+X = Cut", "Ctrl+V = Paste"}));
        // Tab leaves the note field rather than going into the note.
        QTest::keyClick(f.p->t6Notestxt, Qt::Key_Tab);
        QVERIFY(!f.p->t6Notestxt->hasFocus());
        QVERIFY(f.p->t6windowskeys->text().isEmpty());
        QCOMPARE(f.text(), QStringLiteral("new year's eve"));

        focusByTab(f.list());
        QTest::keyClick(f.list(), Qt::Key_Down);
        QCOMPARE(f.text(), QStringLiteral("the fifth"));
        QTest::keyClick(f.list(), Qt::Key_Down);
        QCOMPARE(f.text(), QStringLiteral("the twentieth"));
        // Space presses a button that has the focus.
        focusByTab(f.p->t6commands[2]);
        QTest::keyClick(f.p->t6commands[2], Qt::Key_Space);
        QVERIFY(f.p->NewNotePending);
        QVERIFY(f.text().isEmpty());
        QVERIFY(f.messages().isEmpty());
    }
};

QTEST_MAIN(TestNotes)
#include "tst_notes.moc"
