// The "Wish List && Check List" page: the equipment check list, the four
// item lists with their record pattern on a real planner file, and what a
// person meets using them by mouse, keys and screen reader.
#include "app/frmbaby.h"
#include "ui/recordlist.h"
#include "ui/sstab.h"
#include "data/plannerdb.h"
#include "platform/twips.h"
#include "shower/showerpage.h"
#include "support/pagecheck.h"
#include "support/testenv.h"
#include "wishlist/wishlistpage.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>
#include <functional>
#include <memory>

using namespace nurvane;
using namespace nurvane::test;

namespace {

struct WishItem {
    QString item;
    bool have = false, need = false;
    QString category, cost;
};
struct BabyItem {
    QString item, category, needed, onHand;
};

const QString BabyClothes = QStringLiteral("Baby Clothes");
const QString BabyMisc = QStringLiteral("Baby Misc.");
const QString Maternity = QStringLiteral("Maternity Clothes");

// The twenty boxes and their columns, in the order the table keeps them.
const QList<std::pair<const char *, const char *>> EquipmentColumns = {
    {"t5BassinetChk", "Bassinet"},          {"t5CradleChk", "Cradle"},
    {"t5CribChk", "Crib"},                  {"t5MatressChk", "Crib_Mattress"},
    {"t5PlayPenChk", "Playpen"},            {"t5SwingChk", "Baby_Swing"},
    {"t5DresserChk", "Dresser"},            {"t5JumperChk", "Jumper"},
    {"t5ChairChk", "Rocking_Chair"},        {"t5HamperChk", "Laundry_Hamper"},
    {"t5MobilesChk", "Mobiles"},            {"t5MonitorChk", "Baby_Monitor"},
    {"t5ChangingTableChk", "Changing_Table"}, {"t5CarSeatChk", "Car_Seat"},
    {"t5StrollerChk", "Stroller_Or_Buggy"}, {"t5DiaperBagChk", "Diaper_Bag"},
    {"t5highchairChk", "High_Chair"},       {"t5LampChk", "Lamp"},
    {"t5nightlightChk", "Night_Light"},     {"t5backpackChk", "Infant_Pack"},
};

QByteArray fileHash(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// One program on its own folder, with the wish-list page in front.
struct Fixture {
    TestEnv env;
    FrmBaby *w = nullptr;
    WishListPage *p = nullptr;

    explicit Fixture(const QList<WishItem> &wish = {}, const QList<BabyItem> &items = {},
                     const std::function<void(PlannerDb &)> &before = {})
    {
        start(wish, items, before);
    }
    void start(const QList<WishItem> &wish = {}, const QList<BabyItem> &items = {},
               const std::function<void(PlannerDb &)> &before = {})
    {
        w = &env.start();
        for (const WishItem &i : wish)
            w->db().addRow(QStringLiteral("Wish_List"), {{QStringLiteral("Item"), i.item},
                                                         {QStringLiteral("Have_Item"), i.have},
                                                         {QStringLiteral("Necessity"), i.need},
                                                         {QStringLiteral("Category"), i.category},
                                                         {QStringLiteral("Item_Cost"), i.cost}});
        for (const BabyItem &i : items)
            w->db().addRow(QStringLiteral("Baby_Items"), {{QStringLiteral("Item"), i.item},
                                                          {QStringLiteral("Category"), i.category},
                                                          {QStringLiteral("Number_Needed"), i.needed},
                                                          {QStringLiteral("On_Hand"), i.onHand}});
        if (before)
            before(w->db());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->SSTab1()->setCurrentIndex(4);
        p = w->wishListPage();
    }

    // Chooses a list with the keys, as a person does on the closed selector.
    void pick(const QString &list)
    {
        QComboBox *c = p->t5SelectlistCombo;
        const int target = c->findText(list);
        QVERIFY(target >= 0);
        while (c->currentIndex() < target)
            QTest::keyClick(c, Qt::Key_Down);
        while (c->currentIndex() > target)
            QTest::keyClick(c, Qt::Key_Up);
    }
    QStringList lines() const
    {
        QStringList l;
        for (int i = 0; i < p->t5WishItemsLst->count(); ++i)
            l << p->t5WishItemsLst->item(i)->text();
        return l;
    }
    void clickLine(int row)
    {
        QListWidget *list = p->t5WishItemsLst;
        QListWidgetItem *item = list->item(row);
        QVERIFY(item);
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }
    void click(QPushButton *b)
    {
        QVERIFY(b->isVisible());
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void tick(QCheckBox *box)
    {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
    }
    void fill(const QString &item, const QString &category, const QString &cost)
    {
        p->t5WishItem->setText(item);
        p->t5Category->setText(category);
        p->t5ItemCost->setText(cost);
    }
    void add(const QString &item, const QString &category = {}, const QString &cost = {})
    {
        click(p->t5cAddItem);
        fill(item, category, cost);
        save();
    }
    void save() { click(p->t5cUpdateRecord); }
    QStringList fields() const { return {p->t5WishItem->text(), p->t5Category->text(), p->t5ItemCost->text()}; }

    QStringList rows(const char *sql) const
    {
        QStringList out;
        for (const QSqlRecord &r : w->db().select(QString::fromLatin1(sql))) {
            QStringList cols;
            for (int i = 0; i < r.count(); ++i)
                cols << (r.isNull(i) ? QStringLiteral("<null>") : r.value(i).toString());
            out << cols.join(u'|');
        }
        return out;
    }
    QStringList wishRows() const { return rows("SELECT * FROM Wish_List ORDER BY rowid"); }
    QStringList itemRows() const { return rows("SELECT * FROM Baby_Items ORDER BY rowid"); }
    QStringList equipmentRows() const { return rows("SELECT * FROM Equipment ORDER BY rowid"); }
    QCheckBox *box(const char *name) const { return child<QCheckBox>(p, name); }
    QStringList ticked() const
    {
        QStringList names;
        for (const auto &[name, column] : EquipmentColumns)
            if (box(name)->isChecked())
                names << QString::fromLatin1(name);
        return names;
    }
};

// The row of the Equipment table with the given columns yes, the rest no.
QString equipmentRow(const QStringList &yes)
{
    QStringList cols;
    for (const auto &[name, column] : EquipmentColumns)
        cols << (yes.contains(QString::fromLatin1(column)) ? QStringLiteral("1") : QStringLiteral("0"));
    return cols.join(u'|');
}

struct Accessible {
    QAccessible::Role role;
    QString name, value;
};
Accessible accessible(QWidget *w)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
    if (!a)
        return {QAccessible::NoRole, {}, {}};
    return {a->role(), a->text(QAccessible::Name), a->text(QAccessible::Value)};
}

const QList<WishItem> Wishes = {
    {"Zipper suit", false, true, "Clothes", "15"},
    {"Bib", true, false, "Feeding", "2.5"},
    {"Crib sheet", false, false, "Bedding", "abc"},
};

} // namespace

class TestWishList : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> layoutFixture_;
private slots:
    void init()
    {
        if (QLatin1String(QTest::currentTestFunction()) != QLatin1String("layout"))
            layoutFixture_.reset();
    }

    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("twipsBox");  // width or height 0: not fixed
        const auto row = [](const char *name, const char *caption, QRect box) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(caption) << box;
        };
        row("Label36", "Baby Equipment Check List", QRect(240, 240, 3855, 255));
        row("Shape7", "", QRect(240, 600, 3855, 3975));
        const auto grid = [&](const char *name, const char *caption, bool right, int r) {
            row(name, caption, QRect(right ? 2280 : 480, 840 + 360 * (r - 1), 0, 255));
        };
        grid("t5BassinetChk", "  Bassinet", true, 1);
        grid("t5CradleChk", "  Cradle", false, 7);
        grid("t5CribChk", "  Crib", false, 4);
        grid("t5MatressChk", "  Crib Mattress", false, 5);
        grid("t5PlayPenChk", "  Play Pen", false, 3);
        grid("t5SwingChk", "  Baby Swing", true, 4);
        grid("t5DresserChk", "  Dresser", false, 2);
        grid("t5JumperChk", "  Jumper", false, 8);
        grid("t5ChairChk", "  Rocking Chair", false, 1);
        grid("t5HamperChk", "  Hamper", true, 2);
        grid("t5MobilesChk", "  Mobile", true, 3);
        grid("t5MonitorChk", "  Baby Monitor", false, 6);
        grid("t5ChangingTableChk", "  Changing Table", true, 5);
        grid("t5CarSeatChk", "  Car Seat", true, 6);
        grid("t5StrollerChk", "  Stroller", true, 7);
        grid("t5DiaperBagChk", "  Diaper Bag", true, 8);
        grid("t5highchairChk", "  High Chair", false, 9);
        grid("t5LampChk", "  Nursery Lamp", true, 9);
        grid("t5nightlightChk", "  Night Light", false, 10);
        grid("t5backpackChk", "  Infant Pack", true, 10);
        row("t5Updatechecklist", "Update Checklist", QRect(240, 4800, 2175, 375));
        row("Command1", "Print Lists", QRect(2520, 4800, 0, 0));
        row("t5SelectlistCombo", "", QRect(4680, 240, 1575, 0));
        row("t5ListCategoryLbl", "Wish List", QRect(6360, 240, 0, 0));
        row("Label38", "Item:", QRect(4680, 720, 0, 0));
        row("t5WishItem", "Item:", QRect(4680, 960, 3495, 0));
        row("t5HaveItemChk", "  Have Item", QRect(4680, 1440, 0, 0));
        row("t5NecessityChk", "  Necessity", QRect(6600, 1440, 0, 0));
        row("t5ItemCategoryLbl", "Category:", QRect(4680, 1920, 0, 0));
        row("t5ItemCostLbl", "Cost of Item:", QRect(6600, 1920, 0, 0));
        row("t5Category", "Category:", QRect(4680, 2160, 1575, 0));
        row("t5ItemCost", "Cost of Item:", QRect(6600, 2160, 1575, 0));
        row("t5cAddItem", "Add Item", QRect(4680, 2640, 0, 0));
        row("t5cUpdateRecord", "Update Record", QRect(6600, 2640, 0, 0));
        row("t5DeleteFromList", "Delete From List", QRect(6600, 3120, 0, 0));
        row("Label41", "Wish List Items:", QRect(4680, 3600, 0, 0));
        row("t5WishItemsLst", "Wish List Items:", QRect(4680, 3840, 3495, 1230));
    }
    // Captions are the program's own words; a field's or a box's caption is
    // what a screen reader names it (without the leading blanks).
    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, twipsBox);
        // Looking changes nothing: one window serves every row.
        if (!layoutFixture_)
            layoutFixture_ = std::make_unique<Fixture>();
        Fixture &f = *layoutFixture_;
        auto *w = child<QWidget>(f.p, name.toLatin1().constData());
        const QRect want = twipsRect(twipsBox.x(), twipsBox.y(), twipsBox.width(), twipsBox.height());
        QCOMPARE(w->pos(), want.topLeft());
        if (twipsBox.width())
            QCOMPARE(w->width(), want.width());
        if (twipsBox.height())
            QCOMPARE(w->height(), want.height());
        // Inside the page area and never clipped by it.
        QVERIFY(f.p->rect().contains(w->geometry()));
        if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            QCOMPARE(b->text(), caption);
            // The whole caption shows.
            if (qobject_cast<QCheckBox *>(w))
                QVERIFY(b->sizeHint().width() <= b->width());
            else
                QVERIFY(b->fontMetrics().horizontalAdvance(b->text()) + 8 <= b->width());
        } else if (auto *l = qobject_cast<QLabel *>(w)) {
            QCOMPARE(l->text(), caption);
        } else if (qobject_cast<QLineEdit *>(w) || qobject_cast<QListWidget *>(w)) {
            QCOMPARE(accessible(w).name, caption);
        }
        if (qobject_cast<QCheckBox *>(w)) {
            QCOMPARE(accessible(w).role, QAccessible::CheckBox);
            QCOMPARE(accessible(w).name, caption.trimmed());
        }
    }

    void first_visit_fills_the_page_once()
    {
        Fixture f(Wishes, {{"Socks", BabyClothes, "4", "1"}});
        QVERIFY(f.w->state().WishPageLoaded);
        QComboBox *c = f.p->t5SelectlistCombo;
        QStringList entries;
        for (int i = 0; i < c->count(); ++i)
            entries << c->itemText(i);
        QCOMPARE(entries, (QStringList{"Wish List", "Baby Clothes", "Baby Misc.", "Maternity Clothes"}));
        QCOMPARE(c->currentText(), QStringLiteral("Wish List"));
        QCOMPARE(f.lines(), (QStringList{"Bib", "Crib sheet", "Zipper suit"}));
        QVERIFY(!f.p->AddingNewItem);
        QVERIFY(f.p->t5WishItem->isEnabled());
        QVERIFY(f.p->t5DeleteFromList->isHidden());
        f.w->db().addRow(QStringLiteral("Wish_List"), {{QStringLiteral("Item"), QStringLiteral("Added later")}});
        f.w->SSTab1()->setCurrentIndex(0);
        f.w->SSTab1()->setCurrentIndex(4);
        QCOMPARE(c->count(), 4);
        QCOMPARE(f.lines().size(), 3);
        QVERIFY(f.env.dialogs.messages.isEmpty());
    }

    // Each box reads and writes its own column, and only that one.
    void equipment_box_and_column_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("column");
        for (const auto &[name, column] : EquipmentColumns)
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(column);
    }
    void equipment_box_and_column()
    {
        QFETCH(QString, box);
        QFETCH(QString, column);
        Fixture f({}, {}, [&](PlannerDb &db) { db.execute(QStringLiteral("UPDATE Equipment SET %1 = 1").arg(column)); });
        QCOMPARE(f.ticked(), QStringList{box});
        // Unchanged, the save rewrites the same row and says nothing.
        f.click(f.p->t5Updatechecklist);
        QCOMPARE(f.equipmentRows(), QStringList{equipmentRow({column})});
        f.tick(f.box(box.toLatin1().constData()));
        f.click(f.p->t5Updatechecklist);
        QCOMPARE(f.equipmentRows(), QStringList{equipmentRow({})});
        QVERIFY(f.env.dialogs.messages.isEmpty());
    }

    void equipment_yes_is_any_true_value()
    {
        // -1 is how older engines store yes; anything else loads clear.
        Fixture f({}, {}, [](PlannerDb &db) {
            db.execute(QStringLiteral("UPDATE Equipment SET Crib = -1, Cradle = 'no', Lamp = 0"));
        });
        QCOMPARE(f.ticked(), QStringList{"t5CribChk"});
        f.click(f.p->t5Updatechecklist);
        QCOMPARE(f.equipmentRows(), QStringList{equipmentRow({"Crib"})});
    }

    void unsaved_ticks_stay_and_are_never_reloaded()
    {
        Fixture f;
        f.tick(f.p->t5CribChk);
        f.w->db().execute(QStringLiteral("UPDATE Equipment SET Cradle = 1"));
        f.w->SSTab1()->setCurrentIndex(0);
        f.w->SSTab1()->setCurrentIndex(4);
        QCOMPARE(f.ticked(), QStringList{"t5CribChk"});
        QCOMPARE(f.equipmentRows(), QStringList{equipmentRow({"Cradle"})});
        f.click(f.p->t5Updatechecklist);
        QCOMPARE(f.equipmentRows(), QStringList{equipmentRow({"Crib"})});
    }

    void only_the_first_equipment_row_counts()
    {
        Fixture f({}, {}, [](PlannerDb &db) {
            db.execute(QStringLiteral("UPDATE Equipment SET Crib = 1"));
            db.execute(QStringLiteral("INSERT INTO Equipment (Lamp, Jumper) VALUES (1, 1)"));
        });
        QCOMPARE(f.ticked(), QStringList{"t5CribChk"});
        f.tick(f.p->t5CradleChk);
        f.click(f.p->t5Updatechecklist);
        QCOMPARE(f.equipmentRows(), (QStringList{equipmentRow({"Crib", "Cradle"}), equipmentRow({"Lamp", "Jumper"})}));
    }

    // A damaged file: the row gone, or the whole table.
    void equipment_without_its_row_is_written_again()
    {
        Fixture f(Wishes, {}, [](PlannerDb &db) { db.execute(QStringLiteral("DELETE FROM Equipment")); });
        QVERIFY(f.ticked().isEmpty());
        QVERIFY(f.env.dialogs.messages.isEmpty());
        QCOMPARE(f.lines().size(), 3);
        f.tick(f.p->t5LampChk);
        f.click(f.p->t5Updatechecklist);
        f.click(f.p->t5Updatechecklist);
        QCOMPARE(f.equipmentRows(), QStringList{equipmentRow({"Lamp"})});
        QVERIFY(f.env.dialogs.messages.isEmpty());
    }
    void equipment_table_gone_leaves_the_lists_usable()
    {
        Fixture f(Wishes, {}, [](PlannerDb &db) { db.execute(QStringLiteral("DROP TABLE Equipment")); });
        QCOMPARE(f.env.dialogs.messages.size(), 1);
        QCOMPARE(f.env.dialogs.messages.first().icon, MsgIcon::Stop);
        QVERIFY(f.ticked().isEmpty());
        QCOMPARE(f.lines(), (QStringList{"Bib", "Crib sheet", "Zipper suit"}));
        f.add(QStringLiteral("Mittens"));
        QCOMPARE(f.wishRows().size(), 4);
        QCOMPARE(f.env.dialogs.messages.size(), 1);
    }

    // The item side follows the chosen list; the rest of the page stays.
    void choosing_a_list_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("amountCaption");
        QTest::addColumn<QString>("costCaption");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("Baby Clothes") << BabyClothes << "Amount Needed:" << "On hand:" << QStringList{"Hat", "Socks"};
        QTest::newRow("Baby Misc.") << BabyMisc << "Amount Needed:" << "On hand:" << QStringList{};
        QTest::newRow("Maternity Clothes") << Maternity << "Amount Needed:" << "On hand:" << QStringList{"Socks"};
        QTest::newRow("Wish List") << WishListPage::WishList << "Category:" << "Cost of Item:"
                                   << QStringList{"Bib", "Crib sheet", "Zipper suit"};
    }
    void choosing_a_list()
    {
        QFETCH(QString, list);
        QFETCH(QString, amountCaption);
        QFETCH(QString, costCaption);
        QFETCH(QStringList, lines);
        // Hat is stored after Socks: the list sorts by name.
        Fixture f(Wishes, {{"Socks", BabyClothes, "4", "1"}, {"Socks", Maternity, "2", "0"}, {"Hat", BabyClothes, "1", "0"}});
        f.clickLine(0);
        f.p->t5HaveItemChk->setChecked(true);
        f.p->t5NecessityChk->setChecked(true);
        // Away and back again, so the wish list is chosen by the user too.
        f.pick(list == BabyClothes ? Maternity : BabyClothes);
        f.pick(list);
        const bool wish = list == WishListPage::WishList;
        QCOMPARE(f.p->t5ListCategoryLbl->text(), list);
        QCOMPARE(f.p->t5ItemCategoryLbl->text(), amountCaption);
        QCOMPARE(f.p->t5ItemCostLbl->text(), costCaption);
        QCOMPARE(f.p->t5HaveItemChk->isVisible(), wish);
        QCOMPARE(f.p->t5NecessityChk->isVisible(), wish);
        // Hidden on the way, they come back clear.
        QVERIFY(!f.p->t5HaveItemChk->isChecked());
        QVERIFY(!f.p->t5NecessityChk->isChecked());
        QCOMPARE(f.fields(), QStringList(3));
        QCOMPARE(f.lines(), lines);
        QVERIFY(!selectedLine(f.p->t5WishItemsLst));
        // The name stays locked and the delete button shown.
        QVERIFY(!f.p->t5WishItem->isEnabled());
        QVERIFY(!f.p->t5DeleteFromList->isHidden());
        // Screen readers hear the captions as shown, and the selector by one
        // name whatever list it shows.
        QCOMPARE(accessible(f.p->t5Category).name, amountCaption);
        QCOMPARE(accessible(f.p->t5ItemCost).name, costCaption);
        QCOMPARE(accessible(f.p->t5WishItem).name, QStringLiteral("Item:"));
        const Accessible selector = accessible(f.p->t5SelectlistCombo);
        QCOMPARE(selector.role, QAccessible::ComboBox);
        QCOMPARE(f.p->t5SelectlistCombo->accessibleName(), QStringLiteral("Choose a list"));
        QCOMPARE(selector.value, list);
        QCOMPARE(child<QLabel>(f.p, "t5ItemCategoryLbl")->buddy(), f.p->t5Category);
        QCOMPARE(child<QLabel>(f.p, "t5ItemCostLbl")->buddy(), f.p->t5ItemCost);
        QVERIFY(f.env.dialogs.messages.isEmpty());
    }

    void loading_a_wish_item()
    {
        Fixture f(Wishes);
        f.clickLine(0);
        QCOMPARE(f.fields(), (QStringList{"Bib", "Feeding", "2.50"}));
        QVERIFY(f.p->t5HaveItemChk->isChecked());
        QVERIFY(!f.p->t5NecessityChk->isChecked());
        QVERIFY(!f.p->t5WishItem->isEnabled());
        QVERIFY(!f.p->t5DeleteFromList->isHidden());
        f.clickLine(2);
        QCOMPARE(f.fields(), (QStringList{"Zipper suit", "Clothes", "15.00"}));
        QVERIFY(!f.p->t5HaveItemChk->isChecked());
        QVERIFY(f.p->t5NecessityChk->isChecked());
        // Loading never writes.
        QCOMPARE(f.wishRows()[1], QStringLiteral("Bib|1|0|Feeding|2.5"));
    }

    void add_then_edit_the_same_item()
    {
        Fixture f(Wishes);
        f.click(f.p->t5cAddItem);
        QVERIFY(f.p->AddingNewItem);
        QCOMPARE(f.w->focusWidget(), f.p->t5WishItem);
        f.fill(QStringLiteral("Baby bath"), QStringLiteral("Bathing"), QStringLiteral("12.5"));
        f.tick(f.p->t5HaveItemChk);
        f.save();
        QCOMPARE(f.wishRows().last(), QStringLiteral("Baby bath|1|0|Bathing|12.5"));
        QCOMPARE(f.lines(), (QStringList{"Baby bath", "Bib", "Crib sheet", "Zipper suit"}));
        QVERIFY(!selectedLine(f.p->t5WishItemsLst));
        QCOMPARE(f.fields(), (QStringList{"Baby bath", "Bathing", "12.50"}));
        QVERIFY(f.p->t5HaveItemChk->isChecked());
        QVERIFY(!f.p->AddingNewItem);
        // A second save edits that row.
        f.p->t5Category->setText(QStringLiteral("Bath time"));
        f.save();
        QCOMPARE(f.wishRows().size(), 4);
        QCOMPARE(f.wishRows().last(), QStringLiteral("Baby bath|1|0|Bath time|12.50"));
        QVERIFY(f.env.dialogs.messages.isEmpty());
    }

    void a_category_item_belongs_to_its_list()
    {
        Fixture f({}, {{"Socks", BabyClothes, "4", "1"}});
        f.pick(BabyMisc);
        QVERIFY(f.lines().isEmpty());
        f.add(QStringLiteral("Wipes"), QStringLiteral("3"), QStringLiteral("1.5"));
        QCOMPARE(f.itemRows().last(), QStringLiteral("Wipes|Baby Misc.|3|1.5"));
        // Amounts are shown as typed.
        QCOMPARE(f.fields(), (QStringList{"Wipes", "3", "1.5"}));
        QCOMPARE(f.lines(), QStringList{"Wipes"});
        f.pick(BabyClothes);
        QCOMPARE(f.lines(), QStringList{"Socks"});
        f.pick(Maternity);
        QVERIFY(f.lines().isEmpty());
        f.pick(BabyMisc);
        f.clickLine(0);
        QCOMPARE(f.fields(), (QStringList{"Wipes", "3", "1.5"}));
    }

    // Stored as typed; shown in the cost format on the wish list only.
    void cost_format_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("12.5") << "12.5" << "12.50";
        QTest::newRow("7") << "7" << "7.00";
        QTest::newRow(".5") << ".5" << "0.50";
        QTest::newRow("no thousands separator") << "1234.5" << "1234.50";
        QTest::newRow("negative") << "-3" << "-3.00";
        QTest::newRow("rounded up") << "19.999" << "20.00";
        QTest::newRow("not a number") << "about 20" << "about 20";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("nan is no number") << "nan" << "nan";
        QTest::newRow("infinity is no number") << "Infinity" << "Infinity";
        QTest::newRow("the largest cost") << "1e9" << "1000000000.00";
    }
    void cost_format()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Fixture f;
        f.add(QStringLiteral("Crib"), QStringLiteral("Furniture"), typed);
        QCOMPARE(f.p->t5ItemCost->text(), shown);
        QCOMPARE(f.wishRows(), QStringList{"Crib|0|0|Furniture|" + typed});
        f.p->t5ItemCost->clear();
        f.clickLine(0);
        QCOMPARE(f.p->t5ItemCost->text(), shown);
        // The same text on a category list stays as it is.
        f.pick(BabyMisc);
        f.add(QStringLiteral("Crib"), typed, typed);
        QCOMPARE(f.fields(), (QStringList{"Crib", typed, typed}));
        f.clickLine(0);
        QCOMPARE(f.fields(), (QStringList{"Crib", typed, typed}));
        QVERIFY(f.env.dialogs.messages.isEmpty());
    }

    // A cost past 1,000,000,000 is refused on the wish list, new or edited:
    // nothing is stored and the typed text stays. "On hand:" of a category
    // list is no cost.
    void a_cost_out_of_range_is_refused_data()
    {
        QTest::addColumn<QString>("cost");
        QTest::addColumn<bool>("edit");
        QTest::newRow("1e308, new") << "1e308" << false;
        QTest::newRow("1e308, edited") << "1e308" << true;
        QTest::newRow("a cent past") << "1000000000.01" << false;
        QTest::newRow("far below zero") << "-1e20" << true;
    }
    void a_cost_out_of_range_is_refused()
    {
        QFETCH(QString, cost);
        QFETCH(bool, edit);
        Fixture f(Wishes);
        const QStringList before = f.wishRows();
        if (edit) {
            f.clickLine(0);
            f.p->t5ItemCost->setText(cost);
            f.save();
        } else {
            f.add(QStringLiteral("Crib"), QStringLiteral("Furniture"), cost);
        }
        QCOMPARE(f.env.dialogs.messages.size(), 1);
        QCOMPARE(f.env.dialogs.lastText(),
                 QStringLiteral("The cost \"%1\" is out of range, so the item was not saved. A cost can be at most "
                                "1,000,000,000; please type it in figures, for example 12.50.")
                     .arg(cost));
        QCOMPARE(f.env.dialogs.messages.first().icon, MsgIcon::Information);
        QCOMPARE(f.wishRows(), before);
        QCOMPARE(f.p->t5ItemCost->text(), cost);
        QVERIFY(f.p->t5ItemCost->hasFocus());
        QCOMPARE(f.p->AddingNewItem, !edit);
        // Corrected, the same save goes in.
        f.p->t5ItemCost->setText(QStringLiteral("99.5"));
        f.save();
        QCOMPARE(f.env.dialogs.messages.size(), 1);
        QCOMPARE(f.p->t5ItemCost->text(), QStringLiteral("99.50"));
        QCOMPARE(f.wishRows().size(), before.size() + (edit ? 0 : 1));
        // The same text on a category list is an amount, stored as typed.
        f.pick(BabyMisc);
        f.add(QStringLiteral("Wipes"), QStringLiteral("1"), cost);
        QCOMPARE(f.env.dialogs.messages.size(), 1);
        QCOMPARE(f.itemRows(), QStringList{"Wipes|Baby Misc.|1|" + cost});
    }

    // A save with nothing stored yet adds, "Add Item" or not.
    void a_save_into_an_empty_table_adds_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QList<BabyItem>>("stored");
        QTest::newRow("wish list") << WishListPage::WishList << QList<BabyItem>{{"Socks", BabyClothes, "1", "1"}};
        QTest::newRow("no category items at all") << BabyMisc << QList<BabyItem>{};
    }
    void a_save_into_an_empty_table_adds()
    {
        QFETCH(QString, list);
        QFETCH(QList<BabyItem>, stored);
        Fixture f({}, stored);
        f.pick(list);
        f.fill(QStringLiteral("Blanket"), QStringLiteral("2"), QStringLiteral("1"));
        f.save();
        QCOMPARE(f.lines(), QStringList{"Blanket"});
        QCOMPARE(f.wishRows().size() + f.itemRows().size(), stored.size() + 1);
        QVERIFY(f.env.dialogs.messages.isEmpty());
    }

    // A name the chosen list does not hold is added; nothing else changes.
    void an_unknown_name_in_edit_mode_is_added()
    {
        Fixture f(Wishes, {{"Blanket", BabyClothes, "2", "0"}});
        const QStringList wishes = f.wishRows(), items = f.itemRows();
        f.fill(QStringLiteral("Blanket"), QStringLiteral("Bedding"), QStringLiteral("20"));
        f.save();
        QCOMPARE(f.wishRows(), wishes + QStringList{"Blanket|0|0|Bedding|20"});
        QCOMPARE(f.itemRows(), items);
        QCOMPARE(f.lines(), (QStringList{"Bib", "Blanket", "Crib sheet", "Zipper suit"}));
        QVERIFY(f.env.dialogs.messages.isEmpty());
    }

    // The record buttons act only on what the page shows: after "Add Item"
    // no line is picked and there is nothing to delete; after a delete the
    // fields are empty and the page free, so nothing deleted comes back.
    void record_buttons_act_on_what_is_shown_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("action");  // after a click on the second line
        for (const QString &list : {WishListPage::WishList, BabyMisc})
            for (const char *action : {"add item", "delete, then save", "delete, then a new item"})
                QTest::addRow("%s, %s", qPrintable(list), action) << list << QString::fromLatin1(action);
    }
    void record_buttons_act_on_what_is_shown()
    {
        QFETCH(QString, list);
        QFETCH(QString, action);
        Fixture f(Wishes, {{"Rattle", BabyMisc, "1", "0"}, {"Mobile", BabyMisc, "1", "1"}, {"Bath", BabyMisc, "1", "0"}});
        f.pick(list);
        const QStringList wishes = f.wishRows(), items = f.itemRows();
        const auto stored = [&] { return list == WishListPage::WishList ? f.wishRows() : f.itemRows(); };
        const QStringList before = stored();
        f.clickLine(1);
        QVERIFY(!f.p->t5DeleteFromList->isHidden());
        const QString shownName = f.p->t5WishItem->text();
        if (action == u"add item") {
            f.click(f.p->t5cAddItem);
            QVERIFY(f.p->t5DeleteFromList->isHidden());
            QVERIFY(!selectedLine(f.p->t5WishItemsLst));
            QVERIFY(f.p->AddingNewItem);
            QCOMPARE(f.fields(), QStringList(3));
            QCOMPARE(stored(), before);
            QTest::keyClicks(f.p->t5WishItem, QStringLiteral("Socks"));
            f.save();
            QCOMPARE(stored().size(), before.size() + 1);
            QVERIFY(f.lines().contains(shownName));
            QVERIFY(f.env.dialogs.messages.isEmpty());
            return;
        }
        f.click(f.p->t5DeleteFromList);
        QCOMPARE(stored().size(), before.size() - 1);
        QCOMPARE(f.fields(), QStringList(3));
        QVERIFY(!f.p->t5HaveItemChk->isChecked() && !f.p->t5NecessityChk->isChecked());
        QVERIFY(f.p->t5WishItem->isEnabled());
        QVERIFY(!f.p->AddingNewItem);
        QVERIFY(f.p->t5DeleteFromList->isHidden());
        const QStringList afterDelete = stored();
        const QStringList lines = f.lines();
        if (action == u"delete, then save") {
            f.save();
            QCOMPARE(f.env.dialogs.messages.size(), 1);
            QCOMPARE(f.env.dialogs.lastText(), QStringLiteral("Please type the name of the item before you save it."));
            QCOMPARE(stored(), afterDelete);
            QCOMPARE(f.lines(), lines);
        } else {
            focusByTab(f.p->t5WishItem);
            QTest::keyClicks(f.p->t5WishItem, QStringLiteral("Socks"));
            f.save();
            QVERIFY(f.env.dialogs.messages.isEmpty());
            QCOMPARE(stored().size(), afterDelete.size() + 1);
            QVERIFY(!f.lines().contains(shownName));
            QVERIFY(f.lines().contains(QStringLiteral("Socks")));
        }
        // The other list's rows never change.
        QCOMPARE(list == WishListPage::WishList ? f.itemRows() : f.wishRows(),
                 list == WishListPage::WishList ? items : wishes);
    }

    // The wish and category lists keep the guest list's order: accents and
    // letter case decide only between names that are otherwise the same.
    void lists_keep_the_guest_lists_order()
    {
        const QStringList names = {"Zebra", "Éclair", "apple", "Ärmel", "eclair", "Ångström", "Öl"};
        const QStringList listed = {"Ångström", "apple", "Ärmel", "eclair", "Éclair", "Öl", "Zebra"};
        QList<WishItem> wish;
        QList<BabyItem> items;
        for (const QString &name : names) {
            wish << WishItem{name, false, false, {}, {}};
            items << BabyItem{name, BabyMisc, "1", "0"};
        }
        Fixture f(wish, items, [&names](PlannerDb &db) {
            for (const QString &name : names)
                db.addRow(QStringLiteral("Shower"), {{QStringLiteral("Lname"), name}, {QStringLiteral("FName"), name}});
        });
        QCOMPARE(f.lines(), listed);
        f.add(QStringLiteral("Ébène"));
        QCOMPARE(f.lines().indexOf(QStringLiteral("Ébène")), 3);
        f.pick(BabyMisc);
        QCOMPARE(f.lines(), listed);
        f.w->SSTab1()->setCurrentIndex(3);
        QStringList guests = lineTexts(f.w->showerPage()->t4GuestsLst);
        for (QString &line : guests)
            line = keyOfLine(line);
        QCOMPARE(guests, listed);
        QVERIFY(f.env.dialogs.messages.isEmpty());
    }

    // A list holds a name once; two lists may share it.
    void duplicates_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("told");  // empty: added
        const QString wish = QStringLiteral("\"%1\" is already on the Wish List, so it was not added again. Click it in "
                                            "the list to change it, or give the new item another name.");
        QTest::newRow("wish list, same name") << WishListPage::WishList << "Socks" << wish.arg("Socks");
        QTest::newRow("wish list, other case") << WishListPage::WishList << "SOCKS" << wish.arg("SOCKS");
        QTest::newRow("same category") << BabyClothes << "Socks"
                                       << "\"Socks\" is already on the Baby Clothes list, so it was not added again. "
                                          "Click it in the list to change it, or give the new item another name.";
        QTest::newRow("another category") << Maternity << "Socks" << "";
        QTest::newRow("a new name") << WishListPage::WishList << "Socks 2" << "";
    }
    void duplicates()
    {
        QFETCH(QString, list);
        QFETCH(QString, name);
        QFETCH(QString, told);
        const bool refused = !told.isEmpty();
        Fixture f({{"Socks", false, false, "Clothes", "3"}}, {{"Socks", BabyClothes, "4", "1"}});
        const int before = int(f.wishRows().size() + f.itemRows().size());
        f.pick(list);
        f.add(name, QStringLiteral("9"), QStringLiteral("9"));
        QCOMPARE(f.wishRows().size() + f.itemRows().size(), before + (refused ? 0 : 1));
        QCOMPARE(f.env.dialogs.messages.size(), refused ? 1 : 0);
        if (!refused)
            return;
        const RecordingDialogs::Message &m = f.env.dialogs.messages.first();
        QCOMPARE(m.text, told);
        QCOMPARE(m.icon, MsgIcon::Information);
        QCOMPARE(f.fields(), (QStringList{name, "9", "9"}));
        QVERIFY(f.p->AddingNewItem);
        // Renamed, it goes in.
        f.p->t5WishItem->setText(QStringLiteral("Ankle socks"));
        f.save();
        QCOMPARE(f.wishRows().size() + f.itemRows().size(), before + 1);
        QCOMPARE(f.lines().first(), QStringLiteral("Ankle socks"));
    }

    void a_name_is_needed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   ";
    }
    void a_name_is_needed()
    {
        QFETCH(QString, name);
        Fixture f;
        f.add(name, QStringLiteral("Bedding"), QStringLiteral("5"));
        QVERIFY(f.wishRows().isEmpty());
        QCOMPARE(f.env.dialogs.messages.size(), 1);
        QCOMPARE(f.env.dialogs.lastText(), QStringLiteral("Please type the name of the item before you save it."));
        QCOMPARE(f.fields(), (QStringList{name, "Bedding", "5"}));
    }
    // A list chosen after an item was loaded keeps the name field locked:
    // asked for a name, the user can type it there, and the amounts typed
    // meanwhile are kept.
    void a_name_asked_for_can_be_typed()
    {
        Fixture f(Wishes);
        f.clickLine(0);
        f.pick(BabyClothes);
        QVERIFY(!f.p->t5WishItem->isEnabled());
        f.p->t5Category->setText(QStringLiteral("6"));
        f.p->t5ItemCost->setText(QStringLiteral("2"));
        f.save();
        QCOMPARE(f.env.dialogs.lastText(), QStringLiteral("Please type the name of the item before you save it."));
        QVERIFY(f.p->t5WishItem->isEnabled());
        QCOMPARE(QApplication::focusWidget(), f.p->t5WishItem);
        QTest::keyClicks(f.p->t5WishItem, QStringLiteral("Socks"));
        f.save();
        QCOMPARE(f.itemRows(), QStringList{"Socks|Baby Clothes|6|2"});
        QCOMPARE(f.lines(), QStringList{"Socks"});
        QCOMPARE(f.wishRows().size(), 3);
        QCOMPARE(f.env.dialogs.messages.size(), 1);
    }


    // The same name in two category lists: each line finds its own row.
    void same_name_in_two_categories()
    {
        Fixture f({}, {{"Socks", Maternity, "5", "0"}, {"Socks", BabyClothes, "2", "1"}, {"Hat", BabyClothes, "1", "1"}});
        f.pick(BabyClothes);
        f.clickLine(1);
        QCOMPARE(f.fields(), (QStringList{"Socks", "2", "1"}));
        f.p->t5Category->setText(QStringLiteral("3"));
        f.save();
        QCOMPARE(f.itemRows(), (QStringList{"Socks|Maternity Clothes|5|0", "Socks|Baby Clothes|3|1", "Hat|Baby Clothes|1|1"}));
        f.pick(Maternity);
        f.clickLine(0);
        QCOMPARE(f.fields(), (QStringList{"Socks", "5", "0"}));
        f.pick(BabyClothes);
        f.clickLine(1);
        f.click(f.p->t5DeleteFromList);
        QCOMPARE(f.itemRows(), (QStringList{"Socks|Maternity Clothes|5|0", "Hat|Baby Clothes|1|1"}));
        QVERIFY(f.env.dialogs.messages.isEmpty());
    }

    void delete_removes_the_clicked_item_only()
    {
        Fixture f(Wishes);
        f.clickLine(1);
        f.click(f.p->t5DeleteFromList);
        QCOMPARE(f.lines(), (QStringList{"Bib", "Zipper suit"}));
        QCOMPARE(f.wishRows(), (QStringList{"Zipper suit|0|1|Clothes|15", "Bib|1|0|Feeding|2.5"}));
        QVERIFY(f.p->t5DeleteFromList->isHidden());
        QVERIFY(!selectedLine(f.p->t5WishItemsLst));
        // Nothing of the deleted item stays on the page.
        QCOMPARE(f.fields(), QStringList(3));
        QVERIFY(f.env.dialogs.messages.isEmpty());
    }

    void delete_with_no_line_picked_deletes_nothing()
    {
        Fixture f(Wishes, {{"Socks", BabyClothes, "4", "1"}});
        f.clickLine(0);
        f.pick(BabyClothes);
        QVERIFY(!f.p->t5DeleteFromList->isHidden());
        f.click(f.p->t5DeleteFromList);
        QVERIFY(f.p->t5DeleteFromList->isHidden());
        QCOMPARE(f.wishRows().size(), 3);
        QCOMPARE(f.itemRows().size(), 1);
        QCOMPARE(f.lines(), QStringList{"Socks"});
        QVERIFY(f.env.dialogs.messages.isEmpty());
    }

    // "Add Item", then a click on an item: the save edits that item.
    void loading_ends_adding()
    {
        Fixture f(Wishes);
        f.click(f.p->t5cAddItem);
        f.clickLine(2);
        QVERIFY(!f.p->AddingNewItem);
        f.p->t5Category->setText(QStringLiteral("Outdoor"));
        f.save();
        QVERIFY(f.env.dialogs.messages.isEmpty());
        QCOMPARE(f.wishRows(), (QStringList{"Zipper suit|0|1|Outdoor|15.00", "Bib|1|0|Feeding|2.5",
                                            "Crib sheet|0|0|Bedding|abc"}));
        QCOMPARE(f.p->t5Category->text(), QStringLiteral("Outdoor"));
    }

    // Whatever is typed or pasted is stored and shown back exactly.
    void texts_are_kept_exactly_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("text");
        const QList<std::pair<const char *, QString>> texts = {
            {"quotes", QStringLiteral("O'Brien's \"best\" \\ `mat`")},
            {"SQL", QStringLiteral("x'); DROP TABLE Wish_List; --")},
            {"100,000 characters", QString(100000, u'w')},
            {"emoji", QStringLiteral("🍼 bottle 👶🏽")},
            {"right to left", QStringLiteral("שמיכה לתינוק")},
        };
        for (const QString &list : {WishListPage::WishList, BabyMisc})
            for (const auto &[name, text] : texts)
                QTest::addRow("%s, %s", qPrintable(list), name) << list << text;
    }
    void texts_are_kept_exactly()
    {
        QFETCH(QString, list);
        QFETCH(QString, text);
        Fixture f;
        f.pick(list);
        const QString cost = text + u'2';
        f.add(text, text + u'1', cost);
        QVERIFY(f.env.dialogs.messages.isEmpty());
        const QList<QSqlRecord> rows =
            f.w->db().select(list == WishListPage::WishList ? QStringLiteral("SELECT Item, Category, Item_Cost FROM Wish_List")
                                                            : QStringLiteral("SELECT Item, Number_Needed, On_Hand FROM Baby_Items"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].value(0).toString(), text);
        QCOMPARE(rows[0].value(1).toString(), text + u'1');
        QCOMPARE(rows[0].value(2).toString(), cost);
        QCOMPARE(f.lines(), QStringList{text});
        f.fill({}, {}, {});
        f.clickLine(0);
        QCOMPARE(f.fields(), (QStringList{text, text + u'1', cost}));
        // Saved again, nothing changes.
        f.save();
        QCOMPARE(f.wishRows().size() + f.itemRows().size(), 1);
    }

    void a_read_only_file_loses_nothing_on_screen()
    {
        Fixture f(Wishes);
        f.env.closeWindow();
        const QByteArray before = fileHash(f.env.dbPath());
        f.env.platform.readOnlyDatabase = true;
        f.start();
        QCOMPARE(f.lines().size(), 3);
        f.click(f.p->t5cAddItem);
        f.fill(QStringLiteral("Mittens"), QStringLiteral("Clothes"), QStringLiteral("4"));
        f.save();
        f.clickLine(0);
        f.click(f.p->t5DeleteFromList);
        f.tick(f.p->t5CribChk);
        f.click(f.p->t5Updatechecklist);
        QCOMPARE(f.env.dialogs.messages.size(), 3);
        for (const RecordingDialogs::Message &m : f.env.dialogs.messages) {
            QCOMPARE(m.icon, MsgIcon::Stop);
            QVERIFY2(m.text.contains(QStringLiteral("can only be read")), qPrintable(m.text));
        }
        QCOMPARE(f.lines(), (QStringList{"Bib", "Crib sheet", "Zipper suit"}));
        QVERIFY(f.p->t5CribChk->isChecked());
        QVERIFY(!f.p->t5DeleteFromList->isHidden());
        f.env.closeWindow();
        QCOMPARE(fileHash(f.env.dbPath()), before);
    }

    void a_locked_file_is_told_and_the_save_can_be_repeated()
    {
        Fixture f;
        // Waiting for the other program is the engine's part; not for long here.
        f.w->db().execute(QStringLiteral("PRAGMA busy_timeout = 100"));
        f.click(f.p->t5cAddItem);
        f.fill(QStringLiteral("Mittens"), QStringLiteral("Clothes"), QStringLiteral("4"));
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            other.setDatabaseName(f.env.dbPath());
            QVERIFY(other.open());
            QSqlQuery(other).exec(QStringLiteral("BEGIN EXCLUSIVE"));
            f.save();
            QSqlQuery(other).exec(QStringLiteral("COMMIT"));
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        QCOMPARE(f.env.dialogs.messages.size(), 1);
        QVERIFY2(f.env.dialogs.lastText().contains(QStringLiteral("in use by another program")),
                 qPrintable(f.env.dialogs.lastText()));
        QCOMPARE(f.fields(), (QStringList{"Mittens", "Clothes", "4"}));
        QVERIFY(f.p->AddingNewItem);
        f.save();
        QCOMPARE(f.wishRows(), QStringList{"Mittens|0|0|Clothes|4"});
        QCOMPARE(f.env.dialogs.messages.size(), 1);
    }

    // --- by keyboard ---

    void focus_order()
    {
        Fixture f;
        const QStringList expected = {
            "t5ChairChk",     "t5DresserChk",     "t5PlayPenChk",       "t5CribChk",      "t5MatressChk",
            "t5MonitorChk",   "t5CradleChk",      "t5JumperChk",        "t5highchairChk", "t5nightlightChk",
            "t5BassinetChk",  "t5HamperChk",      "t5MobilesChk",       "t5SwingChk",     "t5ChangingTableChk",
            "t5CarSeatChk",   "t5StrollerChk",    "t5DiaperBagChk",     "t5LampChk",      "t5backpackChk",
            "t5Updatechecklist", "Command1",      "t5SelectlistCombo",  "t5WishItem",     "t5HaveItemChk",
            "t5NecessityChk", "t5Category",       "t5ItemCost",         "t5cAddItem",     "t5cUpdateRecord",
            "t5WishItemsLst"};
        focusByTab(f.p->t5ChairChk);
        QStringList seen{QApplication::focusWidget()->objectName()};
        while (seen.size() < expected.size()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(seen, expected);
    }

    void focus_selects_whole_text_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *n : {"t5WishItem", "t5Category", "t5ItemCost"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }
    void focus_selects_whole_text()
    {
        QFETCH(QString, name);
        Fixture f;
        auto *field = child<QLineEdit>(f.p, name.toLatin1().constData());
        field->setText(QStringLiteral("Crib sheet"));
        focusByTab(field);
        QTest::keyClicks(field, QStringLiteral("7"));
        QCOMPARE(field->text(), QStringLiteral("7"));
    }

    // A whole round by keys alone: tick, store the ticks, add an item,
    // choose it again with the arrow keys.
    void keyboard_alone()
    {
        Fixture f(Wishes);
        focusByTab(f.p->t5CribChk);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        const auto tabTo = [&](QWidget *target) {
            for (int i = 0; i < 80 && QApplication::focusWidget() != target; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCoreApplication::processEvents();
            QCOMPARE(QApplication::focusWidget(), target);
        };
        tabTo(f.p->t5Updatechecklist);
        QTest::keyClick(f.p->t5Updatechecklist, Qt::Key_Space);
        QCOMPARE(f.equipmentRows(), QStringList{equipmentRow({"Crib"})});

        tabTo(f.p->t5cAddItem);
        QTest::keyClick(f.p->t5cAddItem, Qt::Key_Space);
        QCOMPARE(QApplication::focusWidget(), f.p->t5WishItem);
        QTest::keyClicks(f.p->t5WishItem, QStringLiteral("Bottles"));
        QTest::keyClick(f.p->t5WishItem, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(f.p->t5NecessityChk, Qt::Key_Space);
        tabTo(f.p->t5ItemCost);
        QTest::keyClicks(f.p->t5ItemCost, QStringLiteral("8.5"));
        tabTo(f.p->t5cUpdateRecord);
        QTest::keyClick(f.p->t5cUpdateRecord, Qt::Key_Space);
        QCOMPARE(f.wishRows().last(), QStringLiteral("Bottles|0|1||8.5"));
        QCOMPARE(f.p->t5ItemCost->text(), QStringLiteral("8.50"));

        tabTo(f.p->t5WishItemsLst);
        QTest::keyClick(f.p->t5WishItemsLst, Qt::Key_Down);
        QCOMPARE(f.fields(), (QStringList{"Bib", "Feeding", "2.50"}));
        QTest::keyClick(f.p->t5WishItemsLst, Qt::Key_Down);
        QCOMPARE(f.fields(), (QStringList{"Bottles", "", "8.50"}));
        QVERIFY(f.p->t5NecessityChk->isChecked());
        // The selector by keys as well.
        tabTo(f.p->t5SelectlistCombo);
        QTest::keyClick(f.p->t5SelectlistCombo, Qt::Key_Down);
        QCOMPARE(f.p->t5ListCategoryLbl->text(), BabyClothes);
        QVERIFY(f.env.dialogs.messages.isEmpty());
    }
};

QTEST_MAIN(TestWishList)
#include "tst_wishlist.moc"
