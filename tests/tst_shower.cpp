// The "Announcements && Shower" page: the guest records on a real planner
// file (list, load, add or edit, delete), each list line keeping its row,
// the entry fields, dialling a guest through a pseudo-terminal modem, and a
// database that refuses to write.
#include "app/frmbaby.h"
#include "ui/recordlist.h"
#include "ui/sstab.h"
#include "data/plannerdb.h"
#include "dialer/autodialer.h"
#include "platform/systemserial.h"
#include "platform/twips.h"
#include "platform/winini.h"
#include "shower/showerpage.h"
#include "support/ptymodem.h"
#include "support/pagecheck.h"
#include "support/testenv.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

using namespace nurvane;
using namespace nurvane::test;
using namespace std::chrono_literals;

namespace {

struct Guest {
    QString last, first, address = {}, city = {}, state = {}, postal = {}, phone = {};
    bool announcement = false;
    QString gift = {};
    bool thankYou = false;
};

const Guest Young{"Young", "Ann", "1 Elm St", "Springfield", "IL", "62701", "555-0101", true, "Rattle", false};
const Guest Adams{"adams", "Bob", "2 Oak Ave", "Shelbyville", "IL", "62565", "555-0102", false, "", true};
const Guest Miller{"Miller", "Carl", "3 Pine Rd", "Capital City", "IL", "62702", "", false, "Blanket", false};

void store(PlannerDb &db, const Guest &g)
{
    db.addRow(QStringLiteral("Shower"), {{QStringLiteral("Lname"), g.last},
                                         {QStringLiteral("FName"), g.first},
                                         {QStringLiteral("Address"), g.address},
                                         {QStringLiteral("City"), g.city},
                                         {QStringLiteral("State"), g.state},
                                         {QStringLiteral("PostalCode"), g.postal},
                                         {QStringLiteral("Phone"), g.phone},
                                         {QStringLiteral("Announcement"), g.announcement},
                                         {QStringLiteral("Gift"), g.gift},
                                         {QStringLiteral("Thank_You_Card"), g.thankYou}});
}

QString rowText(const Guest &g)
{
    return QStringList{g.last,  g.first, g.address,  g.city, g.state, g.postal, g.phone, g.announcement ? "1" : "0",
                       g.gift, g.thankYou ? "1" : "0"}
        .join(u'|');
}

// One program on its own folder, with the guests page in front.
struct Fixture {
    TestEnv env;
    FrmBaby *w = nullptr;
    ShowerPage *p = nullptr;

    explicit Fixture(const QList<Guest> &stored = {}) { start(stored); }

    void start(const QList<Guest> &stored = {})
    {
        w = &env.start();
        for (const Guest &g : stored)
            store(w->db(), g);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->SSTab1()->setCurrentIndex(3);
        p = w->showerPage();
    }

    QList<QLineEdit *> textFields() const
    {
        return {p->t4LastName, p->t4FirstName, p->t4Address,     p->t4City,
                p->t4State,    p->t4PostalCode, p->t4GuestsPhone, p->t4GiftReceived};
    }
    // Sets what the user typed or pasted; locked name fields stay as shown.
    void type(const Guest &g)
    {
        if (p->t4LastName->isEnabled()) {
            p->t4LastName->setText(g.last);
            p->t4FirstName->setText(g.first);
        }
        p->t4Address->setText(g.address);
        p->t4City->setText(g.city);
        p->t4State->setText(g.state);
        p->t4PostalCode->setText(g.postal);
        p->t4GuestsPhone->setText(g.phone);
        p->t4AnnouncementChk->setChecked(g.announcement);
        p->t4GiftReceived->setText(g.gift);
        p->t4ThankyouChk->setChecked(g.thankYou);
    }
    // The page's fields in the order of the table's columns.
    QString shown() const
    {
        return rowText({p->t4LastName->text(), p->t4FirstName->text(), p->t4Address->text(), p->t4City->text(),
                        p->t4State->text(), p->t4PostalCode->text(), p->t4GuestsPhone->text(),
                        p->t4AnnouncementChk->isChecked(), p->t4GiftReceived->text(), p->t4ThankyouChk->isChecked()});
    }

    QStringList lines() const { return lineTexts(p->t4GuestsLst); }
    void clickLine(int row) { QVERIFY(test::clickLine(p->t4GuestsLst, row)); }
    void clickLine(const QString &text)
    {
        const int row = int(lines().indexOf(text));
        QVERIFY2(row >= 0, qPrintable(text));
        clickLine(row);
    }
    void click(QPushButton *b)
    {
        QVERIFY(b->isVisible());
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void newRecord() { click(p->t4cAddGuest); }
    void save() { click(p->t4cUpdateRecord); }

    // Every stored row as it lies in the file, in the order of storing.
    QStringList stored() const { return storedRows(w->db(), QStringLiteral("SELECT * FROM Shower ORDER BY rowid")); }
};

} // namespace

class TestShower : public QObject {
    Q_OBJECT
private slots:
    void layout_data()
    {
        addLayoutColumns();
        const auto row = addLayoutRow;
        row("t4LastName", "Last Name:", QRect(240, 480, 2295, 285));
        row("t4FirstName", "First Name:", QRect(2760, 480, 2295, 285));
        row("t4Address", "Street Address:", QRect(240, 1200, 2895, 285));
        row("t4City", "City:", QRect(3360, 1200, 1695, 285));
        row("t4State", "State:", QRect(240, 1920, 975, 285));
        row("t4PostalCode", "Postal Code:", QRect(1560, 1920, 975, 285));
        row("t4GuestsPhone", "Phone:", QRect(3360, 1920, 1695, 285));
        row("t4GiftReceived", "Gift:", QRect(960, 3720, 3375, 285));
        row("t4AnnouncementChk", "Announcement Sent:", QRect(240, 2520, 1800, 255));
        row("t4ThankyouChk", "  Thank-You Card Sent", QRect(960, 4320, 2055, 255));
        row("t4cAutodial", "Auto-Dialer", QRect(2160, 2520, 1335, 375));
        row("t4cPrintAddresses", "Print Addresses", QRect(3720, 2520, 1335, 375));
        row("Label48", "Shower Guests", QRect(240, 3120, 4815, 375));
        row("Shape8", "", QRect(240, 3120, 4815, 1695));
        row("Label49", "Gift:", QRect(600, 3720, 360, 255));
        row("Label40", "(Click to edit)", QRect(5520, 240, 1815, 255));
        row("t4GuestsLst", "", QRect(5520, 480, 2655, 2790));
        row("t4cAddGuest", "New Record", QRect(5520, 3480, 2655, 375));
        row("t4cUpdateRecord", "Update Record", QRect(5520, 3960, 2655, 375));
        row("t4cDeleteRecord", "Delete Record", QRect(5520, 4440, 2655, 375));
    }
    // Captions are the program's own words; a field's caption is its
    // label's, read as a screen reader would. Captions and boxes may grow
    // to the right so that no text is cut.
    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, twipsBox);
        Fixture f;
        auto *w = child<QWidget>(f.p, name.toLatin1().constData());
        const QRect expected = twipsRect(twipsBox.x(), twipsBox.y(), twipsBox.width(), twipsBox.height());
        QCOMPARE(captionOf(w), caption);
        if (qobject_cast<QLabel *>(w) || qobject_cast<QCheckBox *>(w)) {
            QCOMPARE(w->pos(), expected.topLeft());
            QCOMPARE(w->height(), expected.height());
            QVERIFY(w->width() >= expected.width());
            QVERIFY(w->width() >= w->sizeHint().width() || qobject_cast<QLabel *>(w));
        } else {
            QCOMPARE(w->geometry(), expected);
        }
    }

    // What a screen reader hears: each field named by its caption, which
    // is its buddy, with its text as its value.
    void accessibility()
    {
        Fixture f({Young});
        f.clickLine(0);
        const QList<QPair<QLineEdit *, QString>> fields = {
            {f.p->t4LastName, "Last Name:"},      {f.p->t4FirstName, "First Name:"},
            {f.p->t4Address, "Street Address:"},  {f.p->t4City, "City:"},
            {f.p->t4State, "State:"},             {f.p->t4PostalCode, "Postal Code:"},
            {f.p->t4GuestsPhone, "Phone:"},       {f.p->t4GiftReceived, "Gift:"},
        };
        for (const auto &[field, caption] : fields) {
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(field);
            QVERIFY(a);
            QCOMPARE(a->role(), QAccessible::EditableText);
            QCOMPARE(a->text(QAccessible::Name), caption);
            QCOMPARE(a->text(QAccessible::Value), field->text());
            bool buddied = false;
            for (QLabel *l : f.p->findChildren<QLabel *>())
                buddied |= l->buddy() == field && l->text() == caption;
            QVERIFY2(buddied, qPrintable(caption));
        }
        QAccessibleInterface *box = QAccessible::queryAccessibleInterface(f.p->t4AnnouncementChk);
        QCOMPARE(box->role(), QAccessible::CheckBox);
        QCOMPARE(box->text(QAccessible::Name), QStringLiteral("Announcement Sent:"));
        QVERIFY(box->state().checked);
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(f.p->t4GuestsLst);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Guests"));
    }

    void focus_order_by_keyboard()
    {
        Fixture f({Young});
        const QList<QWidget *> order = {
            f.p->t4LastName,      f.p->t4FirstName,    f.p->t4Address,         f.p->t4City,
            f.p->t4State,         f.p->t4PostalCode,   f.p->t4GuestsPhone,     f.p->t4AnnouncementChk,
            f.p->t4cAutodial,     f.p->t4cPrintAddresses, f.p->t4GiftReceived, f.p->t4ThankyouChk,
            f.p->t4GuestsLst,     f.p->t4cAddGuest,    f.p->t4cUpdateRecord};
        focusByTab(order.first());
        for (qsizetype i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), order[i]);
        }
        // Tabbing through loaded nothing.
        QVERIFY(f.p->t4LastName->isEnabled());
        QVERIFY(f.p->t4cDeleteRecord->isHidden());
    }

    void first_visit_fills_once()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        store(w.db(), Young);
        QSignalSpy filled(&w, &FrmBaby::pageFilled);
        QVERIFY(!w.state().GuestsPageLoaded);
        QCOMPARE(w.showerPage()->t4GuestsLst->count(), 0);
        w.SSTab1()->setCurrentIndex(3);
        QVERIFY(w.state().GuestsPageLoaded);
        QCOMPARE(filled.count(), 1);
        QCOMPARE(w.showerPage()->t4GuestsLst->count(), 1);
        // Later visits change nothing, even with a guest stored behind the page.
        store(w.db(), Adams);
        w.SSTab1()->setCurrentIndex(0);
        w.SSTab1()->setCurrentIndex(3);
        QCOMPARE(filled.count(), 1);
        QCOMPARE(w.showerPage()->t4GuestsLst->count(), 1);
        ShowerPage *p = w.showerPage();
        QVERIFY(p->t4LastName->isEnabled() && p->t4FirstName->isEnabled());
        QVERIFY(p->t4cDeleteRecord->isHidden());
        QVERIFY(!p->NewGuest);
        QVERIFY(!p->t4AnnouncementChk->isChecked() && !p->t4ThankyouChk->isChecked());
        QVERIFY(env.dialogs.messages.isEmpty());
    }

    // Alphabetical, letter case and accents deciding nothing, whatever the
    // order of storing; lines added by saves sort in the same way.
    void list_order()
    {
        const Guest emile{"Émile", "Zola"};
        const Guest eve{"eve", "Adam"};
        Fixture f({Young, Adams, Miller, emile});
        const QStringList expected = {"adams Bob", "Émile Zola", "Miller Carl", "Young Ann"};
        QCOMPARE(f.lines(), expected);
        f.newRecord();
        f.type(eve);
        f.save();
        QCOMPARE(f.lines(), (QStringList{"adams Bob", "Émile Zola", "eve Adam", "Miller Carl", "Young Ann"}));
        QVERIFY(!selectedLine(f.p->t4GuestsLst));
    }

    void empty_table_first_save_adds()
    {
        Fixture f;
        f.type(Young);
        f.save();
        QVERIFY(f.env.dialogs.messages.isEmpty());
        QCOMPARE(f.stored(), QStringList{rowText(Young)});
        QCOMPARE(f.lines(), QStringList{"Young Ann"});
        QVERIFY(!f.p->NewGuest);
        QVERIFY(f.p->t4LastName->isEnabled());
        QVERIFY(f.p->t4cDeleteRecord->isHidden());
        QCOMPARE(f.shown(), rowText(Young));
    }

    // Whatever the names hold, a line finds its own row and the guest
    // loads back into the right fields, also in a later run.
    void texts_come_back_exactly_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("first");
        QTest::newRow("blank in the last name") << "Van Dyke" << "Anna";
        QTest::newRow("blank in the first name") << "Smith" << "Mary Ann";
        QTest::newRow("blanks around") << " Lee " << "  Kim";
        QTest::newRow("quotes") << "O'Neil \"Junior\"" << "d'Arcy";
        QTest::newRow("SQL text") << "x'); DROP TABLE Shower; --" << "%_ OR 1=1";
        QTest::newRow("non-Latin") << "Ωμέγα Παπαδοπούλου" << "Мария Ивановна";
        QTest::newRow("emoji") << "🎉 Party" << "👶🏽";
        QTest::newRow("right-to-left") << "כהן לוי" << "שרה";
        QTest::newRow("line break from a paste") << "Line\nBreak" << "Two\r\nLines";
        QTest::newRow("empty last name") << "" << "Cher";
        QTest::newRow("100,000 characters") << QString(100000, u'L') << QString(100000, u'f');
    }
    void texts_come_back_exactly()
    {
        QFETCH(QString, last);
        QFETCH(QString, first);
        const Guest g{last, first, last + u'1', first + u'2', last, first, last + first, true, first + last, true};
        Fixture f({Miller});
        f.newRecord();
        f.type(g);
        f.save();
        QVERIFY(f.env.dialogs.messages.isEmpty());
        QCOMPARE(f.stored().last(), rowText(g));

        f.start();
        const QString line = last + u' ' + first;
        QVERIFY(f.lines().contains(line));
        f.clickLine(line);
        QVERIFY(f.shown() == rowText(g));
        // A change saves back onto the same row.
        f.p->t4City->setText(QStringLiteral("Dover"));
        f.save();
        QCOMPARE(f.stored().size(), 2);
        QCOMPARE(f.stored().first(), rowText(Miller));
        QCOMPARE(f.stored().last().section(u'|', 3, 3), QStringLiteral("Dover"));
        // And the delete takes exactly that guest.
        f.click(f.p->t4cDeleteRecord);
        QCOMPARE(f.stored(), QStringList{rowText(Miller)});
        QCOMPARE(f.lines(), QStringList{"Miller Carl"});
        QVERIFY(f.env.dialogs.messages.isEmpty());
    }

    // "Van" "Dyke Anna" and "Van Dyke" "Anna" show the same line; each line
    // still stands for its own guest.
    void two_guests_one_line_text()
    {
        const Guest a{"Van", "Dyke Anna", "1 A St"}, b{"Van Dyke", "Anna", "2 B St"};
        Fixture f({a, b});
        QCOMPARE(f.lines(), (QStringList{"Van Dyke Anna", "Van Dyke Anna"}));
        QSet<QString> addresses;
        for (int i = 0; i < 2; ++i) {
            f.clickLine(i);
            addresses << f.p->t4LastName->text() + u'|' + f.p->t4Address->text();
        }
        QCOMPARE(addresses, (QSet<QString>{"Van|1 A St", "Van Dyke|2 B St"}));
        const QString last = f.p->t4LastName->text();
        f.click(f.p->t4cDeleteRecord);
        QCOMPARE(f.stored().size(), 1);
        QVERIFY(!f.stored().first().startsWith(last + u'|'));
        QCOMPARE(f.lines().size(), 1);
    }

    void load_edit_save_changes_only_that_row()
    {
        Fixture f({Young, Adams, Miller});
        const QStringList before = f.stored();
        f.clickLine(QStringLiteral("Miller Carl"));
        QCOMPARE(f.shown(), rowText(Miller));
        QVERIFY(!f.p->t4LastName->isEnabled() && !f.p->t4FirstName->isEnabled());
        QVERIFY(!f.p->t4cDeleteRecord->isHidden());

        Guest changed = Miller;
        changed.phone = QStringLiteral("555-0199");
        changed.announcement = true;
        changed.thankYou = true;
        changed.gift.clear();
        f.type(changed);
        f.save();
        QVERIFY(f.env.dialogs.messages.isEmpty());
        QCOMPARE(f.stored(), (QStringList{before[0], before[1], rowText(changed)}));
        QCOMPARE(f.lines(), (QStringList{"adams Bob", "Miller Carl", "Young Ann"}));
        // The page stays as it was: names locked, the delete button shown,
        // no line picked.
        QVERIFY(!selectedLine(f.p->t4GuestsLst));
        QVERIFY(!f.p->t4LastName->isEnabled());
        QVERIFY(!f.p->t4cDeleteRecord->isHidden());
        QCOMPARE(f.shown(), rowText(changed));
        // Loaded again, the boxes show what was stored.
        f.clickLine(QStringLiteral("Young Ann"));
        f.clickLine(QStringLiteral("Miller Carl"));
        QVERIFY(f.p->t4AnnouncementChk->isChecked() && f.p->t4ThankyouChk->isChecked());
    }

    // Yes is any value but no; what another program stored loads as such.
    void stored_yes_no_loads_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("checked");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("-1, as older files hold yes") << "-1" << true;
        QTest::newRow("0") << "0" << false;
    }
    void stored_yes_no_loads()
    {
        QFETCH(QString, stored);
        QFETCH(bool, checked);
        Fixture f;
        f.w->db().execute(QStringLiteral("INSERT INTO Shower (Lname, FName, Announcement, Thank_You_Card) "
                                         "VALUES ('Lee', 'Kim', %1, %1)").arg(stored));
        f.w->db().execute(QStringLiteral("INSERT INTO Shower (Lname) VALUES ('Null')"));
        f.start();
        f.p->t4AnnouncementChk->setChecked(!checked);
        f.p->t4ThankyouChk->setChecked(!checked);
        f.clickLine(QStringLiteral("Lee Kim"));
        QCOMPARE(f.p->t4AnnouncementChk->isChecked(), checked);
        QCOMPARE(f.p->t4ThankyouChk->isChecked(), checked);
        // Missing values load as empty fields and clear boxes.
        f.clickLine(QStringLiteral("Null "));
        QCOMPARE(f.shown(), rowText({"Null", ""}));
    }

    void new_record_clears_and_unlocks()
    {
        Fixture f({Young});
        f.clickLine(0);
        f.newRecord();
        QVERIFY(f.p->NewGuest);
        QVERIFY(f.p->t4LastName->isEnabled() && f.p->t4FirstName->isEnabled());
        QVERIFY(f.p->t4LastName->hasFocus());
        QCOMPARE(f.shown(), rowText({}));
        // The delete button keeps its visibility.
        QVERIFY(!f.p->t4cDeleteRecord->isHidden());
        f.type(Adams);
        f.save();
        QVERIFY(!f.p->NewGuest);
        QCOMPARE(f.stored(), (QStringList{rowText(Young), rowText(Adams)}));
    }

    // A loaded guest ends the new state: the save edits it.
    void new_record_then_a_click_edits_that_guest()
    {
        Fixture f({Young, Adams});
        f.newRecord();
        f.clickLine(QStringLiteral("Young Ann"));
        QVERIFY(!f.p->NewGuest);
        f.p->t4Address->setText(QStringLiteral("9 New Rd"));
        f.save();
        QVERIFY(f.env.dialogs.messages.isEmpty());
        Guest moved = Young;
        moved.address = QStringLiteral("9 New Rd");
        QCOMPARE(f.stored(), (QStringList{rowText(moved), rowText(Adams)}));
    }

    // Names typed without "New Record": a stored guest of that name (case
    // ignored) is edited, another name is a new guest; no other row changes.
    void save_by_typed_names_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("first");
        QTest::addColumn<bool>("adds");
        QTest::newRow("same names") << "Miller" << "Carl" << false;
        QTest::newRow("other case") << "MILLER" << "carl" << false;
        QTest::newRow("other first name") << "Miller" << "Carla" << true;
        QTest::newRow("new guest") << "Stone" << "Kim" << true;
    }
    void save_by_typed_names()
    {
        QFETCH(QString, last);
        QFETCH(QString, first);
        QFETCH(bool, adds);
        Fixture f({Young, Miller});
        Guest typed{last, first, "7 Typed Way"};
        f.type(typed);
        f.save();
        QVERIFY(f.env.dialogs.messages.isEmpty());
        const QStringList rows = f.stored();
        QCOMPARE(rows.first(), rowText(Young));
        if (adds)
            QCOMPARE(rows, (QStringList{rowText(Young), rowText(Miller), rowText(typed)}));
        else
            QCOMPARE(rows, (QStringList{rowText(Young), rowText(typed)}));
        QCOMPARE(f.lines().size(), rows.size());
        QVERIFY(!f.p->NewGuest);
    }

    // A second guest of a stored name pair (case ignored, as in the list)
    // is refused and nothing is stored; corrected, it saves.
    void second_guest_of_a_name_refused_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("first");
        QTest::newRow("same") << "Miller" << "Carl";
        QTest::newRow("other case") << "miller" << "CARL";
        QTest::newRow("non-ASCII case") << "ÉMILE" << "ßtraße";
    }
    void second_guest_of_a_name_refused()
    {
        QFETCH(QString, last);
        QFETCH(QString, first);
        Fixture f({Young, Miller, {"émile", "ßtraße"}});
        const QStringList before = f.stored();
        const QStringList lines = f.lines();
        f.newRecord();
        const Guest again{last, first, "other address"};
        f.type(again);
        f.save();
        QCOMPARE(f.env.dialogs.messages.size(), 1);
        const auto &m = f.env.dialogs.messages.first();
        QCOMPARE(m.text, QStringLiteral("A guest named \"%1 %2\" is already on the list, so this one was not added. "
                                        "Click that guest's line to change it, or type a different name.")
                             .arg(last, first));
        QCOMPARE(m.icon, MsgIcon::Information);
        QCOMPARE(m.title, QStringLiteral("NURVANE"));
        QCOMPARE(f.stored(), before);
        QCOMPARE(f.lines(), lines);
        QCOMPARE(f.shown(), rowText(again));
        QVERIFY(f.p->NewGuest);
        f.p->t4FirstName->setText(first + QStringLiteral(" Jr."));
        f.save();
        QCOMPARE(f.env.dialogs.messages.size(), 1);
        QCOMPARE(f.stored().size(), before.size() + 1);
        QVERIFY(!f.p->NewGuest);
    }

    void delete_removes_the_shown_guest_only()
    {
        Fixture f({Young, Adams, Miller});
        f.clickLine(QStringLiteral("Miller Carl"));
        f.click(f.p->t4cDeleteRecord);
        QVERIFY(f.env.dialogs.messages.isEmpty());
        QCOMPARE(f.stored(), (QStringList{rowText(Young), rowText(Adams)}));
        QCOMPARE(f.lines(), (QStringList{"adams Bob", "Young Ann"}));
        QVERIFY(!selectedLine(f.p->t4GuestsLst));
        QCOMPARE(f.shown(), rowText({}));
        QVERIFY(f.p->t4cDeleteRecord->isHidden());
        // The names are free for the next guest; the new state is not touched.
        QVERIFY(f.p->t4LastName->isEnabled() && f.p->t4FirstName->isEnabled());
        QVERIFY(!f.p->NewGuest);
    }

    // A save needs a last or a first name: without one nothing is stored,
    // the user is told, and what was typed stays, with the focus in "Last
    // Name:". `before` is what the user did first.
    void a_guest_needs_a_name_data()
    {
        QTest::addColumn<QString>("before");  // "new", "delete" or "" (a page just shown)
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("first");
        QTest::addColumn<bool>("stored");
        QTest::newRow("New Record, no names") << "new" << "" << "" << false;
        QTest::newRow("New Record, blanks only") << "new" << "  " << "   " << false;
        QTest::newRow("after a delete, no names") << "delete" << "" << "" << false;
        QTest::newRow("empty table, no names") << "" << "" << "" << false;
        QTest::newRow("last name only") << "new" << "Stone" << "" << true;
        QTest::newRow("first name only") << "new" << "" << "Kim" << true;
        QTest::newRow("after a delete, a new guest") << "delete" << "Stone" << "Kim" << true;
    }
    void a_guest_needs_a_name()
    {
        QFETCH(QString, before);
        QFETCH(QString, last);
        QFETCH(QString, first);
        QFETCH(bool, stored);
        Fixture f(before.isEmpty() ? QList<Guest>{} : QList<Guest>{Young, Miller});
        if (before == u"new") {
            f.newRecord();
        } else if (before == u"delete") {
            f.clickLine(QStringLiteral("Miller Carl"));
            f.click(f.p->t4cDeleteRecord);
        }
        const QStringList rows = f.stored();
        const QStringList lines = f.lines();
        QVERIFY(f.p->t4LastName->isEnabled() && f.p->t4FirstName->isEnabled());
        focusByTab(f.p->t4LastName);
        QTest::keyClicks(f.p->t4LastName, last);
        focusByTab(f.p->t4FirstName);
        QTest::keyClicks(f.p->t4FirstName, first);
        focusByTab(f.p->t4City);
        QTest::keyClicks(f.p->t4City, QStringLiteral("Dover"));
        f.save();
        if (stored) {
            QVERIFY(f.env.dialogs.messages.isEmpty());
            QCOMPARE(f.stored().size(), rows.size() + 1);
            QVERIFY(f.lines().contains(last + u' ' + first));
            return;
        }
        QCOMPARE(f.env.dialogs.messages.size(), 1);
        QCOMPARE(f.env.dialogs.messages.first().text,
                 QStringLiteral("Please type the guest's last name or first name before you save."));
        QCOMPARE(f.env.dialogs.messages.first().icon, MsgIcon::Information);
        QCOMPARE(f.stored(), rows);
        QCOMPARE(f.lines(), lines);
        QCOMPARE(f.p->t4LastName->text(), last);
        QCOMPARE(f.p->t4City->text(), QStringLiteral("Dover"));
        QVERIFY(f.p->t4LastName->hasFocus());
        // Named, the same guest goes in.
        QTest::keyClicks(f.p->t4LastName, QStringLiteral("Stone"));
        f.save();
        QCOMPARE(f.env.dialogs.messages.size(), 1);
        QCOMPARE(f.stored().size(), rows.size() + 1);
    }

    // A guest an older planner keeps without names is shown with its names
    // locked; a save asks for a name and frees the fields to type one.
    void a_nameless_stored_guest_can_be_named()
    {
        Fixture f({Young, {"", ""}});
        f.clickLine(QStringLiteral(" "));
        QVERIFY(!f.p->t4LastName->isEnabled());
        f.save();
        QCOMPARE(f.env.dialogs.messages.size(), 1);
        QVERIFY(f.p->t4LastName->isEnabled() && f.p->t4FirstName->isEnabled());
        QTest::keyClicks(f.p->t4LastName, QStringLiteral("Stone"));
        f.save();
        QCOMPARE(f.env.dialogs.messages.size(), 1);
        QCOMPARE(f.stored(), (QStringList{rowText(Young), rowText({"Stone", ""})}));
    }

    // Rows an older file holds twice: a delete takes only the one shown.
    void delete_takes_one_of_two_stored_twice()
    {
        Guest other = Miller;
        other.address = QStringLiteral("elsewhere");
        Fixture f({Miller, other});
        f.clickLine(1);
        const QString address = f.p->t4Address->text();
        f.click(f.p->t4cDeleteRecord);
        QCOMPARE(f.stored().size(), 1);
        QVERIFY(f.stored().first().section(u'|', 2, 2) != address);
        QCOMPARE(f.lines(), QStringList{"Miller Carl"});
    }

    // After a save nothing is selected and the button is still shown: the
    // delete takes the guest in the fields and its line.
    void delete_after_a_save_data()
    {
        QTest::addColumn<bool>("loaded");  // else added through "New Record"
        QTest::newRow("loaded guest") << true;
        QTest::newRow("guest just added") << false;
    }
    void delete_after_a_save()
    {
        QFETCH(bool, loaded);
        Fixture f({Young, Adams, Miller});
        if (loaded) {
            f.clickLine(QStringLiteral("adams Bob"));
        } else {
            f.clickLine(QStringLiteral("Young Ann"));
            f.newRecord();
            f.type({"Stone", "Kim"});
        }
        f.save();
        QVERIFY(!selectedLine(f.p->t4GuestsLst));
        const QString gone = f.p->t4LastName->text() + u' ' + f.p->t4FirstName->text();
        f.click(f.p->t4cDeleteRecord);
        QVERIFY(f.env.dialogs.messages.isEmpty());
        QCOMPARE(f.stored(), (QStringList{rowText(Young), rowText(Adams), rowText(Miller)}).filter(QRegularExpression(
                                 QStringLiteral("^(?!%1\\|%2\\|)").arg(gone.section(u' ', 0, 0), gone.section(u' ', 1)))));
        QVERIFY(!f.lines().contains(gone));
        QCOMPARE(f.lines().size(), f.stored().size());
        QCOMPARE(f.shown(), rowText({}));
    }

    // "New Record" keeps the button: names no guest has delete nothing,
    // and the user is told.
    void delete_of_names_no_guest_has()
    {
        Fixture f({Young, Adams});
        f.clickLine(0);
        f.newRecord();
        f.type({"Nobody", "Here"});
        f.click(f.p->t4cDeleteRecord);
        QCOMPARE(f.env.dialogs.messages.size(), 1);
        QCOMPARE(f.env.dialogs.lastText(), QStringLiteral("No stored guest is named \"Nobody Here\", so nothing was deleted."));
        QCOMPARE(f.stored().size(), 2);
        QCOMPARE(f.lines().size(), 2);
        QCOMPARE(f.p->t4LastName->text(), QStringLiteral("Nobody"));
    }

    // The real message box quotes a name exactly as typed: text that looks
    // like markup is shown and read out as it is.
    void messages_show_names_as_typed_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("first");
        QTest::addColumn<bool>("stored");  // a second one is refused, else a delete finds none
        QTest::newRow("nickname in brackets, refused") << "Kim" << "<Big K>" << true;
        QTest::newRow("tags, refused") << "<b>Bob</b>" << "<i>Lee" << true;
        QTest::newRow("nickname in brackets, not found") << "Ray" << "<Small R>" << false;
    }
    void messages_show_names_as_typed()
    {
        QFETCH(QString, last);
        QFETCH(QString, first);
        QFETCH(bool, stored);
        QtDialogs boxes;
        Fixture f(stored ? QList<Guest>{Young, {last, first}} : QList<Guest>{Young});
        f.env.platform.dialogs = &boxes;
        f.clickLine(QStringLiteral("Young Ann"));
        f.newRecord();
        f.type({last, first});
        // Read out and closed from inside the box's own event loop.
        QString heard;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                poll.stop();
                auto *text = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
                heard = QAccessible::queryAccessibleInterface(text)->text(QAccessible::Name);
                box->button(QMessageBox::Ok)->click();
            }
        });
        poll.start(5);
        f.click(stored ? f.p->t4cUpdateRecord : f.p->t4cDeleteRecord);
        const QString name = last + u' ' + first;
        QCOMPARE(heard, stored ? QStringLiteral("A guest named \"%1\" is already on the list, so this one was not "
                                                "added. Click that guest's line to change it, or type a different name.")
                                     .arg(name)
                               : QStringLiteral("No stored guest is named \"%1\", so nothing was deleted.").arg(name));
    }

    void line_whose_row_is_gone_changes_nothing()
    {
        Fixture f({Young, Adams});
        f.w->db().execute(QStringLiteral("DELETE FROM Shower WHERE Lname = 'Young'"));
        f.p->t4Address->setText(QStringLiteral("typed"));
        f.clickLine(QStringLiteral("Young Ann"));
        QVERIFY(f.env.dialogs.messages.isEmpty());
        QCOMPARE(f.p->t4Address->text(), QStringLiteral("typed"));
        QVERIFY(f.p->t4cDeleteRecord->isHidden());
    }

    void arrow_keys_load_lines()
    {
        Fixture f({Young, Adams, Miller});
        f.clickLine(0);
        QCOMPARE(f.shown(), rowText(Adams));
        QTest::keyClick(f.p->t4GuestsLst, Qt::Key_Down);
        QCOMPARE(f.shown(), rowText(Miller));
        QTest::keyClick(f.p->t4GuestsLst, Qt::Key_Down);
        QCOMPARE(f.shown(), rowText(Young));
    }

    void tabbing_into_the_list_loads_nothing()
    {
        Fixture f({Young, Adams});
        focusByTab(f.p->t4GuestsLst);
        QVERIFY(f.p->t4LastName->isEnabled());
        QCOMPARE(f.shown(), rowText({}));
        QTest::keyClick(f.p->t4GuestsLst, Qt::Key_Down);
        QCOMPARE(f.shown(), rowText(Adams));
    }

    void focus_selects_whole_text_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *n : {"t4LastName", "t4FirstName", "t4Address", "t4City", "t4State", "t4PostalCode",
                              "t4GiftReceived", "t4GuestsPhone"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }
    void focus_selects_whole_text()
    {
        QFETCH(QString, name);
        Fixture f;
        auto *field = child<QLineEdit>(f.p, name.toLatin1().constData());
        field->setText(QStringLiteral("old text"));
        focusByTab(field);
        QTest::keyClicks(field, QStringLiteral("N"));
        QCOMPARE(field->text(), QStringLiteral("N"));
        // An empty field simply takes what is typed.
        field->clear();
        focusByTab(f.p->t4cUpdateRecord);
        focusByTab(field);
        QTest::keyClicks(field, QStringLiteral("ab"));
        QCOMPARE(field->text(), QStringLiteral("ab"));
    }

    // The name fields refuse the apostrophe key; a paste keeps it, and the
    // other fields take it from the keyboard.
    void apostrophe_keys_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::newRow("t4LastName") << "t4LastName" << "OBrien";
        QTest::newRow("t4FirstName") << "t4FirstName" << "OBrien";
        QTest::newRow("t4Address") << "t4Address" << "O'Brien";
        QTest::newRow("t4GiftReceived") << "t4GiftReceived" << "O'Brien";
    }
    void apostrophe_keys()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        Fixture f;
        auto *field = child<QLineEdit>(f.p, name.toLatin1().constData());
        focusByTab(field);
        QTest::keyClicks(field, QStringLiteral("O'Brien"));
        QCOMPARE(field->text(), typed);
        QGuiApplication::clipboard()->setText(QStringLiteral("'s\nline"));
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->text(), typed + QStringLiteral("'s\nline"));
    }

    // The number goes to the modem exactly as typed in the phone field.
    void auto_dialer_dials_the_guest_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::newRow("typed number") << "+1 (555) 010-0142";
        QTest::newRow("empty phone field") << "";
    }
    void auto_dialer_dials_the_guest()
    {
        QFETCH(QString, phone);
        PtyModem modem;
        QVERIFY2(modem.isValid(), qPrintable(modem.errorString()));
        modem.answer(";\r", {"\r\nOK\r\n"}, 20);
        Fixture f;
        QTemporaryDir config;
        WinIni ini(config.filePath(QStringLiteral("Win.ini")));
        ini.write(QStringLiteral("Modem Port"), QStringLiteral("Modem"), QStringLiteral("2"));
        SystemSerialLine serial([&](int port) {
            return port == 2 ? modem.slavePath() : config.filePath(QStringLiteral("none"));
        });
        f.env.platform.serial = &serial;
        f.env.platform.profile = &ini;
        f.start({Young});
        auto *dialer = f.w->findChild<AutoDialer *>(QStringLiteral("AutoDialer"));
        QVERIFY(dialer);
        dialer->setAnswerTimeLimit(3s);
        dialer->setPause(10ms);
        f.clickLine(0);
        f.p->t4GuestsPhone->setText(phone);
        f.click(f.p->t4cAutodial);
        QTRY_COMPARE(modem.received(), AutoDialer::dialCommand(phone) + QByteArrayLiteral("ATH0\r"));
        QCOMPARE(f.w->state().NumberToDial, phone);
        QCOMPARE(f.env.dialogs.lastText(), QStringLiteral("Pick up the phone and click OK to talk!"));
        // Dialling changes nothing stored.
        QCOMPARE(f.stored(), QStringList{rowText(Young)});
        f.env.closeWindow();
    }

    // A database that will not write: the user is told in plain words, and
    // the page and the file keep what they had.
    void refused_writes_data()
    {
        QTest::addColumn<QString>("why");     // "read-only" or "locked"
        QTest::addColumn<QString>("action");  // "add", "edit" or "delete"
        for (const char *why : {"read-only", "locked"})
            for (const char *action : {"add", "edit", "delete"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(why, action)))
                    << QString::fromLatin1(why) << QString::fromLatin1(action);
    }
    void refused_writes()
    {
        QFETCH(QString, why);
        QFETCH(QString, action);
        Fixture f({Young, Adams});
        const QStringList before = f.stored();
        const QString locker = QStringLiteral("locker");
        if (why == u"read-only") {
            f.env.closeWindow();
            f.env.platform.readOnlyDatabase = true;
            f.start();
        } else {
            f.w->db().execute(QStringLiteral("PRAGMA busy_timeout = 50"));
        }
        if (action == u"add") {
            f.newRecord();
            f.type(Miller);
        } else {
            f.clickLine(QStringLiteral("Young Ann"));
            if (action == u"edit")
                f.p->t4City->setText(QStringLiteral("Dover"));
        }
        const QString shown = f.shown();
        const QStringList lines = f.lines();
        const bool newGuest = f.p->NewGuest;
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), locker);
            other.setDatabaseName(f.env.dbPath());
            QVERIFY(other.open());
            if (why == u"locked")
                QSqlQuery(other).exec(QStringLiteral("BEGIN EXCLUSIVE"));
            f.click(action == u"delete" ? f.p->t4cDeleteRecord : f.p->t4cUpdateRecord);
            if (why == u"locked")
                QSqlQuery(other).exec(QStringLiteral("COMMIT"));
            other.close();
        }
        QSqlDatabase::removeDatabase(locker);
        QCOMPARE(f.env.dialogs.messages.size(), 1);
        const auto &m = f.env.dialogs.messages.first();
        QCOMPARE(m.icon, MsgIcon::Stop);
        QVERIFY2(m.text.contains(why == u"read-only" ? QStringLiteral("can only be read")
                                                     : QStringLiteral("in use by another program")),
                 qPrintable(m.text));
        QCOMPARE(f.shown(), shown);
        QCOMPARE(f.lines(), lines);
        QCOMPARE(f.p->NewGuest, newGuest);
        QCOMPARE(f.p->t4cDeleteRecord->isHidden(), action == u"add");
        QCOMPARE(f.stored(), before);
        // Once the file writes again, the same action goes through.
        if (why == u"locked") {
            f.click(action == u"delete" ? f.p->t4cDeleteRecord : f.p->t4cUpdateRecord);
            QCOMPARE(f.env.dialogs.messages.size(), 1);
            QCOMPARE(f.stored().size(), action == u"add" ? 3 : action == u"delete" ? 1 : 2);
        }
    }
};

QTEST_MAIN(TestShower)
#include "tst_shower.moc"
