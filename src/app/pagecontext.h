#pragma once
#include <QString>

namespace nurvane {

class FrmBaby;
class PlannerDb;
class Dialogs;
struct Platform;

// State the main window keeps for the whole run.
struct MainState {
    bool NamesPageLoaded = false;
    bool AppointmentsPageLoaded = false;
    bool GuestsPageLoaded = false;
    bool WishPageLoaded = false;
    bool TipsPageLoaded = false;
    // The number the next AutoDial sends.
    QString NumberToDial;
};

// What a page reaches: the database, the outside world, the main window's
// state and the main window itself (for the other pages' fields).
struct PageContext {
    PlannerDb &db;
    Platform &platform;
    MainState &state;
    FrmBaby &main;
    Dialogs &dialogs() const;
};

} // namespace nurvane
