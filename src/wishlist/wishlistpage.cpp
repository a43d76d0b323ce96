#include "wishlist/wishlistpage.h"

#include "wishlist/equipment.h"
#include "ui/entryfields.h"
#include "ui/listorder.h"
#include "ui/recordlist.h"
#include "ui/widgets.h"
#include "data/plannerdb.h"
#include "data/reported.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <cmath>

namespace nurvane {

const QStringList WishListPage::Lists = {
    WishList, QStringLiteral("Baby Clothes"), QStringLiteral("Baby Misc."), QStringLiteral("Maternity Clothes")};

namespace {

const QString WishTable = QStringLiteral("Wish_List");
const QString ItemsTable = QStringLiteral("Baby_Items");
const QString Equipment = QStringLiteral("Equipment");

const QString NoName = QStringLiteral("Please type the name of the item before you save it.");
const QString CostOutOfRange = QStringLiteral(
    "The cost \"%1\" is out of range, so the item was not saved. A cost can be at most 1,000,000,000; please type "
    "it in figures, for example 12.50.");

QString alreadyListed(const QString &name, const QString &list)
{
    // "the Wish List", but "the Baby Clothes list".
    const QString where = list == WishListPage::WishList ? list : list + QStringLiteral(" list");
    return QStringLiteral("\"%1\" is already on the %2, so it was not added again. Click it in the list to "
                          "change it, or give the new item another name.")
        .arg(quotedForMessage(name), where);
}

QCheckBox *checkBox(QWidget *page, const char *name, const QString &caption, QRect r)
{
    // Captions are stored with two leading spaces; a screen reader gets the
    // words alone.
    auto *box = new QCheckBox(QStringLiteral("  ") + caption, page);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(r);
    box->setAccessibleName(caption);
    return box;
}


// A field's caption and the name a screen reader gives the field change
// together.
void setCaptionOf(QLabel *label, QLineEdit *field, const QString &text)
{
    label->setText(text);
    label->resize(std::max(label->width(), label->fontMetrics().horizontalAdvance(text) + 2), label->height());
    field->setAccessibleName(text);
}

} // namespace

WishListPage::WishListPage(PageContext ctx, QWidget *page) : QWidget(page), ctx_(ctx)
{
    setObjectName(QStringLiteral("WishListPage"));
    setGeometry(page->rect());
    QWidget *p = this;

    // The check list: the frame first, so the boxes stack above it.
    auto *shape7 = new RectShape(p);
    shape7->setObjectName(QStringLiteral("Shape7"));
    shape7->setGeometry(twipsRect(240, 600, 3855, 3975));
    QLabel *label36 = caption(p, "Label36", QStringLiteral("Baby Equipment Check List"), twipsRect(240, 240, 3855, 255));
    QFont bold = label36->font();
    bold.setBold(true);
    label36->setFont(bold);
    for (const EquipmentPiece &piece : EquipmentPieces)
        this->*piece.box = checkBox(p, piece.name, QString::fromLatin1(piece.caption),
                                    twipsRect(piece.right ? 2280 : 480, 840 + 360 * (piece.row - 1), 1695, 255));
    t5Updatechecklist = pushButton(p, "t5Updatechecklist", QStringLiteral("Update Checklist"), twipsRect(240, 4800, 2175, 375));
    Command1 = pushButton(p, "Command1", QStringLiteral("Print Lists"), twipsRect(2520, 4800, 1575, 375));

    // The lists.
    t5SelectlistCombo = new QComboBox(p);
    t5SelectlistCombo->setObjectName(QStringLiteral("t5SelectlistCombo"));
    t5SelectlistCombo->setGeometry(twipsRect(4680, 240, 1575, 315));
    // The selector offers its four lists only: a typed name would start a
    // list no one can choose again.
    t5SelectlistCombo->setEditable(false);
    t5SelectlistCombo->setAccessibleName(QStringLiteral("Choose a list"));
    t5ListCategoryLbl = caption(p, "t5ListCategoryLbl", WishList, twipsRect(6360, 240, 1815, 255));
    t5ListCategoryLbl->setFont(bold);

    t5WishItem = captionedField(p, "t5WishItem", "Label38", QStringLiteral("Item:"), 4680, 960, 3495);
    t5HaveItemChk = checkBox(p, "t5HaveItemChk", QStringLiteral("Have Item"), twipsRect(4680, 1440, 1575, 255));
    t5NecessityChk = checkBox(p, "t5NecessityChk", QStringLiteral("Necessity"), twipsRect(6600, 1440, 1575, 255));
    t5Category = captionedField(p, "t5Category", "t5ItemCategoryLbl", QStringLiteral("Category:"), 4680, 2160, 1575);
    t5ItemCost = captionedField(p, "t5ItemCost", "t5ItemCostLbl", QStringLiteral("Cost of Item:"), 6600, 2160, 1575);
    t5ItemCategoryLbl = findChild<QLabel *>(QStringLiteral("t5ItemCategoryLbl"));
    t5ItemCostLbl = findChild<QLabel *>(QStringLiteral("t5ItemCostLbl"));
    t5cAddItem = pushButton(p, "t5cAddItem", QStringLiteral("Add Item"), twipsRect(4680, 2640, 1575, 375));
    t5cUpdateRecord = pushButton(p, "t5cUpdateRecord", QStringLiteral("Update Record"), twipsRect(6600, 2640, 1575, 375));
    t5DeleteFromList = pushButton(p, "t5DeleteFromList", QStringLiteral("Delete From List"), twipsRect(6600, 3120, 1575, 375));
    t5DeleteFromList->hide();
    QLabel *label41 = caption(p, "Label41", QStringLiteral("Wish List Items:"), twipsRect(4680, 3600, 3495, 255));
    t5WishItemsLst = new QListWidget(p);
    t5WishItemsLst->setObjectName(QStringLiteral("t5WishItemsLst"));
    t5WishItemsLst->setGeometry(twipsRect(4680, 3840, 3495, 1230));
    t5WishItemsLst->setSelectionMode(QAbstractItemView::SingleSelection);
    t5WishItemsLst->setUniformItemSizes(true);
    label41->setBuddy(t5WishItemsLst);
    t5WishItemsLst->setAccessibleName(label41->text());

    // Down the left column, then the right one, then the list side from top
    // to bottom.
    QList<QWidget *> order;
    for (bool right : {false, true})
        for (int row = 1; row <= 10; ++row)
            for (const EquipmentPiece &piece : EquipmentPieces)
                if (piece.right == right && piece.row == row)
                    order << this->*piece.box;
    order << t5Updatechecklist << Command1 << t5SelectlistCombo << t5WishItem << t5HaveItemChk << t5NecessityChk
          << t5Category << t5ItemCost << t5cAddItem << t5cUpdateRecord << t5DeleteFromList << t5WishItemsLst;
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
    for (QLineEdit *field : {t5WishItem, t5Category, t5ItemCost})
        attachSelectAll(field);

    connect(t5Updatechecklist, &QPushButton::clicked, this, [this] { reported([this] { SaveEquipmentChecklist(); }); });
    connect(Command1, &QPushButton::clicked, this, &WishListPage::PrintLists);
    // `activated` is a user's pick, by mouse or keys, also of the entry
    // already shown; where the program selects an entry it runs the handler.
    connect(t5SelectlistCombo, &QComboBox::activated, this, &WishListPage::listChosen);
    onLineClicked(t5WishItemsLst, this, [this] { itemClicked(); });
    connect(t5cAddItem, &QPushButton::clicked, this, &WishListPage::AddItem);
    connect(t5cUpdateRecord, &QPushButton::clicked, this, &WishListPage::updateRecord);
    connect(t5DeleteFromList, &QPushButton::clicked, this, [this] { reported([this] { DeleteFromList(); }); });
}

template <class Fn>
bool WishListPage::reported(Fn &&fn)
{
    return runReported(ctx_.dialogs(), std::forward<Fn>(fn));
}

bool WishListPage::onWishList() const
{
    return t5SelectlistCombo->currentText() == WishList;
}

// --- the equipment check list ---

void WishListPage::LoadEquipmentChecklist()
{
    ctx_.state.WishPageLoaded = true;
    // A damaged check list is told on its own and leaves the lists usable.
    reported([this] {
        QList<QSqlRecord> rows;
        {
            PlannerDb::Transaction t(ctx_.db);
            rows = ctx_.db.select(QStringLiteral("Select * From Equipment"));
            t.commit();
        }
        // Without its row every box stays clear; the next save writes it.
        if (rows.isEmpty())
            return;
        for (const EquipmentPiece &piece : EquipmentPieces)
            if (PlannerDb::yes(rows.first(), QString::fromLatin1(piece.column)))
                (this->*piece.box)->setChecked(true);
    });
    if (t5SelectlistCombo->count() == 0)
        return;
    t5SelectlistCombo->setCurrentIndex(0);
    listChosen();
}

void WishListPage::SaveEquipmentChecklist()
{
    PlannerDb::Values values;
    for (const EquipmentPiece &piece : EquipmentPieces)
        values.append({QString::fromLatin1(piece.column), (this->*piece.box)->isChecked()});
    PlannerDb::Transaction t(ctx_.db);
    if (!ctx_.db.editFirstRow(Equipment, values))
        ctx_.db.addRow(Equipment, values);
    t.commit();
}

// --- the lists ---

void WishListPage::listChosen()
{
    const QString list = t5SelectlistCombo->currentText();
    const bool wish = list == WishList;
    t5ListCategoryLbl->setText(list);
    // The caption above the items stays "Wish List Items:" for every list; a
    // screen reader hears which list they are.
    t5WishItemsLst->setAccessibleName(list + QStringLiteral(" Items:"));
    setCaptionOf(t5ItemCategoryLbl, t5Category, wish ? QStringLiteral("Category:") : QStringLiteral("Amount Needed:"));
    setCaptionOf(t5ItemCostLbl, t5ItemCost, wish ? QStringLiteral("Cost of Item:") : QStringLiteral("On hand:"));
    if (!wish) {
        t5HaveItemChk->setChecked(false);
        t5NecessityChk->setChecked(false);
    }
    t5HaveItemChk->setVisible(wish);
    t5NecessityChk->setVisible(wish);
    t5WishItem->clear();
    t5Category->clear();
    t5ItemCost->clear();
    shown_.reset();
    reported([this] { FillItemList(); });
}

void WishListPage::FillItemList()
{
    const QString list = t5SelectlistCombo->currentText();
    QList<KeyedLine> lines;
    const auto line = [&lines](const PlannerDb::ListRow &row) { lines.append({row.text(1), row.number(0)}); };
    PlannerDb::Transaction t(ctx_.db);
    if (list == WishList)
        ctx_.db.forEachListRow(QStringLiteral("Select rowid, Item From Wish_List Order by Item"), {}, line);
    else
        ctx_.db.forEachListRow(QStringLiteral("Select rowid, Item From Baby_Items Where Category = ? Order by Item"),
                               {list}, line);
    t.commit();
    // The engine folds only ASCII letters; the lists' order folds them all.
    replaceLines(t5WishItemsLst, ListOrder::arranged(lines, [](const KeyedLine &l) { return l.text; }));
}

void WishListPage::itemClicked()
{
    // A stored item keeps its name.
    t5WishItem->setEnabled(false);
    reported([this] {
        LoadSelectedItem();
        if (onWishList())
            t5ItemCost->setText(costText(t5ItemCost->text()));
    });
}

void WishListPage::LoadSelectedItem()
{
    const QListWidgetItem *line = selectedLine(t5WishItemsLst);
    if (!line)
        return;
    const QString list = t5SelectlistCombo->currentText();
    const bool wish = list == WishList;
    const QVariant row = lineKey(line);
    QList<QSqlRecord> rows;
    {
        PlannerDb::Transaction t(ctx_.db);
        rows = ctx_.db.select(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(wish ? WishTable : ItemsTable),
                              {row});
        t.commit();
    }
    // Gone behind the program's back: the page stays as it is.
    if (rows.isEmpty())
        return;
    const QSqlRecord &r = rows.first();
    const auto text = [&r](const char *column) { return PlannerDb::text(r, QString::fromLatin1(column)); };
    t5WishItem->setText(text("Item"));
    if (wish) {
        t5HaveItemChk->setChecked(PlannerDb::yes(r, QStringLiteral("Have_Item")));
        t5NecessityChk->setChecked(PlannerDb::yes(r, QStringLiteral("Necessity")));
        t5Category->setText(text("Category"));
        t5ItemCost->setText(text("Item_Cost"));
    } else {
        t5Category->setText(text("Number_Needed"));
        t5ItemCost->setText(text("On_Hand"));
    }
    shown_ = ShownItem{list, row, t5WishItem->text()};
    // The fields now show a stored item: the next save edits it.
    AddingNewItem = false;
    t5DeleteFromList->show();
}

void WishListPage::clearFields()
{
    t5WishItem->setEnabled(true);
    t5WishItem->clear();
    t5HaveItemChk->setChecked(false);
    t5NecessityChk->setChecked(false);
    t5Category->clear();
    t5ItemCost->clear();
    shown_.reset();
}

void WishListPage::AddItem()
{
    clearFields();
    // The new item is no line of the list, so nothing can be deleted until
    // one is picked.
    selectNoLine(t5WishItemsLst);
    t5DeleteFromList->hide();
    AddingNewItem = true;
    t5WishItem->setFocus();
}

QVariant WishListPage::rowToEdit(const QString &list, const QString &name) const
{
    if (shown_ && shown_->list == list && shown_->name == name)
        return shown_->row;
    const QList<QSqlRecord> rows =
        list == WishList
            ? ctx_.db.select(QStringLiteral("SELECT rowid FROM Wish_List WHERE Item = ? ORDER BY rowid LIMIT 1"), {name})
            : ctx_.db.select(
                  QStringLiteral("SELECT rowid FROM Baby_Items WHERE Item = ? AND Category = ? ORDER BY rowid LIMIT 1"),
                  {name, list});
    return rows.isEmpty() ? QVariant() : rows.first().value(0);
}

bool WishListPage::SaveItem()
{
    const QString list = t5SelectlistCombo->currentText();
    const bool wish = list == WishList;
    const QString table = wish ? WishTable : ItemsTable;
    const QString name = t5WishItem->text();
    // An item without a name could never be told apart in its list.
    if (name.trimmed().isEmpty()) {
        ctx_.dialogs().message(NoName, MsgIcon::Information);
        // A list chosen after a load leaves the field locked; the name goes
        // there, and what else was typed stays.
        t5WishItem->setEnabled(true);
        t5WishItem->setFocus();
        return false;
    }
    // A larger cost could not be shown in the cost format as the number it
    // is, and would change with every save.
    if (const std::optional<double> cost = costNumber(t5ItemCost->text()); wish && cost && std::abs(*cost) > MaxCost) {
        ctx_.dialogs().message(CostOutOfRange.arg(quotedForMessage(t5ItemCost->text())), MsgIcon::Information);
        t5ItemCost->setFocus();
        return false;
    }
    const PlannerDb::Values values =
        wish ? PlannerDb::Values{{QStringLiteral("Have_Item"), t5HaveItemChk->isChecked()},
                                 {QStringLiteral("Necessity"), t5NecessityChk->isChecked()},
                                 {QStringLiteral("Category"), t5Category->text()},
                                 {QStringLiteral("Item_Cost"), t5ItemCost->text()}}
             : PlannerDb::Values{{QStringLiteral("Category"), list},
                                 {QStringLiteral("Number_Needed"), t5Category->text()},
                                 {QStringLiteral("On_Hand"), t5ItemCost->text()}};
    QVariant row;
    bool added = false;
    {
        PlannerDb::Transaction t(ctx_.db);
        const bool adding = AddingNewItem || ctx_.db.rowCount(table) == 0;
        row = rowToEdit(list, name);
        if (adding && row.isValid()) {
            t.commit();
            ctx_.dialogs().message(alreadyListed(name, list), MsgIcon::Information);
            return false;
        }
        // A name the list does not hold becomes a new item; no other row is
        // ever touched.
        if (!row.isValid() || !ctx_.db.editFirstRow(table, values, {{QStringLiteral("rowid"), row}})) {
            ctx_.db.addRow(table, PlannerDb::Values{{QStringLiteral("Item"), name}} + values);
            row = ctx_.db.select(QStringLiteral("SELECT last_insert_rowid()")).first().value(0);
            added = true;
        }
        t.commit();
    }
    shown_ = ShownItem{list, row, name};
    if (added)
        FillItemList();
    AddingNewItem = false;
    return true;
}

void WishListPage::updateRecord()
{
    bool stored = false;
    reported([this, &stored] { stored = SaveItem(); });
    if (stored && onWishList())
        t5ItemCost->setText(costText(t5ItemCost->text()));
}

void WishListPage::DeleteFromList()
{
    QListWidgetItem *line = selectedLine(t5WishItemsLst);
    // With no line picked there is nothing to delete.
    if (line) {
        const QVariant row = lineKey(line);
        PlannerDb::Transaction t(ctx_.db);
        ctx_.db.execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(onWishList() ? WishTable : ItemsTable),
                        {row});
        t.commit();
        removeLine(t5WishItemsLst, line);
        // Nothing of the deleted item stays to be saved again.
        clearFields();
        AddingNewItem = false;
    }
    t5DeleteFromList->hide();
}

} // namespace nurvane
