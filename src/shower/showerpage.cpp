#include "shower/showerpage.h"

#include "ui/entryfields.h"
#include "ui/listorder.h"
#include "ui/widgets.h"
#include "data/plannerdb.h"
#include "data/reported.h"
#include "platform/dialogs.h"
#include "platform/printjob.h"
#include "platform/textprinter.h"
#include "platform/twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <limits>

namespace nurvane {

namespace {

const QString Table = QStringLiteral("Shower");
const QString RowId = QStringLiteral("rowid");
const QString PrintFailed =
    QStringLiteral("There was an error printing your address list. Check your printer and try again!");
const QString NoName = QStringLiteral("Please type the guest's last name or first name before you save.");

constexpr int AddressColumn = 30;
constexpr int PhoneColumn = 64;

QString lineText(const QString &last, const QString &first) { return last + u' ' + first; }

void printHeading(TextPrinter &printer)
{
    printer.printLine({});
    printer.printLine({});
    printer.setFontSize(12);
    printer.setBold(true);
    printer.printLine({{0, QStringLiteral("Address List")}});
    printer.setFontSize(10);
    printer.printLine({});
    printer.printLine({});
    printer.printLine({{0, QStringLiteral("Name")},
                       {AddressColumn, QStringLiteral("Address")},
                       {PhoneColumn, QStringLiteral("Phone")}});
    printer.setBold(false);
}

QList<QList<PrintItem>> guestBlock(const AddressEntry &g)
{
    return {{},
            {{0, lineText(g.lastName, g.firstName)}, {AddressColumn, g.address}},
            {{AddressColumn, g.city + QStringLiteral(", ") + g.state + u' ' + g.postalCode}, {PhoneColumn, g.phone}}};
}

// As a caption does, a box whose text would be clipped grows to the right.
QCheckBox *checkBox(QWidget *page, const char *name, const QString &text, QRect r)
{
    auto *box = new QCheckBox(text, page);
    box->setObjectName(QString::fromLatin1(name));
    r.setWidth(std::max(r.width(), box->sizeHint().width()));
    box->setGeometry(r);
    return box;
}

} // namespace

void printAddressList(TextPrinter &printer, const QList<AddressEntry> &guests)
{
    HeadedPages pages(printer, [&printer] { printHeading(printer); }, GuestsPerPage);
    for (const AddressEntry &g : guests)
        pages.block(guestBlock(g));
}

ShowerPage::ShowerPage(PageContext ctx, QWidget *page) : QWidget(page), ctx_(ctx)
{
    setObjectName(QStringLiteral("ShowerPage"));
    setGeometry(page->rect());
    QWidget *p = this;

    // The frame first, so the shower fields stack above it.
    auto *shape8 = new RectShape(p);
    shape8->setObjectName(QStringLiteral("Shape8"));
    shape8->setGeometry(twipsRect(240, 3120, 4815, 1695));
    QLabel *label48 = caption(p, "Label48", QStringLiteral("Shower Guests"), twipsRect(240, 3120, 4815, 375));
    QFont bold = label48->font();
    bold.setBold(true);
    label48->setFont(bold);
    label48->setIndent(twips(120));

    struct FieldLayout {
        QLineEdit **edit;
        const char *name, *labelName, *caption;
        int left, top, width;
    };
    const FieldLayout layout[] = {
        {&t4LastName, "t4LastName", "Label42", "Last Name:", 240, 480, 2295},
        {&t4FirstName, "t4FirstName", "Label43", "First Name:", 2760, 480, 2295},
        {&t4Address, "t4Address", "Label44", "Street Address:", 240, 1200, 2895},
        {&t4City, "t4City", "Label45", "City:", 3360, 1200, 1695},
        {&t4State, "t4State", "Label46", "State:", 240, 1920, 975},
        {&t4PostalCode, "t4PostalCode", "Label47", "Postal Code:", 1560, 1920, 975},
        {&t4GuestsPhone, "t4GuestsPhone", "Label50", "Phone:", 3360, 1920, 1695},
    };
    for (const FieldLayout &f : layout)
        *f.edit = captionedField(p, f.name, f.labelName, QString::fromLatin1(f.caption), f.left, f.top, f.width);

    t4AnnouncementChk = checkBox(p, "t4AnnouncementChk", QStringLiteral("Announcement Sent:"), twipsRect(240, 2520, 1800, 255));

    t4cAutodial = pushButton(p, "t4cAutodial", QStringLiteral("Auto-Dialer"), twipsRect(2160, 2520, 1335, 375));
    t4cPrintAddresses = pushButton(p, "t4cPrintAddresses", QStringLiteral("Print Addresses"), twipsRect(3720, 2520, 1335, 375));

    QLabel *label49 = caption(p, "Label49", QStringLiteral("Gift:"), twipsRect(600, 3720, 360, 255));
    t4GiftReceived = new QLineEdit(p);
    t4GiftReceived->setObjectName(QStringLiteral("t4GiftReceived"));
    t4GiftReceived->setMaxLength(std::numeric_limits<int>::max());
    t4GiftReceived->setGeometry(twipsRect(960, 3720, 3375, 285));
    label49->setBuddy(t4GiftReceived);
    t4GiftReceived->setAccessibleName(label49->text());
    t4ThankyouChk = checkBox(p, "t4ThankyouChk", QStringLiteral("  Thank-You Card Sent"), twipsRect(960, 4320, 2055, 255));

    QLabel *label40 = caption(p, "Label40", QStringLiteral("(Click to edit)"), twipsRect(5520, 240, 1815, 255));
    t4GuestsLst = new QListWidget(p);
    t4GuestsLst->setObjectName(QStringLiteral("t4GuestsLst"));
    t4GuestsLst->setGeometry(twipsRect(5520, 480, 2655, 2790));
    t4GuestsLst->setSelectionMode(QAbstractItemView::SingleSelection);
    t4GuestsLst->setUniformItemSizes(true);
    t4GuestsLst->setAccessibleName(QStringLiteral("Guests"));
    t4GuestsLst->setAccessibleDescription(label40->text());
    label40->setBuddy(t4GuestsLst);

    t4cAddGuest = pushButton(p, "t4cAddGuest", QStringLiteral("New Record"), twipsRect(5520, 3480, 2655, 375));
    t4cUpdateRecord = pushButton(p, "t4cUpdateRecord", QStringLiteral("Update Record"), twipsRect(5520, 3960, 2655, 375));
    t4cDeleteRecord = pushButton(p, "t4cDeleteRecord", QStringLiteral("Delete Record"), twipsRect(5520, 4440, 2655, 375));
    t4cDeleteRecord->hide();

    QWidget *order[] = {t4LastName,        t4FirstName,    t4Address,      t4City,          t4State,
                        t4PostalCode,      t4GuestsPhone,  t4AnnouncementChk, t4cAutodial,  t4cPrintAddresses,
                        t4GiftReceived,    t4ThankyouChk,  t4GuestsLst,    t4cAddGuest,     t4cUpdateRecord,
                        t4cDeleteRecord};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
    for (QLineEdit *field : {t4LastName, t4FirstName, t4Address, t4City, t4State, t4PostalCode, t4GiftReceived,
                             t4GuestsPhone})
        attachSelectAll(field);
    attachNoApostrophe(t4LastName);
    attachNoApostrophe(t4FirstName);

    onLineClicked(t4GuestsLst, this, [this] {
        // A stored guest keeps its names.
        t4LastName->setEnabled(false);
        t4FirstName->setEnabled(false);
        runReported(ctx_.dialogs(), [this] { LoadGuest(); });
    });
    connect(t4cAddGuest, &QPushButton::clicked, this, &ShowerPage::newRecord);
    connect(t4cUpdateRecord, &QPushButton::clicked, this,
            [this] { runReported(ctx_.dialogs(), [this] { SaveGuest(); }); });
    connect(t4cDeleteRecord, &QPushButton::clicked, this,
            [this] { runReported(ctx_.dialogs(), [this] { DeleteGuest(); }); });
    connect(t4cAutodial, &QPushButton::clicked, this, &ShowerPage::autoDial);
    connect(t4cPrintAddresses, &QPushButton::clicked, this, &ShowerPage::PrintAddressList);
}

QList<KeyedLine> ShowerPage::guestLines() const
{
    QStringList texts;
    QVariantList rows;
    {
        PlannerDb::Transaction t(ctx_.db);
        ctx_.db.forEachListRow(QStringLiteral("Select rowid, LName, FName From Shower"), {},
                               [&](const PlannerDb::ListRow &row) {
                                   rows.append(row.number(0));
                                   texts.append(lineText(row.text(1), row.text(2)));
                               });
        t.commit();
    }
    QList<KeyedLine> lines;
    lines.reserve(texts.size());
    for (qsizetype i : ListOrder::order(texts))
        lines.append({texts.at(i), rows.at(i)});
    return lines;
}

void ShowerPage::FillGuestList()
{
    ctx_.state.GuestsPageLoaded = true;
    appendLines(t4GuestsLst, guestLines());
}

void ShowerPage::LoadGuest()
{
    const QListWidgetItem *line = selectedLine(t4GuestsLst);
    if (!line)
        return;
    const QVariant row = lineKey(line);
    QList<QSqlRecord> rows;
    {
        PlannerDb::Transaction t(ctx_.db);
        rows = ctx_.db.select(QStringLiteral("Select * From Shower Where rowid = ?"), {row});
        t.commit();
    }
    // Gone behind the program's back: the page stays as it is.
    if (rows.isEmpty())
        return;
    const QSqlRecord &r = rows.first();
    const std::pair<QLineEdit *, const char *> columns[] = {
        {t4LastName, "Lname"}, {t4FirstName, "FName"},   {t4Address, "Address"},   {t4City, "City"},
        {t4State, "State"},    {t4PostalCode, "PostalCode"}, {t4GuestsPhone, "Phone"},
    };
    for (const auto &[field, column] : columns)
        field->setText(PlannerDb::text(r, QString::fromLatin1(column)));
    t4AnnouncementChk->setChecked(PlannerDb::yes(r, QStringLiteral("Announcement")));
    t4GiftReceived->setText(PlannerDb::text(r, QStringLiteral("Gift")));
    t4ThankyouChk->setChecked(PlannerDb::yes(r, QStringLiteral("Thank_You_Card")));
    loadedRow_ = row.toLongLong();
    // The next save edits the guest now shown, even after "New Record".
    NewGuest = false;
    t4cDeleteRecord->show();
}

std::optional<qint64> ShowerPage::guestNamed(const QString &last, const QString &first) const
{
    std::optional<qint64> found;
    ctx_.db.forEachRow(QStringLiteral("Select rowid, Lname, FName From Shower Order by rowid"), {},
                       [&](const QSqlQuery &q) {
                           if (!found && q.value(1).toString().compare(last, Qt::CaseInsensitive) == 0
                               && q.value(2).toString().compare(first, Qt::CaseInsensitive) == 0)
                               found = q.value(0).toLongLong();
                       });
    return found;
}

std::optional<qint64> ShowerPage::shownGuest() const
{
    return loadedRow_ ? loadedRow_ : guestNamed(t4LastName->text(), t4FirstName->text());
}

void ShowerPage::SaveGuest()
{
    // A guest without a name could never be found in the list.
    if (t4LastName->text().trimmed().isEmpty() && t4FirstName->text().trimmed().isEmpty()) {
        ctx_.dialogs().message(NoName, MsgIcon::Information);
        t4LastName->setEnabled(true);
        t4FirstName->setEnabled(true);
        t4LastName->setFocus(Qt::OtherFocusReason);
        return;
    }
    const PlannerDb::Values values = {
        {QStringLiteral("Lname"), t4LastName->text()},
        {QStringLiteral("FName"), t4FirstName->text()},
        {QStringLiteral("Address"), t4Address->text()},
        {QStringLiteral("City"), t4City->text()},
        {QStringLiteral("State"), t4State->text()},
        {QStringLiteral("PostalCode"), t4PostalCode->text()},
        {QStringLiteral("Phone"), t4GuestsPhone->text()},
        {QStringLiteral("Announcement"), t4AnnouncementChk->isChecked()},
        {QStringLiteral("Gift"), t4GiftReceived->text()},
        {QStringLiteral("Thank_You_Card"), t4ThankyouChk->isChecked()},
    };
    bool refused = false;
    {
        PlannerDb::Transaction t(ctx_.db);
        if (ctx_.db.rowCount(Table) == 0)
            NewGuest = true;
        const bool edited = !NewGuest && loadedRow_ && ctx_.db.editFirstRow(Table, values, {{RowId, *loadedRow_}});
        if (!edited) {
            const std::optional<qint64> same = guestNamed(t4LastName->text(), t4FirstName->text());
            // One guest per name pair: a second one could never be told apart.
            refused = NewGuest && same;
            // Typed names no stored guest has make a new guest; no other
            // row is ever touched.
            if (!refused && (!same || !ctx_.db.editFirstRow(Table, values, {{RowId, *same}})))
                ctx_.db.addRow(Table, values);
        }
        t.commit();
    }
    if (refused) {
        ctx_.dialogs().message(
            QStringLiteral("A guest named \"%1\" is already on the list, so this one was not added. "
                           "Click that guest's line to change it, or type a different name.")
                .arg(quotedForMessage(lineText(t4LastName->text(), t4FirstName->text()))),
            MsgIcon::Information);
        return;
    }
    replaceLines(t4GuestsLst, guestLines());
    NewGuest = false;
}

void ShowerPage::DeleteGuest()
{
    std::optional<qint64> row;
    {
        PlannerDb::Transaction t(ctx_.db);
        row = shownGuest();
        if (row)
            ctx_.db.deleteRows(Table, {{RowId, *row}});
        t.commit();
    }
    if (!row) {
        ctx_.dialogs().message(
            QStringLiteral("No stored guest is named \"%1\", so nothing was deleted.")
                .arg(quotedForMessage(lineText(t4LastName->text(), t4FirstName->text()))),
            MsgIcon::Information);
        return;
    }
    for (int i = 0; i < t4GuestsLst->count(); ++i)
        if (lineKey(t4GuestsLst->item(i)).toLongLong() == *row) {
            removeLine(t4GuestsLst, t4GuestsLst->item(i));
            break;
        }
    loadedRow_.reset();
    t4cDeleteRecord->hide();
    clearFields();
    // The guest is gone: the names are free for the next one.
    t4LastName->setEnabled(true);
    t4FirstName->setEnabled(true);
}

void ShowerPage::clearFields()
{
    for (QLineEdit *field : {t4LastName, t4FirstName, t4Address, t4City, t4State, t4PostalCode, t4GuestsPhone})
        field->clear();
    t4AnnouncementChk->setChecked(false);
    t4GiftReceived->clear();
    t4ThankyouChk->setChecked(false);
}

void ShowerPage::ClearGuestFields()
{
    clearFields();
    loadedRow_.reset();
    NewGuest = true;
    t4LastName->setFocus(Qt::OtherFocusReason);
}

void ShowerPage::newRecord()
{
    t4LastName->setEnabled(true);
    t4FirstName->setEnabled(true);
    ClearGuestFields();
}

void ShowerPage::autoDial()
{
    ctx_.state.NumberToDial = t4GuestsPhone->text();
    if (ctx_.autoDial)
        ctx_.autoDial();
}

QList<AddressEntry> ShowerPage::addressEntries() const
{
    QList<AddressEntry> read;
    QStringList keys;
    {
        PlannerDb::Transaction t(ctx_.db);
        ctx_.db.forEachRow(
            QStringLiteral("Select Lname, Fname, Address, City, State, PostalCode, Phone From Shower Order by Lname, "
                           "Fname"),
            {}, [&](const QSqlQuery &q) {
                AddressEntry e{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                               q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                               q.value(6).toString()};
                // Last name first; a separator below every character keeps
                // "Van" ahead of "Van Dyke".
                keys.append(e.lastName + QChar(1) + e.firstName);
                read.append(std::move(e));
            });
        t.commit();
    }
    // The engine folds only ASCII letters; the list's order folds them all.
    QList<AddressEntry> guests;
    guests.reserve(read.size());
    for (qsizetype i : ListOrder::order(keys))
        guests.append(read.at(i));
    return guests;
}

void ShowerPage::PrintAddressList()
{
    runPrintJob(ctx_.platform, addressListDocument(), PrintFailed, MsgIcon::Stop);
}

PrintDocument ShowerPage::addressListDocument() const
{
    return [this](TextPrinter &printer) { printAddressList(printer, addressEntries()); };
}

} // namespace nurvane
