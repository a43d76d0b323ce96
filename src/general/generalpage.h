#pragma once
#include "ui/pagecontext.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace nurvane {

class ClickLabel;

// Page 0, "General Information": the single General_Info row and the
// pregnancy calendar worked out from the date of the last period.
class GeneralPage : public QWidget {
    Q_OBJECT
public:
    GeneralPage(PageContext ctx, QWidget *page);

    // Opens the planner database and shows the stored row (start-up).
    void LoadGeneralInfo();
    void SaveGeneralInfo();
    // `tellUser` is false at start-up, which must stay silent.
    void CalculatePregnancy(bool tellUser = true);

    QLineEdit *t0Provider, *t0Emergency, *t0BirthingSite, *t0BloodPressure, *t0Clinic, *t0ClinicPhone,
        *t0InsuranceCo, *t0InsurancePhone, *t0PolicyNo, *t0Pharmacy, *t0PharmacyPhone, *t0NormalWeight,
        *t0LastPeriod;
    QLabel *t0CurrentWeek, *t0Trimester;
    ClickLabel *t0DateDue, *t0Symptoms;
    QPushButton *ct0Autodial, *ct0UpdateInfo;

private:
    struct Field {
        QLineEdit *edit;
        const char *column;
    };
    QList<Field> fields() const;
    void clearCalendar();
    PageContext ctx_;
};

} // namespace nurvane
