#pragma once
#include "ui/pagecontext.h"
#include "platform/printjob.h"

#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace nurvane {

// Page 4, "Wish List && Check List": the equipment the household already
// has, the wish list and three shopping lists, and their printouts.
class WishListPage : public QWidget {
    Q_OBJECT
public:
    WishListPage(PageContext ctx, QWidget *page);

    static inline const QString WishList = QStringLiteral("Wish List");
    // The selector's entries, in the order it offers them.
    static const QStringList Lists;
    // The input box of "Print Lists".
    static const QString PrintPrompt;

    // First visit of the page, once the selector holds its entries: the
    // ticks as stored, then the wish list.
    void LoadEquipmentChecklist();
    void SaveEquipmentChecklist();

    // The items of the chosen list, in name order; each line keeps its row.
    void FillItemList();
    // Shows the row of the selected line.
    void LoadSelectedItem();
    // Adds or edits the row from the fields; false when nothing was stored
    // because the user was told why.
    bool SaveItem();
    // "Add Item": empty fields for a new item.
    void AddItem();
    void DeleteFromList();

    // "Print Lists".
    void PrintLists();
    // One of the lists "Print Lists" offers: its title and what it prints.
    struct ListPrintout {
        QString title;
        PrintDocument document;
    };
    // Asks which list, as "Print Lists" does; nothing when the user cancels
    // or names no list (they are told).
    std::optional<ListPrintout> askForListPrintout();
    // The twenty equipment lines from the boxes as they are on screen.
    void PrintEquipmentList(HeadedPages &pages) const;

    // The equipment check list.
    QCheckBox *t5BassinetChk, *t5CradleChk, *t5CribChk, *t5MatressChk, *t5PlayPenChk, *t5SwingChk, *t5DresserChk,
        *t5JumperChk, *t5ChairChk, *t5HamperChk, *t5MobilesChk, *t5MonitorChk, *t5ChangingTableChk, *t5CarSeatChk,
        *t5StrollerChk, *t5DiaperBagChk, *t5highchairChk, *t5LampChk, *t5nightlightChk, *t5backpackChk;
    QPushButton *t5Updatechecklist, *Command1;

    // The lists.
    QComboBox *t5SelectlistCombo;
    QLabel *t5ListCategoryLbl, *t5ItemCategoryLbl, *t5ItemCostLbl;
    QLineEdit *t5WishItem, *t5Category, *t5ItemCost;
    QCheckBox *t5HaveItemChk, *t5NecessityChk;
    QPushButton *t5cAddItem, *t5cUpdateRecord, *t5DeleteFromList;
    QListWidget *t5WishItemsLst;

    // The next save adds a row.
    bool AddingNewItem = false;

private:
    // The row whose values the fields show, as loaded or last added.
    struct ShownItem {
        QString list;
        QVariant row;
        QString name;
    };

    void listChosen();
    // Empty fields and a free name field, showing no stored item.
    void clearFields();
    void itemClicked();
    void updateRecord();
    bool onWishList() const;
    // The row a save in edit mode changes: the item shown, or the one of
    // that name in the chosen list; invalid when the list has none.
    QVariant rowToEdit(const QString &list, const QString &name) const;
    template <class Fn>
    bool reported(Fn &&fn);

    PageContext ctx_;
    std::optional<ShownItem> shown_;
};

} // namespace nurvane
