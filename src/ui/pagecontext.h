#pragma once
#include <QString>
#include <functional>

namespace nurvane {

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
// state, and each question it may ask of the main window or another page.
struct PageContext {
    PlannerDb &db;
    Platform &platform;
    MainState &state;
    // The text of the General Information page's normal weight.
    std::function<QString()> normalWeightText;
    // Dials NumberToDial through the modem.
    std::function<void()> autoDial;
    // The text of the General Information page's date of last period.
    std::function<QString()> lastPeriodText = {};

    Dialogs &dialogs() const;
};

} // namespace nurvane
