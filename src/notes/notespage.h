#pragma once
#include "ui/pagecontext.h"
#include "ui/recordlist.h"
#include "data/listtexts.h"

#include <QAbstractListModel>
#include <QDate>
#include <QWidget>

#include <limits>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace nurvane {

// The entries of a drop-down list, each carrying the stored key it stands
// for; a whole list is handed over in one step.
class KeyedEntries : public QAbstractListModel {
    Q_OBJECT
public:
    // Stored days in list order, each kept as its Julian day: shown in the
    // medium date form when the list draws it, keyed by its ISO text, so
    // thousands of notes cost no text each until they are seen. A stored
    // text that names no day is NoDay, its line the next of `others`.
    struct Days {
        QList<qint64> days;
        QList<KeyedLine> others;
    };
    static constexpr qint64 NoDay = std::numeric_limits<qint64>::min();
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // QComboBox::clear() empties the list through this.
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;
    void append(const QList<KeyedLine> &lines);
    void append(const Days &days);
    QVariant key(int row) const;
private:
    // Each row a Julian day, or (as NoDay + 1 + i) the line lines_[i].
    QList<qint64> rows_;
    QList<KeyedLine> lines_;
    // The days' texts, in the regional form of the latest fill.
    ListTexts days_;
};

// Page 5, "Tips && Personal Notes": one dated note per day in the Notes
// table, and the tips of the Tips table; the caption of t6tipsLbl tells
// which of the two the page shows.
class NotesPage : public QWidget {
    Q_OBJECT
public:
    NotesPage(PageContext ctx, QWidget *page);

    enum class Mode { Notes, Tips, None };
    static inline const QString NotesCaption = QStringLiteral("Date:");
    static inline const QString TipsCaption = QStringLiteral("Select Tip:");
    static inline const QString DuplicateDate = QStringLiteral(
        "ERROR!  You have tried to create a new entry using the same date as a previous entry.  Please try again.");

    Mode mode() const;

    // Appends the note dates or the tip titles of the current mode; the
    // list is never cleared here.
    void FillDatesOrTips();
    // Stores the new note, the edited note or the edited tip; a failure is
    // told here and stores nothing.
    bool SaveNoteOrTip();
    // The first showing of the page: the list filled and its first entry
    // shown, unless a note has been begun on the page meanwhile.
    void firstShowing();
    // Makes entry `index` the picked one and shows it, as a user's pick does;
    // an index past the list picks nothing.
    void selectEntry(int index);
    // The pick of an entry of t6DatesCombo.
    void DatesComboClick();
    // The click of t6commands(index).
    void commandClick(int index);

    // The entry the list shows as picked: -1 when none is, or when its text
    // has been typed over.
    int pickedIndex() const;

    QLabel *t6tipsLbl, *t6NotesLbl, *Label53, *t6windowskeys;
    QComboBox *t6DatesCombo;
    QPushButton *t6commands[5];
    QLineEdit *t6EntryDatetxt;
    QPlainTextEdit *t6Notestxt;

    // The next save adds a note dated by t6EntryDatetxt.
    bool NewNotePending = false;

private:
    void showMode(const QString &listCaption, const QString &textCaption, bool notes);
    void clearList();
    void deleteEntry();
    void saveEntry();
    KeyedEntries::Days noteDates() const;
    QList<KeyedLine> tipTitles() const;
    void addNote();
    void editNote(const QVariant &day);
    void editTip(const QString &title);
    QDate today() const;

    PageContext ctx_;
    KeyedEntries *entries_;
    // The stored key of the entry the last successful save wrote.
    QVariant savedKey_;
};

} // namespace nurvane
