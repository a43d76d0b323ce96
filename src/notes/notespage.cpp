#include "notes/notespage.h"

#include "ui/entryfields.h"
#include "ui/look.h"
#include "ui/widgets.h"
#include "data/listtexts.h"
#include "data/plannerdb.h"
#include "data/reported.h"
#include "platform/clock.h"
#include "platform/datetext.h"
#include "platform/dialogs.h"
#include "platform/platform.h"
#include "platform/twips.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace nurvane {

namespace {
constexpr qint64 FirstLine = KeyedEntries::NoDay + 1;
} // namespace

int KeyedEntries::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant KeyedEntries::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const qint64 r = rows_.at(index.row());
    const bool line = r < FirstLine + lines_.size();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return line ? lines_.at(r - FirstLine).text : days_.mediumDate(QDate::fromJulianDay(r));
    case Qt::UserRole:
        return key(index.row());
    default:
        return {};
    }
}

void KeyedEntries::append(const QList<KeyedLine> &lines)
{
    append(Days{QList<qint64>(lines.size(), NoDay), lines});
}

void KeyedEntries::append(const Days &days)
{
    if (days.days.isEmpty())
        return;
    days_ = ListTexts();
    const int first = int(rows_.size());
    beginInsertRows({}, first, first + int(days.days.size()) - 1);
    rows_.reserve(rows_.size() + days.days.size());
    qsizetype other = 0;
    for (qint64 day : days.days) {
        if (day == NoDay) {
            rows_.append(FirstLine + lines_.size());
            lines_.append(days.others.at(other++));
        } else {
            rows_.append(day);
        }
    }
    endInsertRows();
}

bool KeyedEntries::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count < 0 || row + count > rows_.size())
        return false;
    if (count == 0)
        return true;
    beginRemoveRows({}, row, row + count - 1);
    rows_.remove(row, count);
    // A removed line's text stays until the list is empty.
    if (rows_.isEmpty())
        lines_.clear();
    endRemoveRows();
    return true;
}

QVariant KeyedEntries::key(int row) const
{
    if (row < 0 || row >= rows_.size())
        return QVariant();
    const qint64 r = rows_.at(row);
    return r < FirstLine + lines_.size() ? lines_.at(r - FirstLine).key : QVariant(isoDate(QDate::fromJulianDay(r)));
}

namespace {

// The list shows only the dates; the notes' texts are read one at a time.
const QString NotesQuery = QStringLiteral("Select Date From Notes Order by Date");
const QString TipsQuery = QStringLiteral("Select * From Tips Order by Tip");
const QString PersonalNotesCaption = QStringLiteral("Personal Notes:");

const QString PickNoteToDelete = QStringLiteral("Please pick the date of the note you want to delete.");
const QString PickNoteToSave = QStringLiteral(
    "Please pick the date of the note you want to save. To keep this text as a new note, copy it, click "
    "\"Add Entry\" (which empties the note field) and paste it back.");
const QString PickTipToSave = QStringLiteral("Please pick the tip you want to save.");

} // namespace

NotesPage::NotesPage(PageContext ctx, QWidget *page) : QWidget(page), ctx_(ctx)
{
    setObjectName(QStringLiteral("NotesPage"));
    setGeometry(page->rect());
    QWidget *p = this;

    t6tipsLbl = caption(p, "t6tipsLbl", NotesCaption, twipsRect(240, 240, 1695, 255));
    t6DatesCombo = new PopupOnDemand(p);
    t6DatesCombo->setObjectName(QStringLiteral("t6DatesCombo"));
    t6DatesCombo->setGeometry(twipsRect(240, 480, 2295, 315));
    makeEditable(t6DatesCombo);
    // Typing only edits the text: nothing is completed or added to the list.
    t6DatesCombo->setInsertPolicy(QComboBox::NoInsert);
    t6DatesCombo->setCompleter(nullptr);
    attachTypedEntry(t6DatesCombo);
    entries_ = new KeyedEntries(t6DatesCombo);
    t6DatesCombo->setModel(entries_);
    // The size is fixed; measuring thousands of entries for a size hint is waste.
    t6DatesCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    t6tipsLbl->setBuddy(t6DatesCombo);
    t6DatesCombo->setAccessibleName(NotesCaption);

    const QString commandCaptions[] = {QStringLiteral("Show Notes"), QStringLiteral("Show Tips"),
                                       QStringLiteral("Add Entry"), QStringLiteral("Delete Entry"),
                                       QStringLiteral("Save Entry")};
    const int commandTops[] = {960, 1320, 1680, 2040, 3240};
    for (int i = 0; i < 5; ++i) {
        t6commands[i] = pushButton(p, QStringLiteral("t6commands_%1").arg(i).toLatin1().constData(), commandCaptions[i],
                                   twipsRect(240, commandTops[i], 1815, 255));
        connect(t6commands[i], &QPushButton::clicked, this,
                [this, i] { runReported(ctx_.dialogs(), [this, i] { commandClick(i); }); });
    }

    t6EntryDatetxt = captionedField(p, "t6EntryDatetxt", "Label53", QStringLiteral("Entry Date:"), 240, 2760, 2295, 855);
    Label53 = findChild<QLabel *>(QStringLiteral("Label53"));

    t6windowskeys = caption(p, "t6windowskeys", QString(), twipsRect(240, 3720, 2295, 1335), true);
    t6windowskeys->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    t6NotesLbl = caption(p, "t6NotesLbl", PersonalNotesCaption, twipsRect(4440, 120, 2175, 375));
    QFont bold = t6NotesLbl->font();
    bold.setBold(true);
    t6NotesLbl->setFont(bold);
    t6Notestxt = new QPlainTextEdit(p);
    t6Notestxt->setObjectName(QStringLiteral("t6Notestxt"));
    t6Notestxt->setGeometry(twipsRect(2760, 480, 5535, 4575));
    t6Notestxt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t6Notestxt->setTabChangesFocus(true);
    t6Notestxt->setFont(arialFont(t6Notestxt->font()));
    t6NotesLbl->setBuddy(t6Notestxt);
    t6Notestxt->setAccessibleName(PersonalNotesCaption);
    attachHelpLabel(t6Notestxt, t6windowskeys, editingKeysHelp());

    QWidget *order[] = {t6DatesCombo,  t6commands[0], t6commands[1], t6commands[2],
                        t6commands[3], t6EntryDatetxt, t6commands[4], t6Notestxt};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);

    // `activated` is a user's pick, with the mouse or the keys, also of the
    // entry already shown; filling the list never is one.
    connect(t6DatesCombo, &QComboBox::activated, this,
            [this] { runReported(ctx_.dialogs(), [this] { DatesComboClick(); }); });
}

NotesPage::Mode NotesPage::mode() const
{
    const QString c = t6tipsLbl->text();
    return c == NotesCaption ? Mode::Notes : c == TipsCaption ? Mode::Tips : Mode::None;
}

QDate NotesPage::today() const
{
    return ctx_.platform.clock ? ctx_.platform.clock->today() : QDate::currentDate();
}

KeyedEntries::Days NotesPage::noteDates() const
{
    KeyedEntries::Days days;
    ListTexts shown;
    PlannerDb::Transaction t(ctx_.db);
    ctx_.db.forEachListRow(NotesQuery, {}, [&](const PlannerDb::ListRow &row) {
        // The stored day travels with its entry, which a two-digit year
        // could not name again.
        const QDate day = ListTexts::storedDay(row.utf8(0));
        days.days.append(day.isValid() ? day.toJulianDay() : KeyedEntries::NoDay);
        if (!day.isValid()) {
            const QString stored = row.text(0);
            days.others.append({shown.mediumDate(stored), stored});
        }
    });
    t.commit();
    return days;
}

QList<KeyedLine> NotesPage::tipTitles() const
{
    QList<KeyedLine> lines;
    PlannerDb::Transaction t(ctx_.db);
    ctx_.db.forEachRow(TipsQuery, {}, [&](const QSqlQuery &q) {
        const QString title = q.value(0).toString();
        // The page instructions share the table; their titles hold "Tab".
        if (!title.contains(QLatin1StringView("Tab"), Qt::CaseSensitive))
            lines.append({title, title});
    });
    t.commit();
    return lines;
}

void NotesPage::FillDatesOrTips()
{
    ctx_.state.TipsPageLoaded = true;
    const Mode m = mode();
    if (m == Mode::None)
        return;
    const bool nonePicked = t6DatesCombo->currentIndex() < 0;
    const QString typed = t6DatesCombo->currentText();
    if (m == Mode::Notes)
        entries_->append(noteDates());
    else
        entries_->append(tipTitles());
    // The list makes the first entry current when it stops being empty;
    // no one picked it.
    if (nonePicked) {
        t6DatesCombo->setCurrentIndex(-1);
        t6DatesCombo->setEditText(typed);
    }
}

void NotesPage::firstShowing()
{
    FillDatesOrTips();
    // The page is in front, unfilled, from start-up: showing the first
    // entry now would overwrite what was typed there.
    if (NewNotePending || !t6Notestxt->document()->isEmpty())
        return;
    selectEntry(0);
}

void NotesPage::clearList()
{
    t6DatesCombo->clear();
    t6DatesCombo->setCurrentIndex(-1);
    t6DatesCombo->clearEditText();
}

int NotesPage::pickedIndex() const
{
    const int i = t6DatesCombo->currentIndex();
    return i >= 0 && t6DatesCombo->currentText() == t6DatesCombo->itemText(i) ? i : -1;
}

void NotesPage::selectEntry(int index)
{
    if (index < 0 || index >= t6DatesCombo->count())
        return;
    t6DatesCombo->setCurrentIndex(index);
    DatesComboClick();
}

void NotesPage::DatesComboClick()
{
    const Mode m = mode();
    const int picked = pickedIndex();
    if (m == Mode::None || picked < 0)
        return;
    const QVariant key = entries_->key(picked);
    QList<QSqlRecord> rows;
    {
        PlannerDb::Transaction t(ctx_.db);
        rows = m == Mode::Notes ? ctx_.db.select(QStringLiteral("Select * From Notes Where Date = ?"), {key})
                                : ctx_.db.select(QStringLiteral("Select * From Tips Where Tip = ?"), {key});
        t.commit();
    }
    if (!rows.isEmpty())
        t6Notestxt->setPlainText(
            PlannerDb::text(rows.first(), m == Mode::Notes ? QStringLiteral("PersonalNotes") : QStringLiteral("TipNotes")));
    if (m == Mode::Notes)
        NewNotePending = false;
}

void NotesPage::showMode(const QString &listCaption, const QString &textCaption, bool notes)
{
    t6tipsLbl->setText(listCaption);
    t6DatesCombo->setAccessibleName(listCaption);
    t6NotesLbl->setText(textCaption);
    t6Notestxt->setAccessibleName(textCaption);
    t6commands[2]->setEnabled(notes);
    t6commands[3]->setEnabled(notes);
    clearList();
    t6Notestxt->clear();
    FillDatesOrTips();
    selectEntry(0);
}

void NotesPage::commandClick(int index)
{
    switch (index) {
    case 0:
        showMode(NotesCaption, QStringLiteral("Personal Notes"), true);
        break;
    case 1:
        showMode(TipsCaption, QStringLiteral("Tips:"), false);
        break;
    case 2:
        if (mode() != Mode::Notes)
            return;
        NewNotePending = true;
        t6EntryDatetxt->setText(mediumDateText(today()));
        t6Notestxt->clear();
        // The note shown before is gone from the page: none is picked, so
        // none can be deleted unseen.
        t6DatesCombo->setCurrentIndex(-1);
        t6DatesCombo->clearEditText();
        // The new note is typed straight away.
        t6Notestxt->setFocus(Qt::OtherFocusReason);
        break;
    case 3:
        if (mode() == Mode::Notes)
            deleteEntry();
        break;
    case 4:
        saveEntry();
        break;
    default:
        break;
    }
}

void NotesPage::deleteEntry()
{
    const int picked = pickedIndex();
    // A typed or empty list text names no stored note.
    if (picked < 0) {
        ctx_.dialogs().message(PickNoteToDelete, MsgIcon::Information);
        return;
    }
    {
        PlannerDb::Transaction t(ctx_.db);
        ctx_.db.execute(QStringLiteral("Delete From Notes Where Date = ?"), {entries_->key(picked)});
        t.commit();
    }
    t6Notestxt->clear();
    clearList();
    FillDatesOrTips();
}

void NotesPage::saveEntry()
{
    // A failed save leaves the page as it was, so nothing typed is lost.
    if (!SaveNoteOrTip())
        return;
    clearList();
    FillDatesOrTips();
    // The entry just saved stays picked, wherever the refill put it, so
    // further typing and saving edit it. The field already holds what was
    // stored; loading it again would only move the cursor.
    for (int i = 0; i < t6DatesCombo->count(); ++i)
        if (entries_->key(i).toString() == savedKey_.toString()) {
            t6DatesCombo->setCurrentIndex(i);
            break;
        }
}

bool NotesPage::SaveNoteOrTip()
{
    Dialogs &dialogs = ctx_.dialogs();
    const Mode m = mode();
    if (m == Mode::None)
        return true;
    const int picked = pickedIndex();
    const bool adding = m == Mode::Notes && NewNotePending;
    if (!adding && picked < 0) {
        dialogs.message(m == Mode::Notes ? PickNoteToSave : PickTipToSave, MsgIcon::Information);
        return false;
    }
    QString day;
    if (adding) {
        const QString typed = t6EntryDatetxt->text();
        // Two-digit years are read within 50 years of today.
        const auto date = parseDate(typed, today().year());
        if (!date) {
            dialogs.message(
                (typed.trimmed().isEmpty()
                     ? QStringLiteral("The new note has no entry date, so it was not saved.")
                     : QStringLiteral("The entry date \"%1\" cannot be read as a date, so the note was not saved.")
                           .arg(quotedForMessage(typed)))
                    + QStringLiteral(" Please type a date such as %1 or %2 in \"Entry Date:\".")
                          .arg(mediumDateText(today()), shortDateText(today())),
                MsgIcon::Stop);
            return false;
        }
        day = isoDate(*date);
    }
    try {
        PlannerDb::Transaction t(ctx_.db);
        if (adding)
            ctx_.db.execute(QStringLiteral("Insert Into Notes (Date, PersonalNotes) Values (?, ?)"),
                            {day, exactText(t6Notestxt)});
        else if (m == Mode::Notes)
            ctx_.db.execute(QStringLiteral("Update Notes Set PersonalNotes = ? Where Date = ?"),
                            {exactText(t6Notestxt), entries_->key(picked)});
        else
            ctx_.db.editFirstRow(QStringLiteral("Tips"), {{QStringLiteral("TipNotes"), exactText(t6Notestxt)}},
                                 {{QStringLiteral("Tip"), entries_->key(picked)}});
        t.commit();
    } catch (const DbError &e) {
        if (adding && e.number() == ErrDuplicateKey)
            dialogs.message(DuplicateDate, MsgIcon::Stop);
        else if (m == Mode::Notes)
            dialogs.message(QStringLiteral("The note was not saved. ") + e.text(), MsgIcon::Stop);
        else
            dialogs.message(QStringLiteral("The tip \"%1\" was not saved. ")
                                    .arg(quotedForMessage(entries_->key(picked).toString()))
                                + e.text(),
                            MsgIcon::Stop);
        return false;
    }
    if (adding)
        NewNotePending = false;
    savedKey_ = adding ? QVariant(day) : entries_->key(picked);
    return true;
}

} // namespace nurvane
