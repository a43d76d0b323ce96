#include "export/dataexports.h"

#include "export/csv.h"
#include "export/icalendar.h"
#include "export/savefile.h"
#include "ui/listorder.h"
#include "data/plannerdb.h"
#include "data/reported.h"
#include "platform/clock.h"
#include "platform/datetext.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/platform.h"
#include "wishlist/equipment.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace nurvane {

namespace {

const QString PlannerIdKey = QStringLiteral("Planner_Id");
// Names this program's calendar identities apart from any other's.
constexpr QUuid UidNamespace{0x07b456b7, 0x7bc9, 0x4712, 0x82, 0x84, 0x2d, 0xf0, 0xc3, 0xc8, 0xf9, 0x49};

QString counted(qsizetype n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1StringView(n == 1 ? one : many));
}

QString yesNo(bool yes)
{
    return yes ? QStringLiteral("Yes") : QStringLiteral("No");
}

bool yesValue(const QVariant &v)
{
    return !v.isNull() && v.toInt() != 0;
}

struct ExportFile {
    QString caption;
    QString suggestedName;
    QString filter;
    QString suffix;
    // "Your guest list", in the failure message.
    QString what;
};

ExportFile spreadsheetFile(const QString &caption, const QString &name, const QString &what)
{
    return {caption, name, QStringLiteral("Spreadsheet files (*.csv)"), QStringLiteral(".csv"), what};
}

// A spreadsheet's start: the mark that says UTF-8, then the header record.
QByteArray spreadsheetStart(const QStringList &columns, qsizetype expectedSize)
{
    QByteArray out(Utf8Bom);
    out.reserve(expectedSize);
    appendCsvRecord(out, columns);
    return out;
}

// Asks for the file, builds its contents and puts them in place; false when
// the user cancelled or was told of a failure.
bool writeExport(Platform &platform, const ExportFile &file, const std::function<QByteArray()> &contents)
{
    Dialogs &dialogs = *platform.dialogs;
    const QString suggested = platform.documentsFolder.isEmpty()
                                  ? file.suggestedName
                                  : QDir(platform.documentsFolder).filePath(file.suggestedName);
    const QString target = askFileToWrite(dialogs, file.caption, suggested, file.filter, file.suffix);
    if (target.isEmpty())
        return false;
    const bool replacing = QFileInfo(target).isFile();
    BusyPointer busy(dialogs);
    QString why;
    if (saveReplacing(target, contents(), &why))
        return true;
    busy.release();
    dialogs.message(QStringLiteral("%1 could not be exported to \"%2\": %3. %4")
                        .arg(file.what, QDir::toNativeSeparators(target), why,
                             replacing ? QStringLiteral("The file that was already there is unchanged.")
                                       : QStringLiteral("No file was made.")),
                    MsgIcon::Stop);
    return false;
}

// Appointments

struct StoredAppointment {
    qint64 row = 0;
    QDate date;
    QString time;
    QString weight, bloodPressure, heartRate, tests, comments;
};

QString appointmentDescription(const StoredAppointment &a, bool timeUnreadable)
{
    QString description;
    const auto add = [&description](QLatin1StringView caption, const QString &value) {
        if (std::all_of(value.cbegin(), value.cend(), [](QChar c) { return c.isSpace(); }))
            return;
        if (!description.isEmpty())
            description += u'\n';
        description += caption;
        description += u' ';
        description += value;
    };
    // A time the calendar cannot take still reaches the user.
    if (timeUnreadable)
        add(QLatin1StringView("Time:"), a.time);
    add(QLatin1StringView("Weight:"), a.weight);
    add(QLatin1StringView("Blood Pressure:"), a.bloodPressure);
    add(QLatin1StringView("Heart Rate:"), a.heartRate);
    add(QLatin1StringView("Tests Performed:"), a.tests);
    add(QLatin1StringView("Comments:"), a.comments);
    return description;
}

QByteArray appointmentsCalendar(const QList<StoredAppointment> &appointments, const QString &planner,
                                const QDateTime &stamp)
{
    QList<CalendarEvent> events;
    events.reserve(appointments.size());
    QHash<QString, QTime> times;
    for (const StoredAppointment &a : appointments) {
        auto t = times.constFind(a.time);
        if (t == times.constEnd())
            t = times.insert(a.time, a.time.isEmpty() ? QTime() : timeFromIso(a.time));
        const bool timeUnreadable = !a.time.isEmpty() && !t->isValid();
        events.append({appointmentUid(planner, a.row), a.date, *t, QStringLiteral("Prenatal appointment"),
                       appointmentDescription(a, timeUnreadable)});
    }
    return icalendar(events, stamp);
}

// Guests

const QStringList GuestColumns = {
    QStringLiteral("Last Name"), QStringLiteral("First Name"), QStringLiteral("Street Address"),
    QStringLiteral("City"),      QStringLiteral("State"),      QStringLiteral("Postal Code"),
    QStringLiteral("Phone"),     QStringLiteral("Announcement Sent"), QStringLiteral("Gift"),
    QStringLiteral("Thank-You Card Sent"),
};

// Lists

const QStringList ListColumns = {
    QStringLiteral("List"),      QStringLiteral("Item"),      QStringLiteral("Category"),
    QStringLiteral("Have Item"), QStringLiteral("Necessity"), QStringLiteral("Cost"),
    QStringLiteral("Amount Needed"), QStringLiteral("On Hand"),
};
const QString EquipmentList = QStringLiteral("Baby Equipment");

const char *equipmentColumn(QCheckBox *WishListPage::*box)
{
    for (const EquipmentPiece &piece : EquipmentPieces)
        if (piece.box == box)
            return piece.column;
    return nullptr;
}

// The rows of `fields` in the order of their keys as the lists show them.
QList<QStringList> inListOrder(const QStringList &keys, const QList<QStringList> &fields)
{
    QList<QStringList> rows;
    rows.reserve(fields.size());
    for (qsizetype i : ListOrder::order(keys))
        rows.append(fields.at(i));
    return rows;
}

} // namespace

QString plannerId(PlannerDb &db)
{
    try {
        PlannerDb::Transaction t(db);
        QString id = db.setting(PlannerIdKey);
        if (id.isEmpty()) {
            id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            db.setSetting(PlannerIdKey, id);
        }
        t.commit();
        return id;
    } catch (const DbError &) {
        return QUuid::createUuidV5(UidNamespace, QFileInfo(db.path()).absoluteFilePath())
            .toString(QUuid::WithoutBraces);
    }
}

QString appointmentUid(const QString &planner, qint64 row)
{
    return QUuid::createUuidV5(UidNamespace, planner + u'/' + QString::number(row)).toString(QUuid::WithoutBraces);
}

void ExportAppointmentsToCalendar(PlannerDb &db, Platform &platform)
{
    Dialogs &dialogs = *platform.dialogs;
    QList<StoredAppointment> appointments;
    qsizetype unreadable = 0;
    {
        PlannerDb::Transaction t(db);
        db.forEachRow(QStringLiteral("Select rowid, Appointment_Date, Appointment_Time, Weight, Blood_Pressure, "
                                     "Heart_Rate, Tests_Performed, Comments From Appointments "
                                     "Order by Appointment_Date, Appointment_Time"),
                      {}, [&](const QSqlQuery &q) {
                          const QDate date = dateFromIso(q.value(1).toString());
                          if (!date.isValid()) {
                              ++unreadable;
                              return;
                          }
                          appointments.append({q.value(0).toLongLong(), date, q.value(2).toString(),
                                               q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                                               q.value(6).toString(), q.value(7).toString()});
                      });
        t.commit();
    }
    if (appointments.isEmpty()) {
        dialogs.message(unreadable == 0
                            ? QStringLiteral("There are no appointments to export.")
                            : QStringLiteral("Nothing was exported: the stored date of %1 cannot be read.")
                                  .arg(unreadable == 1 ? QStringLiteral("the one appointment")
                                                       : QStringLiteral("all %1 appointments").arg(unreadable)),
                        MsgIcon::Information);
        return;
    }
    const ExportFile file{QStringLiteral("Export Appointments to Calendar"),
                          QStringLiteral("Nurvane appointments.ics"), QStringLiteral("Calendar files (*.ics)"),
                          QStringLiteral(".ics"), QStringLiteral("Your appointments")};
    const bool written = writeExport(platform, file, [&] {
        return appointmentsCalendar(appointments, plannerId(db), platform.clock->nowUtc());
    });
    if (!written)
        return;
    QString done = counted(appointments.size(), "appointment", "appointments") + QStringLiteral(" exported");
    if (unreadable)
        done += QStringLiteral("; %1 with an unreadable date %2 left out")
                    .arg(unreadable)
                    .arg(unreadable == 1 ? QStringLiteral("was") : QStringLiteral("were"));
    dialogs.message(done + u'.', MsgIcon::Information);
}

void ExportGuestList(PlannerDb &db, Platform &platform)
{
    QStringList keys;
    QList<QStringList> fields;
    {
        PlannerDb::Transaction t(db);
        db.forEachRow(QStringLiteral("Select Lname, FName, Address, City, State, PostalCode, Phone, Announcement, "
                                     "Gift, Thank_You_Card From Shower"),
                      {}, [&](const QSqlQuery &q) {
                          QStringList f;
                          f.reserve(GuestColumns.size());
                          for (int i = 0; i < 7; ++i)
                              f.append(q.value(i).toString());
                          f.append(yesNo(yesValue(q.value(7))));
                          f.append(q.value(8).toString());
                          f.append(yesNo(yesValue(q.value(9))));
                          // By last name, then first name, as the address list is printed.
                          keys.append(f.at(0) + QChar(1) + f.at(1));
                          fields.append(std::move(f));
                      });
        t.commit();
    }
    if (fields.isEmpty()) {
        platform.dialogs->message(QStringLiteral("There are no guests to export."), MsgIcon::Information);
        return;
    }
    const ExportFile file = spreadsheetFile(QStringLiteral("Export Guest List"), QStringLiteral("Nurvane guest list.csv"),
                                            QStringLiteral("Your guest list"));
    const bool written = writeExport(platform, file, [&] {
        QByteArray out = spreadsheetStart(GuestColumns, fields.size() * 120);
        for (const QStringList &row : inListOrder(keys, fields))
            appendCsvRecord(out, row);
        return out;
    });
    if (written)
        platform.dialogs->message(counted(fields.size(), "guest", "guests") + QStringLiteral(" exported."),
                                  MsgIcon::Information);
}

void ExportLists(PlannerDb &db, Platform &platform)
{
    QList<QStringList> equipment;
    QStringList wishKeys;
    QList<QStringList> wishes;
    // Each category's items, the three of the list selector first.
    QStringList categories = WishListPage::Lists.mid(1);
    QList<QStringList> categoryKeys(categories.size());
    QList<QList<QStringList>> categoryItems(categories.size());
    {
        PlannerDb::Transaction t(db);
        const QList<QSqlRecord> stored = db.select(QStringLiteral("Select * From Equipment"));
        if (!stored.isEmpty())
            for (const PrintedPiece &piece : PrintedEquipment)
                equipment.append({EquipmentList, QString::fromLatin1(piece.label), QString(),
                                  yesNo(PlannerDb::yes(stored.first(), QLatin1StringView(equipmentColumn(piece.box)))),
                                  QString(), QString(), QString(), QString()});
        db.forEachRow(QStringLiteral("Select Item, Category, Have_Item, Necessity, Item_Cost From Wish_List"), {},
                      [&](const QSqlQuery &q) {
                          const QString item = q.value(0).toString();
                          wishKeys.append(item);
                          wishes.append({WishListPage::WishList, item, q.value(1).toString(),
                                         yesNo(yesValue(q.value(2))), yesNo(yesValue(q.value(3))),
                                         costText(q.value(4).toString()), QString(), QString()});
                      });
        db.forEachRow(QStringLiteral("Select Item, Category, Number_Needed, On_Hand From Baby_Items"), {},
                      [&](const QSqlQuery &q) {
                          const QString item = q.value(0).toString();
                          const QString category = q.value(1).toString();
                          qsizetype at = 0;
                          // The lists find their items without regard to letter case.
                          while (at < categories.size()
                                 && categories.at(at).compare(category, Qt::CaseInsensitive) != 0)
                              ++at;
                          if (at == categories.size()) {
                              categories.append(category);
                              categoryKeys.append(QStringList());
                              categoryItems.append(QList<QStringList>());
                          }
                          categoryKeys[at].append(item);
                          categoryItems[at].append({categories.at(at), item, QString(), QString(), QString(),
                                                    QString(), q.value(2).toString(), q.value(3).toString()});
                      });
        t.commit();
    }
    qsizetype shopping = 0;
    for (const auto &items : categoryItems)
        shopping += items.size();
    // What the message names: only the lists that hold something.
    QStringList parts;
    if (!equipment.isEmpty())
        parts.append(QStringLiteral("The equipment check list"));
    if (!wishes.isEmpty())
        parts.append(counted(wishes.size(), "wish-list item", "wish-list items"));
    if (shopping)
        parts.append(counted(shopping, "shopping-list item", "shopping-list items"));
    if (parts.isEmpty()) {
        platform.dialogs->message(QStringLiteral("There is nothing on the lists to export."), MsgIcon::Information);
        return;
    }
    const ExportFile file =
        spreadsheetFile(QStringLiteral("Export Lists"), QStringLiteral("Nurvane lists.csv"), QStringLiteral("Your lists"));
    const bool written = writeExport(platform, file, [&] {
        QByteArray out = spreadsheetStart(ListColumns, (equipment.size() + wishes.size() + shopping + 1) * 60);
        for (const QStringList &row : equipment)
            appendCsvRecord(out, row);
        for (const QStringList &row : inListOrder(wishKeys, wishes))
            appendCsvRecord(out, row);
        for (qsizetype i = 0; i < categories.size(); ++i)
            for (const QStringList &row : inListOrder(categoryKeys.at(i), categoryItems.at(i)))
                appendCsvRecord(out, row);
        return out;
    });
    if (!written)
        return;
    QString done = parts.takeLast();
    if (!parts.isEmpty())
        done = parts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + done;
    done += QStringLiteral(" exported.");
    platform.dialogs->message(done, MsgIcon::Information);
}

void addDataExportItems(QMenu *menu, std::function<PlannerDb &()> db, Platform &platform)
{
    const auto item = [&](const QString &caption, const char *name, void (*run)(PlannerDb &, Platform &)) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        QObject::connect(a, &QAction::triggered, menu, [db, &platform, run] {
            runReported(*platform.dialogs, [&] { run(db(), platform); });
        });
    };
    item(QStringLiteral("Appointments to &Calendar (.ics)..."), "mnuExportCalendar", ExportAppointmentsToCalendar);
    item(QStringLiteral("&Guest List as Spreadsheet (.csv)..."), "mnuExportGuests", ExportGuestList);
    item(QStringLiteral("Lists as &Spreadsheet (.csv)..."), "mnuExportLists", ExportLists);
}

} // namespace nurvane
