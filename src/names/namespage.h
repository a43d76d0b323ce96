#pragma once
#include "ui/pagecontext.h"
#include "platform/printjob.h"

#include <QStringList>
#include <QVariantList>
#include <QWidget>
#include <utility>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace nurvane {

// Page 1, "Name Your Baby": the name dictionary browsed by sex and origin,
// the names the parents keep, and their printout.
class NamesPage : public QWidget {
    Q_OBJECT
public:
    NamesPage(PageContext ctx, QWidget *page);

    // The 25 origins of the dictionary, in the order the filter offers them.
    static const QStringList Origins;
    static inline const QString AllOrigins = QStringLiteral("All");

    // First visit of the page: the origin filter, which shows every name.
    void FillOriginList();
    // Both name lists for the origin the filter shows.
    void FillNameLists();
    // The first- and middle-name choices from a query of one Name column.
    void FillNameChoices(const QString &sql, const QVariantList &binds);
    // The meaning of the name a list shows; an unknown name changes nothing.
    void LookUpMeaning(QComboBox *list);

    void MakeSelection();
    void ListChosenNames(bool boys);
    void DeleteSelection();
    void PrintSelectedNames();
    // What "Print Selected Names" prints, for any printer.
    PrintDocument selectedNamesDocument();

    QComboBox *t1BnamesCombo, *t1GnamesCombo, *t1OriginCombo, *t1FnameCombo, *t1MnameCombo;
    QLineEdit *t1meaningofName;
    QRadioButton *t1BoyChk, *t1GirlChk;
    QPushButton *ct1Select, *t1DeleteSelection, *t1cboys, *t1cGirls, *t1PrintSelNames;
    QListWidget *t1SelectLst;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void originPicked();
    void optionChosen(bool boys);
    // The name query of one sex for the origin the filter shows.
    std::pair<QString, QVariantList> nameQuery(bool boys) const;
    QStringList readNames(const QString &sql, const QVariantList &binds) const;
    void clearOptions();
    // Runs one user action; database failures become one message.
    template <class Fn>
    void reported(Fn &&fn);

    PageContext ctx_;
    QButtonGroup *options_ = nullptr;
    // The origin whose names the name lists hold.
    QString listedOrigin_ = AllOrigins;
};

} // namespace nurvane
