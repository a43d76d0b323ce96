#include "names/namespage.h"

#include "ui/entryfields.h"
#include "ui/widgets.h"
#include "data/plannerdb.h"
#include "data/reported.h"
#include "ui/listorder.h"
#include "platform/dialogs.h"
#include "platform/platform.h"
#include "platform/printjob.h"
#include "platform/textprinter.h"
#include "platform/twips.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>

namespace nurvane {

const QStringList NamesPage::Origins = {
    QStringLiteral("Arabic"),       QStringLiteral("Aramaic"),      QStringLiteral("Celtic"),
    QStringLiteral("Danish"),       QStringLiteral("Dutch"),        QStringLiteral("English"),
    QStringLiteral("French"),       QStringLiteral("German"),       QStringLiteral("Greek"),
    QStringLiteral("Hebrew"),       QStringLiteral("Irish"),        QStringLiteral("Irish Gaelic"),
    QStringLiteral("Italian"),      QStringLiteral("Latin"),        QStringLiteral("Old English"),
    QStringLiteral("Old French"),   QStringLiteral("Old German"),   QStringLiteral("Persian"),
    QStringLiteral("Russian"),      QStringLiteral("Scandinavian"), QStringLiteral("Scottish"),
    QStringLiteral("Scottish Gaelic"), QStringLiteral("Slavic"),    QStringLiteral("Spanish"),
    QStringLiteral("Welsh"),
};

namespace {

const QString NoFirstName = QStringLiteral("Please choose or type a first name before you make a selection.");
const QString PrintWarning = QStringLiteral(
    "Make sure that your printer is turned on and ready to print. This program will only print one page of "
    "selected names.");
const QString PrintFailed =
    QStringLiteral("There was an error printing your selected names list.  Check your printer and try again.");

constexpr int RowIdRole = Qt::UserRole;

// An editable drop-down list whose entries are handed over in one piece.
QComboBox *nameList(QWidget *page, const char *name, QRect r)
{
    auto *c = new PopupOnDemand(page);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(r);
    // The model first: made editable afterwards, the drop-down wires its
    // line edit and pop-up to the final model once instead of twice.
    c->setModel(new QStringListModel(c));
    makeEditable(c);
    // Typing only edits the text: nothing is completed or added to the list.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setCompleter(nullptr);
    // The size is fixed; measuring 100,000 entries for a size hint is waste.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

void setEntries(QComboBox *c, const QStringList &entries)
{
    static_cast<QStringListModel *>(c->model())->setStringList(entries);
    c->setCurrentIndex(-1);
    c->clearEditText();
}

} // namespace

NamesPage::NamesPage(PageContext ctx, QWidget *page) : QWidget(page), ctx_(ctx)
{
    setObjectName(QStringLiteral("NamesPage"));
    setGeometry(page->rect());
    QWidget *p = this;

    // The frame first, so the choice controls stack above it.
    auto *shape5 = new RectShape(p);
    shape5->setObjectName(QStringLiteral("Shape5"));
    shape5->setGeometry(twipsRect(360, 2400, 4095, 2535));

    QLabel *l15 = caption(p, "Label15", QStringLiteral("Boy's Names:"), twipsRect(360, 120, 1935, 255));
    t1BnamesCombo = nameList(p, "t1BnamesCombo", twipsRect(360, 360, 2055, 360));
    QLabel *l17 = caption(p, "Label17", QStringLiteral("Girls Names:"), twipsRect(360, 840, 1695, 255));
    t1GnamesCombo = nameList(p, "t1GnamesCombo", twipsRect(360, 1080, 2055, 360));
    QLabel *l51 = caption(p, "Label51", QStringLiteral("Origin:"), twipsRect(2640, 840, 1095, 255));
    t1OriginCombo = new QComboBox(p);
    t1OriginCombo->setObjectName(QStringLiteral("t1OriginCombo"));
    t1OriginCombo->setGeometry(twipsRect(2640, 1080, 1815, 315));
    makeEditable(t1OriginCombo);
    t1OriginCombo->setInsertPolicy(QComboBox::NoInsert);
    t1OriginCombo->setCompleter(nullptr);
    t1OriginCombo->setMaxVisibleItems(26);

    QLabel *l25 = caption(p, "Label25", QStringLiteral("Meaning Of Name:"), twipsRect(360, 1560, 1935, 255));
    t1meaningofName = new QLineEdit(p);
    t1meaningofName->setObjectName(QStringLiteral("t1meaningofName"));
    t1meaningofName->setGeometry(twipsRect(360, 1800, 4095, 360));
    t1meaningofName->setReadOnly(true);
    QPalette grey = t1meaningofName->palette();
    grey.setColor(QPalette::Base, grey.color(QPalette::Button));
    t1meaningofName->setPalette(grey);

    QLabel *l18 = caption(p, "Label18", QStringLiteral("Select a name:"), twipsRect(360, 2400, 4095, 375));
    QFont bold = l18->font();
    bold.setBold(true);
    l18->setFont(bold);
    l18->setIndent(twips(120));
    t1BoyChk = new QRadioButton(QStringLiteral("Boy's Names"), p);
    t1BoyChk->setObjectName(QStringLiteral("t1BoyChk"));
    t1BoyChk->setGeometry(twipsRect(600, 3000, 1815, 255));
    t1GirlChk = new QRadioButton(QStringLiteral("Girl's Names"), p);
    t1GirlChk->setObjectName(QStringLiteral("t1GirlChk"));
    t1GirlChk->setGeometry(twipsRect(2520, 3000, 1815, 255));
    options_ = new QButtonGroup(this);
    options_->addButton(t1BoyChk);
    options_->addButton(t1GirlChk);
    QLabel *l19 = caption(p, "Label19", QStringLiteral("First Name:"), twipsRect(600, 3360, 1455, 255));
    t1FnameCombo = nameList(p, "t1FnameCombo", twipsRect(600, 3600, 2055, 360));
    QLabel *l20 = caption(p, "Label20", QStringLiteral("Middle Name:"), twipsRect(600, 4080, 1455, 255));
    t1MnameCombo = nameList(p, "t1MnameCombo", twipsRect(600, 4320, 2055, 360));
    ct1Select = pushButton(p, "ct1Select", QStringLiteral("Make Selection"), twipsRect(2880, 3600, 1335, 375));

    // The kept names.
    t1DeleteSelection = pushButton(p, "t1DeleteSelection", QStringLiteral("Delete From List"), twipsRect(3480, 240, 1455, 375));
    t1DeleteSelection->hide();
    t1cboys = pushButton(p, "t1cboys", QStringLiteral("Boy's Names"), twipsRect(5040, 240, 1455, 375));
    t1cGirls = pushButton(p, "t1cGirls", QStringLiteral("Girl's Names"), twipsRect(6600, 240, 1455, 375));
    // The option buttons carry the same captions; a screen reader tells
    // what each pair does.
    t1cboys->setAccessibleDescription(QStringLiteral("Show boys' names in the list"));
    t1cGirls->setAccessibleDescription(QStringLiteral("Show girls' names in the list"));
    t1BoyChk->setAccessibleDescription(QStringLiteral("Choose boys' names"));
    t1GirlChk->setAccessibleDescription(QStringLiteral("Choose girls' names"));
    QLabel *l21 = caption(p, "Label21", QStringLiteral("Selected Names:"), twipsRect(5040, 840, 2055, 255));
    caption(p, "Label56", QStringLiteral("(Click to select)"), twipsRect(6720, 840, 1335, 255));
    t1SelectLst = new QListWidget(p);
    t1SelectLst->setObjectName(QStringLiteral("t1SelectLst"));
    t1SelectLst->setGeometry(twipsRect(5040, 1080, 3015, 3180));
    t1SelectLst->setSelectionMode(QAbstractItemView::SingleSelection);
    t1PrintSelNames = pushButton(p, "t1PrintSelNames", QStringLiteral("Print Selected Names"), twipsRect(5040, 4560, 3015, 375));

    const std::pair<QLabel *, QWidget *> captions[] = {
        {l15, t1BnamesCombo}, {l17, t1GnamesCombo}, {l51, t1OriginCombo}, {l25, t1meaningofName},
        {l19, t1FnameCombo},  {l20, t1MnameCombo},  {l21, t1SelectLst},
    };
    for (const auto &[caption, field] : captions) {
        caption->setBuddy(field);
        field->setAccessibleName(caption->text());
    }

    QWidget *order[] = {t1BnamesCombo, t1GnamesCombo, t1OriginCombo, t1meaningofName, t1BoyChk,
                        t1GirlChk,     t1FnameCombo,  t1MnameCombo,  ct1Select,       t1DeleteSelection,
                        t1cboys,       t1cGirls,      t1SelectLst,   t1PrintSelNames};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);

    // `activated` is a user's pick, also of the entry already shown, and
    // never a fill nor a typed text; where the program selects an entry it
    // runs the handler.
    for (QComboBox *list : {t1BnamesCombo, t1GnamesCombo, t1OriginCombo, t1FnameCombo, t1MnameCombo})
        attachTypedEntry(list);
    connect(t1OriginCombo, &QComboBox::activated, this, [this] { reported([this] { originPicked(); }); });
    connect(t1BoyChk, &QRadioButton::clicked, this, [this] { reported([this] { optionChosen(true); }); });
    connect(t1GirlChk, &QRadioButton::clicked, this, [this] { reported([this] { optionChosen(false); }); });
    for (QComboBox *list : {t1BnamesCombo, t1GnamesCombo}) {
        connect(list, &QComboBox::activated, this, [this, list] { reported([this, list] { LookUpMeaning(list); }); });
        list->installEventFilter(this);
    }

    connect(ct1Select, &QPushButton::clicked, this, [this] { reported([this] { MakeSelection(); }); });
    connect(t1cboys, &QPushButton::clicked, this, [this] { reported([this] { ListChosenNames(true); }); });
    connect(t1cGirls, &QPushButton::clicked, this, [this] { reported([this] { ListChosenNames(false); }); });
    connect(t1SelectLst, &QListWidget::itemClicked, t1DeleteSelection, &QWidget::show);
    connect(t1SelectLst, &QListWidget::itemSelectionChanged, this, [this] {
        if (!t1SelectLst->selectedItems().isEmpty())
            t1DeleteSelection->show();
    });
    connect(t1DeleteSelection, &QPushButton::clicked, this, [this] { reported([this] { DeleteSelection(); }); });
    connect(t1PrintSelNames, &QPushButton::clicked, this, &NamesPage::PrintSelectedNames);
}

template <class Fn>
void NamesPage::reported(Fn &&fn)
{
    runReported(ctx_.dialogs(), std::forward<Fn>(fn));
}

bool NamesPage::eventFilter(QObject *watched, QEvent *event)
{
    // Enter shows the meaning of a typed name; the key goes on to the list.
    if (event->type() == QEvent::KeyPress && (watched == t1BnamesCombo || watched == t1GnamesCombo)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            auto *list = static_cast<QComboBox *>(watched);
            reported([this, list] { LookUpMeaning(list); });
        }
    }
    return QWidget::eventFilter(watched, event);
}

void NamesPage::FillOriginList()
{
    ctx_.state.NamesPageLoaded = true;
    t1OriginCombo->addItem(AllOrigins);
    t1OriginCombo->addItems(Origins);
    t1OriginCombo->setCurrentIndex(0);
    originPicked();
}

void NamesPage::originPicked()
{
    FillNameLists();
    clearOptions();
}

void NamesPage::clearOptions()
{
    options_->setExclusive(false);
    t1BoyChk->setChecked(false);
    t1GirlChk->setChecked(false);
    options_->setExclusive(true);
}

std::pair<QString, QVariantList> NamesPage::nameQuery(bool boys) const
{
    const QString sex = boys ? QStringLiteral("Boy") : QStringLiteral("Girl");
    const QString origin = t1OriginCombo->currentText();
    if (origin == AllOrigins)
        return {QStringLiteral("SELECT Name FROM Baby_Name WHERE %1 = 1").arg(sex), {}};
    return {QStringLiteral("SELECT Name FROM Baby_Name WHERE %1 = 1 AND Origin = ?").arg(sex), {origin}};
}

QStringList NamesPage::readNames(const QString &sql, const QVariantList &binds) const
{
    QStringList names;
    ctx_.db.forEachListRow(sql, binds, [&names](const PlannerDb::ListRow &row) { names.append(row.text(0)); });
    return names;
}

void NamesPage::FillNameLists()
{
    const QString origin = t1OriginCombo->currentText();
    listedOrigin_ = origin;
    const bool all = origin == AllOrigins;
    QStringList boys, girls;
    {
        // Both lists in one pass over the dictionary, one statement that
        // needs no transaction around it; a name of both sexes is one text
        // in both lists.
        ctx_.db.forEachListRow(all ? QStringLiteral("SELECT Name, Boy, Girl FROM Baby_Name WHERE Boy = 1 OR Girl = 1")
                                   : QStringLiteral("SELECT Name, Boy, Girl FROM Baby_Name "
                                                    "WHERE (Boy = 1 OR Girl = 1) AND Origin = ?"),
                               all ? QVariantList() : QVariantList{origin}, [&](const PlannerDb::ListRow &row) {
                                   const QString name = row.text(0);
                                   if (row.number(1) == 1)
                                       boys.append(name);
                                   if (row.number(2) == 1)
                                       girls.append(name);
                               });
    }
    // Sorted where they stand: a long list is never held twice.
    ListOrder::sortInPlace(boys);
    ListOrder::sortInPlace(girls);
    setEntries(t1BnamesCombo, boys);
    setEntries(t1GnamesCombo, girls);
    if (!all) {
        setEntries(t1FnameCombo, {});
        setEntries(t1MnameCombo, {});
    }
}

void NamesPage::optionChosen(bool boys)
{
    const auto [sql, binds] = nameQuery(boys);
    FillNameChoices(sql, binds);
    for (QComboBox *c : {t1FnameCombo, t1MnameCombo})
        if (c->count() > 0)
            c->setCurrentIndex(0);
}

void NamesPage::FillNameChoices(const QString &sql, const QVariantList &binds)
{
    QStringList names;
    {
        PlannerDb::Transaction t(ctx_.db);
        names = readNames(sql, binds);
        t.commit();
    }
    ListOrder::sortInPlace(names);
    setEntries(t1FnameCombo, names);
    setEntries(t1MnameCombo, names);
}

void NamesPage::LookUpMeaning(QComboBox *list)
{
    // Under an origin the lists hold that origin's names of one sex: the
    // meaning is that row's, not a namesake's of another origin.
    const QList<QSqlRecord> rows =
        listedOrigin_ == AllOrigins
            ? ctx_.db.select(QStringLiteral("SELECT Meaning FROM Baby_Name WHERE Name = ?"), {list->currentText()})
            : ctx_.db.select(QStringLiteral("SELECT Meaning FROM Baby_Name WHERE Name = ? AND Origin = ? AND %1 = 1")
                                 .arg(list == t1BnamesCombo ? QStringLiteral("Boy") : QStringLiteral("Girl")),
                             {list->currentText(), listedOrigin_});
    if (rows.isEmpty())
        return;
    t1meaningofName->setText(PlannerDb::text(rows.first(), QStringLiteral("Meaning")));
}

void NamesPage::MakeSelection()
{
    const QString first = t1FnameCombo->currentText();
    // A kept name without a first name could never be told apart or printed.
    if (first.trimmed().isEmpty()) {
        ctx_.dialogs().message(NoFirstName, MsgIcon::Information);
        return;
    }
    const QString middle = t1MnameCombo->currentText();
    const bool boy = t1BoyChk->isChecked();
    const QString sex = boy ? QStringLiteral("Boy") : QStringLiteral("Girl");
    PlannerDb::Transaction t(ctx_.db);
    // One entry per name: a second click would only list it twice.
    for (const QSqlRecord &r : ctx_.db.select(
             QStringLiteral("SELECT FirstName, MiddleName FROM Chosen_Names WHERE %1 = 1").arg(sex)))
        if (PlannerDb::text(r, QStringLiteral("FirstName")).compare(first, Qt::CaseInsensitive) == 0
            && PlannerDb::text(r, QStringLiteral("MiddleName")).compare(middle, Qt::CaseInsensitive) == 0) {
            t.commit();
            ctx_.dialogs().message(
                QStringLiteral("\"%1\" is already on your list of selected %2 names, so it was not added again.")
                    .arg(quotedForMessage(first + u' ' + middle), boy ? QStringLiteral("boys'") : QStringLiteral("girls'")),
                MsgIcon::Information);
            return;
        }
    ctx_.db.addRow(QStringLiteral("Chosen_Names"),
                   {{QStringLiteral("FirstName"), first}, {QStringLiteral("MiddleName"), middle}, {sex, true}});
    t.commit();
}

void NamesPage::ListChosenNames(bool boys)
{
    QList<QSqlRecord> rows;
    {
        PlannerDb::Transaction t(ctx_.db);
        rows = ctx_.db.select(QStringLiteral("SELECT rowid, FirstName, MiddleName FROM Chosen_Names WHERE %1 = 1")
                                  .arg(boys ? QStringLiteral("Boy") : QStringLiteral("Girl")));
        t.commit();
    }
    QStringList texts;
    texts.reserve(rows.size());
    for (const QSqlRecord &r : rows)
        texts.append(PlannerDb::text(r, QStringLiteral("FirstName")) + u' '
                     + PlannerDb::text(r, QStringLiteral("MiddleName")));
    t1SelectLst->clear();
    // Each entry keeps its row, so a delete removes exactly the name clicked.
    for (qsizetype i : ListOrder::order(texts)) {
        auto *item = new QListWidgetItem(texts.at(i));
        item->setData(RowIdRole, rows.at(i).value(0));
        t1SelectLst->addItem(item);
    }
}

void NamesPage::DeleteSelection()
{
    const QList<QListWidgetItem *> selected = t1SelectLst->selectedItems();
    if (selected.isEmpty())
        return;
    QListWidgetItem *item = selected.first();
    ctx_.db.execute(QStringLiteral("DELETE FROM Chosen_Names WHERE rowid = ?"), {item->data(RowIdRole)});
    delete t1SelectLst->takeItem(t1SelectLst->row(item));
    // Nothing stays selected, so the next click on any entry shows the button.
    t1SelectLst->clearSelection();
    t1SelectLst->setCurrentItem(nullptr);
    t1DeleteSelection->hide();
}

void NamesPage::PrintSelectedNames()
{
    ctx_.dialogs().message(PrintWarning, MsgIcon::Information);
    runPrintJob(ctx_.platform, selectedNamesDocument(), PrintFailed, MsgIcon::Stop);
}

PrintDocument NamesPage::selectedNamesDocument()
{
    return [this](TextPrinter &printer) {
        PlannerDb::Transaction t(ctx_.db);
        const auto names = [this](const char *sex) {
            return ctx_.db.select(
                QStringLiteral("SELECT FirstName, MiddleName FROM Chosen_Names WHERE %1 = 1").arg(QLatin1String(sex)));
        };
        const auto nameLine = [](const QSqlRecord &r) {
            return QList<PrintItem>{{0, PlannerDb::text(r, QStringLiteral("FirstName")) + u' '
                                            + PlannerDb::text(r, QStringLiteral("MiddleName"))}};
        };
        const auto line = [&printer](const QString &text) { printer.printLine({{0, text}}); };

        const QList<QSqlRecord> boys = names("Boy");
        line({});
        printer.setFontSize(16);
        printer.setBold(true);
        line(QStringLiteral("Selected Baby Names"));
        line({});
        line({});
        printer.setFontSize(14);
        if (!boys.isEmpty()) {
            line(QStringLiteral("Boy's Names"));
            line({});
            printer.setBold(false);
            for (const QSqlRecord &r : boys)
                printer.printLine(nameLine(r));
        }
        const QList<QSqlRecord> girls = names("Girl");
        if (!girls.isEmpty()) {
            line({});
            printer.setBold(true);
            line(QStringLiteral("Girl's Names"));
            line({});
            printer.setBold(false);
            for (const QSqlRecord &r : girls)
                printer.printLine(nameLine(r));
        }
        t.commit();
    };
}

} // namespace nurvane
