// "Print Lists": one of the five lists on the default printer.
#include "wishlist/equipment.h"
#include "wishlist/wishlistpage.h"

#include "ui/listorder.h"
#include "data/plannerdb.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/printjob.h"
#include "platform/textprinter.h"

#include <QCheckBox>
#include <QSqlQuery>
#include <QSqlRecord>

namespace nurvane {

const QString WishListPage::PrintPrompt = QStringLiteral(
    "Enter the list to Print:\n\n1) Equipment\n2) Wish List\n3) Maternity Clothes\n4) Baby Clothes\n5) Baby Misc.\n");

namespace {

const QString PrintFailed = QStringLiteral("There was an error printing your list. Check your printer!");

QString notAList(const QString &answer)
{
    return QStringLiteral("\"%1\" is not one of the lists. Please type a number from 1 to 5: 1 Equipment, "
                          "2 Wish List, 3 Maternity Clothes, 4 Baby Clothes or 5 Baby Misc.")
        .arg(quotedForMessage(answer));
}

enum class Kind { Equipment, Wish, Category };

struct PrintedList {
    const char *answer;
    const char *title;
    Kind kind;
};

const PrintedList PrintedLists[] = {
    {"1", "Baby Equipment", Kind::Equipment}, {"2", "Wish List", Kind::Wish},
    {"3", "Maternity Clothes", Kind::Category}, {"4", "Baby Clothes", Kind::Category},
    {"5", "Baby Misc.", Kind::Category},
};

QList<PrintItem> headingOf(Kind kind)
{
    switch (kind) {
    case Kind::Equipment: return {{0, QStringLiteral("Item")}, {30, QStringLiteral("Have Item")}};
    case Kind::Wish:
        return {{0, QStringLiteral("Item")}, {25, QStringLiteral("Category")}, {45, QStringLiteral("Have Item")},
                {57, QStringLiteral("Cost")}};
    case Kind::Category: break;
    }
    return {{0, QStringLiteral("Item")}, {30, QStringLiteral("Needed")}, {40, QStringLiteral("On Hand")}};
}

QString yesNo(bool yes)
{
    return yes ? QStringLiteral("Yes") : QStringLiteral("No");
}

// A stored value as printed: nothing for no value.
QString printed(const QSqlRecord &q, int column)
{
    const QVariant v = q.value(column);
    return v.isNull() ? QString() : v.toString();
}

// The rows of a query in the order the lists show them, by their first
// column.
void forEachInListOrder(const PlannerDb &db, const QString &sql, const QVariantList &binds,
                        const std::function<void(const QSqlRecord &)> &row)
{
    const auto rows =
        ListOrder::arranged(db.select(sql, binds), [](const QSqlRecord &r) { return r.value(0).toString(); });
    for (const QSqlRecord &r : rows)
        row(r);
}

// The rows of a wish or category list, each as one printed line.
void printRows(PlannerDb &db, HeadedPages &pages, const PrintedList &list)
{
    PlannerDb::Transaction t(db);
    if (list.kind == Kind::Wish) {
        forEachInListOrder(db, QStringLiteral("Select Item, Category, Have_Item, Item_Cost from Wish_List Order By Item"), {},
                      [&pages](const QSqlRecord &q) {
                          const QVariant have = q.value(2);
                          pages.block({{{0, printed(q, 0)},
                                        {25, printed(q, 1)},
                                        {45, yesNo(!have.isNull() && have.toInt() != 0)},
                                        {57, costText(printed(q, 3))}}});
                      });
    } else {
        forEachInListOrder(db, QStringLiteral("Select Item, Number_Needed, On_Hand from Baby_Items Where Category = ? "
                                     "Order By Item"),
                      {QString::fromLatin1(list.title)}, [&pages](const QSqlRecord &q) {
                          pages.block({{{0, printed(q, 0)}, {30, printed(q, 1)}, {40, printed(q, 2)}}});
                      });
    }
    t.commit();
}

// The title and the heading line, at the top of every page.
void printTop(TextPrinter &printer, const PrintedList &list)
{
    printer.printLine({});
    printer.setFontSize(12);
    printer.setBold(true);
    printer.printLine({{0, QString::fromLatin1(list.title)}});
    printer.printLine({});
    printer.printLine({});
    printer.printLine(headingOf(list.kind));
    printer.setBold(false);
    printer.printLine({});
    printer.printLine({});
}

} // namespace

void WishListPage::PrintEquipmentList(HeadedPages &pages) const
{
    for (const PrintedPiece &piece : PrintedEquipment)
        pages.block({{{0, QString::fromLatin1(piece.label)}, {30, yesNo((this->*piece.box)->isChecked())}}});
}

std::optional<WishListPage::ListPrintout> WishListPage::askForListPrintout()
{
    Dialogs &dialogs = ctx_.dialogs();
    const QString answer = dialogs.inputBox(PrintPrompt).trimmed();
    if (answer.isEmpty())
        return std::nullopt;
    const PrintedList *list = nullptr;
    for (const PrintedList &l : PrintedLists)
        if (answer == QLatin1String(l.answer))
            list = &l;
    if (!list) {
        dialogs.message(notAList(answer), MsgIcon::Information);
        return std::nullopt;
    }
    return ListPrintout{QString::fromLatin1(list->title), [this, list](TextPrinter &printer) {
                            HeadedPages pages(printer, [&printer, list] { printTop(printer, *list); });
                            if (list->kind == Kind::Equipment)
                                PrintEquipmentList(pages);
                            else
                                printRows(ctx_.db, pages, *list);
                        }};
}

void WishListPage::PrintLists()
{
    if (const std::optional<ListPrintout> printout = askForListPrintout())
        runPrintJob(ctx_.platform, printout->document, PrintFailed, MsgIcon::None);
}

} // namespace nurvane
