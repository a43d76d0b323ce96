#pragma once
#include <QString>
#include <functional>

class QMenu;

namespace nurvane {

class PlannerDb;
struct Platform;

// The calendar and spreadsheet exports of the "&Export" menu. Each asks for
// the file, writes it whole beside the chosen name and puts it in place, and
// says what was written or what stood in the way.

// Every appointment as an event of an iCalendar file.
void ExportAppointmentsToCalendar(PlannerDb &db, Platform &platform);
// The guest list, one guest a row, for a mail merge.
void ExportGuestList(PlannerDb &db, Platform &platform);
// The equipment check list as saved, the wish list and the three category
// lists, one item a row.
void ExportLists(PlannerDb &db, Platform &platform);

// The planner's own identity, made the first time it is asked for and kept
// in the planner, so that a calendar sees the same appointment again as the
// same event; with a planner that cannot be written it is derived from the
// file's place.
QString plannerId(PlannerDb &db);
// The event of one Appointments row: the same as long as the row is.
QString appointmentUid(const QString &plannerId, qint64 row);

// Adds the three items to `menu`; `db` is asked for the planner when one is
// chosen.
void addDataExportItems(QMenu *menu, std::function<PlannerDb &()> db, Platform &platform);

} // namespace nurvane
