// The name browser and the kept names of the page "Name Your Baby", driven
// the way a user does on a small dictionary of our own.
#include "app/frmbaby.h"
#include "ui/entryfields.h"
#include "ui/sstab.h"
#include "data/plannerdb.h"
#include "names/namespage.h"
#include "support/droplist.h"
#include "support/testenv.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QtTest>

using namespace nurvane;
using namespace nurvane::test;

namespace {

struct DictionaryRow {
    const char *name, *sex, *origin, *meaning;
};

// Out of alphabetical order on purpose, with a name of both sexes (Kelly),
// an accented one (Éamon), a name in two rows (Ada), an origin with no
// girls' names (Scandinavian) and "Irish" beside "Irish Gaelic".
const DictionaryRow Dictionary[] = {
    {"Zoe", "G", "Greek", "life"},
    {"Kelly", "BG", "Irish", "warrior"},
    {"Siobhan", "G", "Irish Gaelic", "God is gracious"},
    {"Aidan", "B", "Irish", "little fiery one"},
    {"Padraig", "B", "Irish Gaelic", "noble"},
    {"Shannon", "G", "Irish", "old river"},
    {"Bjorn", "B", "Scandinavian", "bear"},
    {"Éamon", "B", "Irish Gaelic", "rich protector"},
    {"David", "B", "Hebrew", "beloved"},
    {"Ada", "G", "Old German", "noble"},
    {"Ada", "G", "Hebrew", "ornament"},
    {"anna", "G", "Hebrew", "grace"},
};

const QStringList AllBoys = {"Aidan", "Bjorn", "David", "Éamon", "Kelly", "Padraig"};
const QStringList AllGirls = {"Ada", "Ada", "anna", "Kelly", "Shannon", "Siobhan", "Zoe"};

void addName(PlannerDb &db, const DictionaryRow &r)
{
    db.addRow(QStringLiteral("Baby_Name"), {{QStringLiteral("Name"), QString::fromUtf8(r.name)},
                                            {QStringLiteral("Boy"), QByteArray(r.sex).contains('B')},
                                            {QStringLiteral("Girl"), QByteArray(r.sex).contains('G')},
                                            {QStringLiteral("Origin"), QString::fromUtf8(r.origin)},
                                            {QStringLiteral("Meaning"), QString::fromUtf8(r.meaning)}});
}

QStringList entries(const QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

QStringList entries(const QListWidget *l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

// A page on its first visit, over our own dictionary.
struct NamesFixture {
    TestEnv env;
    FrmBaby *w = nullptr;
    NamesPage *page = nullptr;

    NamesFixture()
    {
        w = &env.start();
        PlannerDb &db = w->db();
        db.execute(QStringLiteral("DELETE FROM Baby_Name"));
        for (const DictionaryRow &r : Dictionary)
            addName(db, r);
        page = w->namesPage();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->SSTab1()->setCurrentIndex(1);
    }

    // Picks an entry from the open drop-down with the mouse.
    void pick(QComboBox *c, const QString &text)
    {
        const int i = c->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        QVERIFY2(i >= 0, qPrintable(text));
        pickFromDropDown(c, i);
        QCOMPARE(c->currentText(), text);
    }

    void type(QComboBox *c, const QString &text)
    {
        c->setFocus();
        c->lineEdit()->selectAll();
        QTest::keyClicks(c, text);
        QCOMPARE(c->currentText(), text);
    }

    void click(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }

    void clickEntry(const QString &text, int occurrence = 0)
    {
        QListWidget *l = page->t1SelectLst;
        for (int i = 0; i < l->count(); ++i) {
            if (l->item(i)->text() == text && occurrence-- == 0) {
                QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(i)).center());
                return;
            }
        }
        QFAIL(qPrintable("no entry " + text));
    }

    // FirstName|MiddleName|B or G, in row order.
    QStringList kept()
    {
        QStringList out;
        for (const QSqlRecord &r : w->db().select(QStringLiteral("SELECT * FROM Chosen_Names ORDER BY rowid")))
            out << PlannerDb::text(r, "FirstName") + u'|' + PlannerDb::text(r, "MiddleName") + u'|'
                       + QString::fromLatin1(PlannerDb::yes(r, "Boy") ? "B" : "")
                       + QString::fromLatin1(PlannerDb::yes(r, "Girl") ? "G" : "");
        return out;
    }

    void keep(const QString &first, const QString &middle, bool boy)
    {
        w->db().addRow(QStringLiteral("Chosen_Names"), {{QStringLiteral("FirstName"), first},
                                                        {QStringLiteral("MiddleName"), middle},
                                                        {boy ? QStringLiteral("Boy") : QStringLiteral("Girl"), true}});
    }
};

} // namespace

class TestNames : public QObject {
    Q_OBJECT
private slots:
    // --- the name browser ---

    void first_visit_fills_the_origins_and_every_name()
    {
        NamesFixture f;
        NamesPage *p = f.page;
        QVERIFY(f.w->state().NamesPageLoaded);
        QCOMPARE(entries(p->t1OriginCombo), QStringList{"All"} + NamesPage::Origins);
        QCOMPARE(p->t1OriginCombo->count(), 26);
        QCOMPARE(p->t1OriginCombo->currentText(), QStringLiteral("All"));
        QCOMPARE(entries(p->t1BnamesCombo), AllBoys);
        QCOMPARE(entries(p->t1GnamesCombo), AllGirls);
        for (QComboBox *c : {p->t1BnamesCombo, p->t1GnamesCombo, p->t1FnameCombo, p->t1MnameCombo})
            QVERIFY(c->currentText().isEmpty());
        QCOMPARE(p->t1FnameCombo->count(), 0);
        QVERIFY(!p->t1BoyChk->isChecked() && !p->t1GirlChk->isChecked());
        QVERIFY(p->t1meaningofName->text().isEmpty());

        // Later visits change nothing.
        p->t1BnamesCombo->setEditText(QStringLiteral("typed"));
        f.w->SSTab1()->setCurrentIndex(0);
        f.w->SSTab1()->setCurrentIndex(1);
        QCOMPARE(p->t1OriginCombo->count(), 26);
        QCOMPARE(p->t1BnamesCombo->currentText(), QStringLiteral("typed"));
        QVERIFY(f.env.dialogs.messages.isEmpty());
    }

    void origin_filter_data()
    {
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QStringList>("boys");
        QTest::addColumn<QStringList>("girls");
        QTest::newRow("All") << "All" << AllBoys << AllGirls;
        QTest::newRow("Irish, not Irish Gaelic") << "Irish" << QStringList{"Aidan", "Kelly"}
                                                 << QStringList{"Kelly", "Shannon"};
        QTest::newRow("Irish Gaelic") << "Irish Gaelic" << QStringList{"Éamon", "Padraig"} << QStringList{"Siobhan"};
        QTest::newRow("no girls' names") << "Scandinavian" << QStringList{"Bjorn"} << QStringList{};
        QTest::newRow("no names at all") << "Arabic" << QStringList{} << QStringList{};
    }
    void origin_filter()
    {
        QFETCH(QString, origin);
        QFETCH(QStringList, boys);
        QFETCH(QStringList, girls);
        NamesFixture f;
        NamesPage *p = f.page;
        // Start from another origin and a chosen option, which the pick clears.
        f.pick(p->t1OriginCombo, origin == u"Hebrew" ? QStringLiteral("Greek") : QStringLiteral("Hebrew"));
        f.click(p->t1BoyChk);
        QVERIFY(p->t1BoyChk->isChecked());
        f.pick(p->t1OriginCombo, origin);
        QCOMPARE(entries(p->t1BnamesCombo), boys);
        QCOMPARE(entries(p->t1GnamesCombo), girls);
        QVERIFY(p->t1BnamesCombo->currentText().isEmpty());
        QVERIFY(p->t1GnamesCombo->currentText().isEmpty());
        QVERIFY(!p->t1BoyChk->isChecked() && !p->t1GirlChk->isChecked());
    }

    void all_is_matched_by_its_exact_spelling()
    {
        NamesFixture f;
        NamesPage *p = f.page;
        p->t1OriginCombo->setEditText(QStringLiteral("all"));
        p->FillNameLists();
        QCOMPARE(p->t1BnamesCombo->count(), 0);
        QCOMPARE(p->t1GnamesCombo->count(), 0);
    }

    // Typing in a drop-down only edits its text: nothing is completed or
    // added; the entries of an open list cannot be edited.
    void drop_downs_only_take_what_is_typed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("nameList");
        QTest::newRow("origin") << "t1OriginCombo" << "Iri" << false;
        QTest::newRow("boys") << "t1BnamesCombo" << "Aid" << true;
        QTest::newRow("girls") << "t1GnamesCombo" << "Sha" << true;
    }
    void drop_downs_only_take_what_is_typed()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(bool, nameList);
        NamesFixture f;
        auto *c = child<QComboBox>(f.w, qPrintable(name));
        QVERIFY(c->isEditable());
        QCOMPARE(c->completer(), nullptr);
        const QStringList before = entries(c);
        f.type(c, typed);
        QCOMPARE(c->lineEdit()->text(), typed);
        QCOMPARE(entries(c), before);
        c->showPopup();
        QTRY_VERIFY(c->view()->isVisible());
        if (nameList) {
            QCOMPARE(c->view()->editTriggers(), QAbstractItemView::NoEditTriggers);
            QVERIFY(qobject_cast<QListView *>(c->view())->uniformItemSizes());
        }
        QCOMPARE(c->view()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        c->hidePopup();
        QCOMPARE(entries(c), before);
    }

    void option_buttons_fill_the_choices_data()
    {
        QTest::addColumn<QString>("origin");
        QTest::addColumn<bool>("boys");
        QTest::addColumn<QStringList>("choices");
        QTest::newRow("all boys") << "All" << true << AllBoys;
        QTest::newRow("all girls") << "All" << false << AllGirls;
        QTest::newRow("boys of one origin") << "Irish" << true << QStringList{"Aidan", "Kelly"};
        QTest::newRow("both sexes among the girls") << "Irish" << false << QStringList{"Kelly", "Shannon"};
        QTest::newRow("no girls' names") << "Scandinavian" << false << QStringList{};
    }
    void option_buttons_fill_the_choices()
    {
        QFETCH(QString, origin);
        QFETCH(bool, boys);
        QFETCH(QStringList, choices);
        NamesFixture f;
        NamesPage *p = f.page;
        if (origin != u"All")
            f.pick(p->t1OriginCombo, origin);
        f.click(boys ? p->t1BoyChk : p->t1GirlChk);
        QVERIFY((boys ? p->t1BoyChk : p->t1GirlChk)->isChecked());
        QVERIFY(!(boys ? p->t1GirlChk : p->t1BoyChk)->isChecked());
        for (QComboBox *c : {p->t1FnameCombo, p->t1MnameCombo}) {
            QCOMPARE(entries(c), choices);
            QCOMPARE(c->currentIndex(), choices.isEmpty() ? -1 : 0);
            QCOMPARE(c->currentText(), choices.value(0));
        }
    }

    void choices_stay_on_all_and_empty_on_another_origin()
    {
        NamesFixture f;
        NamesPage *p = f.page;
        f.click(p->t1BoyChk);
        QCOMPARE(p->t1FnameCombo->count(), AllBoys.size());
        f.pick(p->t1OriginCombo, QStringLiteral("Irish"));
        for (QComboBox *c : {p->t1FnameCombo, p->t1MnameCombo}) {
            QCOMPARE(c->count(), 0);
            QVERIFY(c->currentText().isEmpty());
        }

        f.click(p->t1GirlChk);
        f.type(p->t1MnameCombo, QStringLiteral("Rose"));
        f.pick(p->t1OriginCombo, QStringLiteral("All"));
        QCOMPARE(entries(p->t1FnameCombo), (QStringList{"Kelly", "Shannon"}));
        QCOMPARE(p->t1FnameCombo->currentText(), QStringLiteral("Kelly"));
        QCOMPARE(p->t1MnameCombo->currentText(), QStringLiteral("Rose"));
        QVERIFY(!p->t1GirlChk->isChecked());
        QCOMPARE(entries(p->t1GnamesCombo), AllGirls);
    }

    // The meaning of a name picked, or typed and Enter pressed. With an
    // origin picked it is that origin's row of the list's sex; under "All"
    // the first row of that name.
    void meaning_on_pick_and_on_enter_data()
    {
        QTest::addColumn<QString>("origin");
        QTest::addColumn<bool>("boysList");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("meaning");
        QTest::newRow("picked boy") << "All" << true << false << "Aidan" << "little fiery one";
        QTest::newRow("picked girl") << "All" << false << false << "Siobhan" << "God is gracious";
        QTest::newRow("typed boy, Enter") << "All" << true << true << "Padraig" << "noble";
        QTest::newRow("typed girl, Enter") << "All" << false << true << "Zoe" << "life";
        QTest::newRow("letter case as the database compares") << "All" << true << true << "DAVID" << "beloved";
        QTest::newRow("a girl's name typed into the boys' list") << "All" << true << true << "Shannon" << "old river";
        QTest::newRow("several rows: the first") << "All" << false << false << "Ada" << "noble";
        QTest::newRow("Welsh: the Welsh Eira") << "Welsh" << false << false << "Eira" << "snow";
        QTest::newRow("Scandinavian Eira") << "Scandinavian" << false << false << "Eira" << "protection";
        QTest::newRow("All: the first Eira") << "All" << false << false << "Eira" << "protection";
        QTest::newRow("Hebrew Ada") << "Hebrew" << false << false << "Ada" << "ornament";
        QTest::newRow("Old German Ada") << "Old German" << false << false << "Ada" << "noble";
        QTest::newRow("boys' list: the boy's row") << "Hebrew" << true << false << "Jordan" << "flowing down";
        QTest::newRow("girls' list: the girl's row") << "Hebrew" << false << false << "Jordan" << "descend";
        QTest::newRow("origin, typed, Enter, letter case ignored") << "Welsh" << false << true << "eira" << "snow";
        QTest::newRow("typed name not of that origin") << "Welsh" << false << true << "Zoe" << "";
        QTest::newRow("typed girl's name in the boys' list") << "Welsh" << true << true << "Eira" << "";
    }
    void meaning_on_pick_and_on_enter()
    {
        QFETCH(QString, origin);
        QFETCH(bool, boysList);
        QFETCH(bool, typed);
        QFETCH(QString, name);
        QFETCH(QString, meaning);
        NamesFixture f;
        NamesPage *p = f.page;
        for (const DictionaryRow &r : {DictionaryRow{"Eira", "G", "Scandinavian", "protection"},
                                       DictionaryRow{"Eira", "G", "Welsh", "snow"},
                                       DictionaryRow{"Jordan", "B", "Hebrew", "flowing down"},
                                       DictionaryRow{"Jordan", "G", "Hebrew", "descend"}})
            addName(f.w->db(), r);
        f.pick(p->t1OriginCombo, origin);
        QComboBox *list = boysList ? p->t1BnamesCombo : p->t1GnamesCombo;
        if (typed) {
            f.type(list, name);
            QVERIFY(p->t1meaningofName->text().isEmpty());
            QTest::keyClick(list, Qt::Key_Return);
        } else {
            f.pick(list, name);
        }
        QCOMPARE(p->t1meaningofName->text(), meaning);
        QVERIFY(f.env.dialogs.messages.isEmpty());
    }

    // The lists hold the origin last picked; an origin only typed over it
    // changes neither the lists nor the meanings.
    void meaning_follows_the_origin_picked_not_typed()
    {
        NamesFixture f;
        NamesPage *p = f.page;
        addName(f.w->db(), {"Ada", "G", "Welsh", "Welsh Ada"});
        f.pick(p->t1OriginCombo, QStringLiteral("Hebrew"));
        f.type(p->t1OriginCombo, QStringLiteral("Welsh"));
        f.pick(p->t1GnamesCombo, QStringLiteral("Ada"));
        QCOMPARE(p->t1meaningofName->text(), QStringLiteral("ornament"));
    }

    void an_unknown_name_leaves_the_meaning()
    {
        NamesFixture f;
        NamesPage *p = f.page;
        f.pick(p->t1GnamesCombo, QStringLiteral("Zoe"));
        f.type(p->t1BnamesCombo, QStringLiteral("Xavier"));
        QTest::keyClick(p->t1BnamesCombo, Qt::Key_Return);
        QCOMPARE(p->t1BnamesCombo->currentText(), QStringLiteral("Xavier"));
        QCOMPARE(p->t1BnamesCombo->count(), AllBoys.size());
        QCOMPARE(p->t1meaningofName->text(), QStringLiteral("life"));
        // Other keys only edit the text.
        QTest::keyClick(p->t1GnamesCombo, Qt::Key_A);
        QCOMPARE(p->t1meaningofName->text(), QStringLiteral("life"));
        QVERIFY(f.env.dialogs.messages.isEmpty());
    }

    // Typing an entry's text and leaving the list, or pressing Enter in the
    // origin list, is no pick: nothing is refilled, emptied or looked up,
    // and the text stays as typed.
    void typed_text_is_no_pick_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("key");
        QTest::newRow("origin, Tab") << "origin" << "Irish" << int(Qt::Key_Tab);
        QTest::newRow("origin, Enter") << "origin" << "Irish" << int(Qt::Key_Return);
        QTest::newRow("origin in small letters, Tab") << "origin" << "irish" << int(Qt::Key_Tab);
        QTest::newRow("boy's name, Tab") << "boys" << "David" << int(Qt::Key_Tab);
        QTest::newRow("girl's name, Backtab") << "girls" << "Zoe" << int(Qt::Key_Backtab);
        QTest::newRow("first name, Tab") << "first" << "Shannon" << int(Qt::Key_Tab);
    }
    void typed_text_is_no_pick()
    {
        QFETCH(QString, list);
        QFETCH(QString, text);
        QFETCH(int, key);
        NamesFixture f;
        NamesPage *p = f.page;
        f.click(p->t1GirlChk);
        QComboBox *box = list == u"origin" ? p->t1OriginCombo
                         : list == u"boys" ? p->t1BnamesCombo
                         : list == u"girls" ? p->t1GnamesCombo
                                            : p->t1FnameCombo;
        focusByTab(box);
        f.type(box, text);
        QTest::keyClick(box, Qt::Key(key), key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(box->currentText(), text);
        QCOMPARE(entries(p->t1BnamesCombo), AllBoys);
        QCOMPARE(entries(p->t1GnamesCombo), AllGirls);
        QCOMPARE(entries(p->t1FnameCombo), AllGirls);
        QCOMPARE(entries(p->t1MnameCombo), AllGirls);
        QVERIFY(p->t1GirlChk->isChecked());
        QVERIFY(p->t1meaningofName->text().isEmpty());
        QVERIFY(f.env.dialogs.messages.isEmpty());
    }

    // A pick with the keys: an arrow key on the closed list, or the arrow
    // keys and Enter in the open one.
    void picks_with_the_keys()
    {
        NamesFixture f;
        NamesPage *p = f.page;
        QComboBox *origin = p->t1OriginCombo;
        f.click(p->t1BoyChk);
        focusByTab(origin);
        QTest::keyClick(origin, Qt::Key_Down);
        QCOMPARE(origin->currentText(), QStringLiteral("Arabic"));
        QCOMPARE(p->t1BnamesCombo->count(), 0);
        QCOMPARE(p->t1FnameCombo->count(), 0);
        QVERIFY(!p->t1BoyChk->isChecked());

        QTest::keyClick(origin, Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView *view = origin->view();
        QTRY_VERIFY(view->isVisible());
        // From "Arabic" down to "Irish".
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY(!view->isVisible());
        QCOMPARE(origin->currentText(), QStringLiteral("Irish"));
        QCOMPARE(entries(p->t1BnamesCombo), (QStringList{"Aidan", "Kelly"}));

        focusByTab(p->t1BnamesCombo);
        QTest::keyClick(p->t1BnamesCombo, Qt::Key_Down);
        QCOMPARE(p->t1BnamesCombo->currentText(), QStringLiteral("Aidan"));
        QCOMPARE(p->t1meaningofName->text(), QStringLiteral("little fiery one"));
    }

    // The same holds for a list made editable only after it was set up.
    void typed_entry_on_a_list_made_editable_later()
    {
        QWidget host;
        auto *box = new QComboBox(&host);
        new QLineEdit(&host);
        box->addItems({QStringLiteral("All"), QStringLiteral("Greek")});
        attachTypedEntry(box);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setCompleter(nullptr);
        QSignalSpy picks(box, &QComboBox::activated);
        focusByTab(box);
        box->lineEdit()->selectAll();
        QTest::keyClicks(box, QStringLiteral("Greek"));
        QTest::keyClick(box, Qt::Key_Tab);
        QVERIFY(!box->hasFocus());
        QCOMPARE(picks.count(), 0);
        QCOMPARE(box->currentIndex(), 0);
        QCOMPARE(box->lineEdit()->maxLength(), std::numeric_limits<int>::max());
    }

    // Names of any length, as every other field keeps them.
    void long_names_are_kept_whole()
    {
        NamesFixture f;
        NamesPage *p = f.page;
        const QString name = QString(40000, u'a') + u'Z';
        f.click(p->t1GirlChk);
        for (QComboBox *c : {p->t1BnamesCombo, p->t1GnamesCombo, p->t1OriginCombo, p->t1FnameCombo, p->t1MnameCombo}) {
            c->lineEdit()->selectAll();
            c->lineEdit()->insert(name);  // as a paste does
            QCOMPARE(c->currentText().size(), name.size());
        }
        f.click(p->ct1Select);
        QCOMPARE(f.kept(), QStringList{name + u'|' + name + QStringLiteral("|G")});
    }

    // --- the kept names ---

    void make_selection_stores_the_name_data()
    {
        QTest::addColumn<QString>("option");  // "boy", "girl" or "" for neither
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("middle");
        QTest::addColumn<QString>("row");
        QTest::newRow("boy") << "boy" << "Aidan" << "Padraig" << "Aidan|Padraig|B";
        QTest::newRow("girl") << "girl" << "Zoe" << "Ada" << "Zoe|Ada|G";
        QTest::newRow("neither option: a girl's name") << "" << "Kelly" << "Zoe" << "Kelly|Zoe|G";
        QTest::newRow("empty middle name") << "girl" << "Zoe" << "" << "Zoe||G";
        QTest::newRow("first name with a blank") << "girl" << "Mary Ann" << "Rose" << "Mary Ann|Rose|G";
    }
    void make_selection_stores_the_name()
    {
        QFETCH(QString, option);
        QFETCH(QString, first);
        QFETCH(QString, middle);
        QFETCH(QString, row);
        NamesFixture f;
        NamesPage *p = f.page;
        if (!option.isEmpty())
            f.click(option == u"boy" ? p->t1BoyChk : p->t1GirlChk);
        // Typed over whatever the option put there.
        f.type(p->t1FnameCombo, first);
        p->t1MnameCombo->setEditText(middle);
        f.click(p->ct1Select);
        QCOMPARE(f.kept(), QStringList{row});
        QVERIFY(f.env.dialogs.messages.isEmpty());
        // The list is not refreshed by a selection.
        QCOMPARE(p->t1SelectLst->count(), 0);
    }

    void make_selection_without_a_first_name_stores_nothing_data()
    {
        QTest::addColumn<QString>("first");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks only") << "   ";
    }
    void make_selection_without_a_first_name_stores_nothing()
    {
        QFETCH(QString, first);
        NamesFixture f;
        NamesPage *p = f.page;
        f.click(p->t1GirlChk);
        p->t1FnameCombo->setEditText(first);
        f.click(p->ct1Select);
        QVERIFY(f.kept().isEmpty());
        QCOMPARE(f.env.dialogs.messages.size(), 1);
        QCOMPARE(f.env.dialogs.messages.first().text,
                 QStringLiteral("Please choose or type a first name before you make a selection."));
        QCOMPARE(f.env.dialogs.messages.first().icon, MsgIcon::Information);
    }

    void listing_shows_one_sex_in_order()
    {
        NamesFixture f;
        NamesPage *p = f.page;
        f.keep("Zoe", "Ada", false);
        f.keep("Aidan", "Kelly", true);
        f.keep("anna", "", false);
        f.keep("Éva", "Rose", false);
        f.keep("Ada", "Zoe", false);
        f.click(p->t1cGirls);
        QCOMPARE(entries(p->t1SelectLst), (QStringList{"Ada Zoe", "anna ", "Éva Rose", "Zoe Ada"}));
        f.click(p->t1cboys);
        QCOMPARE(entries(p->t1SelectLst), QStringList{"Aidan Kelly"});
    }

    void delete_removes_exactly_the_entry_clicked_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("occurrence");
        QTest::addColumn<QStringList>("listed");  // after the delete
        QTest::addColumn<QStringList>("left");    // rows left, in row order
        // Kept as boys: John Paul, John Mark, Mary Ann Rose, Mary Beth, John Paul;
        // as a girl: John Lee.
        QTest::newRow("not the others of that first name")
            << "John Mark" << 0 << QStringList{"John Paul", "John Paul", "Mary Ann Rose", "Mary Beth"}
            << QStringList{"John|Paul|B", "Mary Ann|Rose|B", "Mary|Beth|B", "John|Paul|B", "John|Lee|G"};
        QTest::newRow("a name kept twice: one of them")
            << "John Paul" << 1 << QStringList{"John Mark", "John Paul", "Mary Ann Rose", "Mary Beth"}
            << QStringList{"John|Paul|B", "John|Mark|B", "Mary Ann|Rose|B", "Mary|Beth|B", "John|Lee|G"};
        QTest::newRow("a first name with a blank")
            << "Mary Ann Rose" << 0 << QStringList{"John Mark", "John Paul", "John Paul", "Mary Beth"}
            << QStringList{"John|Paul|B", "John|Mark|B", "Mary|Beth|B", "John|Paul|B", "John|Lee|G"};
    }
    void delete_removes_exactly_the_entry_clicked()
    {
        QFETCH(QString, entry);
        QFETCH(int, occurrence);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, left);
        NamesFixture f;
        NamesPage *p = f.page;
        f.keep("John", "Paul", true);
        f.keep("John", "Mark", true);
        f.keep("Mary Ann", "Rose", true);
        f.keep("Mary", "Beth", true);
        f.keep("John", "Paul", true);
        f.keep("John", "Lee", false);
        f.click(p->t1cboys);
        f.clickEntry(entry, occurrence);
        f.click(p->t1DeleteSelection);
        QCOMPARE(entries(p->t1SelectLst), listed);
        QCOMPARE(f.kept(), left);
        // Listed again from the table, the list agrees.
        f.click(p->t1cboys);
        QCOMPARE(entries(p->t1SelectLst), listed);
    }

    // A first and middle name already kept for that sex is not kept again,
    // and the user is told; `second` is typed after "Anna Marie" was kept
    // as a girl's name.
    void a_name_already_kept_is_not_kept_again_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("middle");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QString>("told");
        QTest::newRow("the same again (a double click)")
            << "Anna" << "Marie" << "girl" << QStringList{"Anna|Marie|G"}
            << "\"Anna Marie\" is already on your list of selected girls' names, so it was not added again.";
        QTest::newRow("letter case ignored") << "ANNA" << "marie" << "girl" << QStringList{"Anna|Marie|G"}
                                             << "\"ANNA marie\" is already on your list of selected girls' "
                                                "names, so it was not added again.";
        QTest::newRow("neither option counts as a girl")
            << "Anna" << "Marie" << "" << QStringList{"Anna|Marie|G"}
            << "\"Anna Marie\" is already on your list of selected girls' names, so it was not added again.";
        QTest::newRow("as a boy's name it is new")
            << "Anna" << "Marie" << "boy" << QStringList{"Anna|Marie|G", "Anna|Marie|B"} << "";
        QTest::newRow("another middle name") << "Anna" << "Rose" << "girl"
                                             << QStringList{"Anna|Marie|G", "Anna|Rose|G"} << "";
        QTest::newRow("no middle name") << "Anna" << "" << "girl" << QStringList{"Anna|Marie|G", "Anna||G"} << "";
    }
    void a_name_already_kept_is_not_kept_again()
    {
        QFETCH(QString, first);
        QFETCH(QString, middle);
        QFETCH(QString, option);
        QFETCH(QStringList, kept);
        QFETCH(QString, told);
        NamesFixture f;
        NamesPage *p = f.page;
        f.click(p->t1GirlChk);
        f.type(p->t1FnameCombo, QStringLiteral("Anna"));
        p->t1MnameCombo->setEditText(QStringLiteral("Marie"));
        f.click(p->ct1Select);
        QVERIFY(f.env.dialogs.messages.isEmpty());
        if (option == u"boy")
            f.click(p->t1BoyChk);
        else if (option.isEmpty())
            f.pick(p->t1OriginCombo, QStringLiteral("All"));  // clears both options
        f.type(p->t1FnameCombo, first);
        p->t1MnameCombo->setEditText(middle);
        f.click(p->ct1Select);
        QCOMPARE(f.kept(), kept);
        if (told.isEmpty()) {
            QVERIFY(f.env.dialogs.messages.isEmpty());
        } else {
            QCOMPARE(f.env.dialogs.messages.size(), 1);
            QCOMPARE(f.env.dialogs.messages.first().text, told);
            QCOMPARE(f.env.dialogs.messages.first().icon, MsgIcon::Information);
        }
        f.click(p->t1cGirls);
        QCOMPARE(p->t1SelectLst->findItems(QStringLiteral("Anna Marie"), Qt::MatchExactly).size(), 1);
    }

    // A name that an older planner holds twice is listed twice, and each
    // entry deletes only itself.
    void a_name_stored_twice_is_listed_twice()
    {
        NamesFixture f;
        NamesPage *p = f.page;
        f.keep("Anna", "Marie", false);
        f.keep("Anna", "Marie", false);
        f.click(p->t1cGirls);
        QCOMPARE(entries(p->t1SelectLst), (QStringList{"Anna Marie", "Anna Marie"}));
        f.clickEntry(QStringLiteral("Anna Marie"));
        f.click(p->t1DeleteSelection);
        QCOMPARE(entries(p->t1SelectLst), QStringList{"Anna Marie"});
        QCOMPARE(f.kept(), QStringList{"Anna|Marie|G"});
    }

    void delete_button_visibility()
    {
        NamesFixture f;
        NamesPage *p = f.page;
        QPushButton *del = p->t1DeleteSelection;
        f.keep("Zoe", "Ada", false);
        f.keep("Kelly", "Zoe", false);
        f.keep("Aidan", "", true);
        QVERIFY(!del->isVisible());
        f.click(p->t1cGirls);
        QVERIFY(!del->isVisible());
        f.clickEntry(QStringLiteral("Zoe Ada"));
        QVERIFY(del->isVisible());

        // Refilling keeps it; with no entry selected it deletes nothing.
        f.click(p->t1cboys);
        QVERIFY(del->isVisible());
        f.click(del);
        QCOMPARE(f.kept().size(), 3);
        QCOMPARE(entries(p->t1SelectLst), QStringList{"Aidan "});

        f.click(p->t1cGirls);
        f.clickEntry(QStringLiteral("Kelly Zoe"));
        f.click(del);
        QVERIFY(!del->isVisible());
        QVERIFY(p->t1SelectLst->selectedItems().isEmpty());
        // The entry left can be clicked and deleted in turn.
        f.clickEntry(QStringLiteral("Zoe Ada"));
        QVERIFY(del->isVisible());
        f.click(del);
        QCOMPARE(f.kept(), QStringList{"Aidan||B"});
        QVERIFY(f.env.dialogs.messages.isEmpty());
    }
};

QTEST_MAIN(TestNames)
#include "tst_names.moc"
