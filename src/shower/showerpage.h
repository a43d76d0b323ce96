#pragma once
#include "ui/pagecontext.h"
#include "ui/recordlist.h"
#include "platform/printjob.h"

#include <QList>
#include <QWidget>
#include <optional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace nurvane {

// One guest as the address list prints it.
struct AddressEntry {
    QString lastName, firstName, address, city, state, postalCode, phone;
};

// Guest blocks per printed page, at most.
constexpr int GuestsPerPage = 20;

// The address list on a text printer: the heading on every page, three lines
// a guest, as many whole guests a page as it holds (at most GuestsPerPage),
// a new page only when another guest follows a full one.
void printAddressList(TextPrinter &printer, const QList<AddressEntry> &guests);

// Page 3, "Announcements && Shower": one Shower row per guest, dialling a
// guest, and the printed address list.
class ShowerPage : public QWidget {
    Q_OBJECT
public:
    ShowerPage(PageContext ctx, QWidget *page);

    // First visit of the page: every stored guest, in list order.
    void FillGuestList();
    // Shows the guest of the selected line.
    void LoadGuest();
    // Adds or edits the guest the fields show.
    void SaveGuest();
    // Deletes the guest the fields show.
    void DeleteGuest();
    // "New Record" after the name fields are unlocked: empty fields for a
    // new guest.
    void ClearGuestFields();
    void PrintAddressList();
    // What "Print Addresses" prints, for any printer.
    PrintDocument addressListDocument() const;

    // Every stored guest in the printed order: by last name, then first
    // name, letter case ignored.
    QList<AddressEntry> addressEntries() const;

    QLineEdit *t4LastName, *t4FirstName, *t4Address, *t4City, *t4State, *t4PostalCode, *t4GuestsPhone,
        *t4GiftReceived;
    QCheckBox *t4AnnouncementChk, *t4ThankyouChk;
    QListWidget *t4GuestsLst;
    QPushButton *t4cAutodial, *t4cPrintAddresses, *t4cAddGuest, *t4cUpdateRecord, *t4cDeleteRecord;

    // The next save adds a row.
    bool NewGuest = false;

private:
    QList<KeyedLine> guestLines() const;
    // The first stored guest with these names, letter case ignored.
    std::optional<qint64> guestNamed(const QString &last, const QString &first) const;
    // The row the fields show: the loaded guest while its names are locked,
    // else the guest with the typed names.
    std::optional<qint64> shownGuest() const;
    void clearFields();
    void newRecord();
    void autoDial();

    PageContext ctx_;
    std::optional<qint64> loadedRow_;
};

} // namespace nurvane
