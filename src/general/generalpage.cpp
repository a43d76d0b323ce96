#include "general/generalpage.h"

#include "ui/accessibility.h"
#include "ui/entryfields.h"
#include "ui/widgets.h"
#include "data/plannerdb.h"
#include "data/reported.h"
#include "general/calendar.h"
#include "platform/clock.h"
#include "platform/datetext.h"
#include "platform/dialogs.h"
#include "platform/platform.h"
#include "platform/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

namespace nurvane {

namespace {

const QString DueDateInfo = QStringLiteral(
    "Another way of calculating your due date is to count ahead nine months from the start of your last normal "
    "menstrual period, then add 7 days. Your due date is only the estimated date of delivery. Your actual delivery "
    "date may vary up to 2 weeks or more in either direction.");
const QString SymptomsInfo = QStringLiteral(
    "You may experience one or more of the symptoms mentioned, or you may experience other symptoms that are not "
    "mentioned. You can record the symptoms that you do experience in the Personal Notes section of the [Tips & "
    "Personal Notes] tab.");

} // namespace

GeneralPage::GeneralPage(PageContext ctx, QWidget *page) : QWidget(page), ctx_(ctx)
{
    setObjectName(QStringLiteral("GeneralPage"));
    setGeometry(page->rect());
    QWidget *p = this;

    // Frames first, so the fields stack above them.
    const auto shape = [&](const char *name, QRect r) {
        auto *s = new RectShape(p);
        s->setObjectName(QString::fromLatin1(name));
        s->setGeometry(r);
    };
    shape("Shape1", twipsRect(240, 720, 4095, 1455));
    shape("Shape2", twipsRect(240, 2400, 4095, 1455));
    shape("Shape3", twipsRect(240, 4080, 4095, 855));
    shape("Shape4", twipsRect(4560, 240, 3615, 2055));

    struct FieldLayout {
        QLineEdit **edit;
        const char *name, *labelName, *caption;
        int left, top, width, labelWidth;
    };
    const FieldLayout layout[] = {
        {&t0Provider, "t0Provider", "Label1", "Care Provider:", 360, 1080, 2175, 2175},
        {&t0Emergency, "t0Emergency", "Label4", "Emergency Phone:", 2760, 1080, 1455, 1455},
        {&t0BirthingSite, "t0BirthingSite", "Label10", "Birthing Site:", 4800, 600, 3135, 3135},
        {&t0BloodPressure, "t0BloodPressure", "Label13", "Blood Pressure:", 4800, 1200, 1335, 1755},
        {&t0Clinic, "t0Clinic", "Label2", "Clinic Name:", 360, 1680, 2175, 2175},
        {&t0ClinicPhone, "t0ClinicPhone", "Label3", "Phone:", 2760, 1680, 1455, 1455},
        {&t0InsuranceCo, "t0InsuranceCo", "Label5", "Insurance Company:", 360, 2760, 2175, 2175},
        {&t0InsurancePhone, "t0InsurancePhone", "Label6", "Phone:", 2760, 2760, 1455, 1455},
        {&t0PolicyNo, "t0PolicyNo", "Label7", "Policy Number:", 360, 3360, 2175, 2175},
        {&t0Pharmacy, "t0Pharmacy", "Label8", "Pharmacy:", 360, 4440, 2175, 2175},
        {&t0PharmacyPhone, "t0PharmacyPhone", "Label9", "Phone:", 2760, 4440, 1455, 1455},
        {&t0NormalWeight, "t0NormalWeight", "Label12", "Normal Weight:", 6600, 1200, 1335, 1335},
        {&t0LastPeriod, "t0LastPeriod", "Label11", "Date of Last Period:", 4800, 1800, 1335, 1755},
    };
    for (const FieldLayout &f : layout)
        *f.edit = captionedField(p, f.name, f.labelName, QString::fromLatin1(f.caption), f.left, f.top, f.width,
                                 f.labelWidth);

    ct0Autodial = pushButton(p, "ct0Autodial", QStringLiteral("Auto-Dial"), twipsRect(240, 240, 1695, 285));
    ct0UpdateInfo = pushButton(p, "ct0UpdateInfo", QStringLiteral("Update Information"), twipsRect(2640, 240, 1695, 285));

    // The calendar display.
    QLabel *l24 = caption(p, "Label24",
                        QStringLiteral("The estimated length of pregnancy is 40 weeks or 280 days from the start of "
                                       "your last normal menstrual period."),
                        twipsRect(4560, 2400, 3495, 615), true);
    l24->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QLabel *l14 = caption(p, "Label14", QStringLiteral("Week:"), twipsRect(4560, 3120, 735, 255));
    QLabel *l23 = caption(p, "Label23", QStringLiteral("Trimester:"), twipsRect(5640, 3120, 855, 255));
    QLabel *l16 = caption(p, "Label16", QStringLiteral("Due Date:"), twipsRect(6840, 3120, 1095, 255));
    QLabel *l37 = caption(p, "Label37", QStringLiteral("(Click for more information)"), twipsRect(6240, 3820, 1900, 255));
    setTextColour(l37, QColor(255, 0, 0));
    QLabel *l22 = caption(p, "Label22", QStringLiteral("Physical changes:"), twipsRect(4560, 3840, 1455, 255));

    const auto valueLabel = [&](QLabel *v, const char *name, QRect r, QLabel *caption) {
        v->setObjectName(QString::fromLatin1(name));
        v->setGeometry(r);
        v->setFrameStyle(QFrame::Box | QFrame::Plain);
        setTextColour(v, QColor(128, 0, 0));
        announceAsValue(v, caption);
    };
    t0CurrentWeek = new QLabel(p);
    valueLabel(t0CurrentWeek, "t0CurrentWeek", twipsRect(4560, 3360, 735, 285), l14);
    t0Trimester = new QLabel(p);
    valueLabel(t0Trimester, "t0Trimester", twipsRect(5640, 3360, 735, 285), l23);
    t0DateDue = new ClickLabel(p);
    valueLabel(t0DateDue, "t0DateDue", twipsRect(6840, 3360, 1335, 285), l16);
    for (QLabel *v : {t0CurrentWeek, t0Trimester, static_cast<QLabel *>(t0DateDue)}) {
        QFont f = v->font();
        f.setBold(true);
        v->setFont(f);
        v->setAlignment(Qt::AlignCenter);
    }
    t0Symptoms = new ClickLabel(p);
    valueLabel(t0Symptoms, "t0Symptoms", twipsRect(4560, 4080, 3615, 975), l22);
    t0Symptoms->setWordWrap(true);
    t0Symptoms->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    t0DateDue->setCursor(Qt::PointingHandCursor);
    t0Symptoms->setCursor(Qt::PointingHandCursor);

    // Focus order of the page.
    QWidget *order[] = {t0Provider, t0Emergency, t0Clinic, t0ClinicPhone, t0InsuranceCo, t0PolicyNo,
                        t0InsurancePhone, t0Pharmacy, t0PharmacyPhone, t0BirthingSite, t0BloodPressure,
                        t0NormalWeight, t0LastPeriod, ct0Autodial, ct0UpdateInfo};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
    // The values that explain themselves come after the ordered controls.
    QWidget::setTabOrder(ct0UpdateInfo, t0DateDue);
    QWidget::setTabOrder(t0DateDue, t0Symptoms);

    // Entry-field behaviour; a phone field also becomes the number to dial
    // as it stands when it receives the focus.
    for (QLineEdit *phone : {t0Emergency, t0ClinicPhone, t0InsurancePhone, t0PharmacyPhone}) {
        attachSelectAll(phone, [this, phone] { ctx_.state.NumberToDial = phone->text(); });
        attachPhoneLimit(phone);
    }
    for (QLineEdit *e : {t0Provider, t0Clinic, t0InsuranceCo, t0PolicyNo, t0Pharmacy, t0BirthingSite,
                         t0BloodPressure, t0NormalWeight, t0LastPeriod})
        attachSelectAll(e);

    connect(ct0UpdateInfo, &QPushButton::clicked, this, [this] {
        runReported(ctx_.dialogs(), [this] { SaveGeneralInfo(); });
        CalculatePregnancy(true);
    });
    connect(ct0Autodial, &QPushButton::clicked, this, [this] { ctx_.autoDial(); });
    connect(t0DateDue, &ClickLabel::clicked, this,
            [this] { ctx_.dialogs().message(DueDateInfo, MsgIcon::Information); });
    connect(t0Symptoms, &ClickLabel::clicked, this,
            [this] { ctx_.dialogs().message(SymptomsInfo, MsgIcon::Information); });
}

QList<GeneralPage::Field> GeneralPage::fields() const
{
    return {
        {t0Provider, "Caregiver"},           {t0Emergency, "Emergency_Phone"}, {t0BirthingSite, "Birthing_Site"},
        {t0BloodPressure, "Blood_Pressure"}, {t0Clinic, "Clinic"},             {t0ClinicPhone, "Office_Phone"},
        {t0InsuranceCo, "Insurance_Company"}, {t0InsurancePhone, "Insur_Phone"}, {t0PolicyNo, "Policy_Number"},
        {t0Pharmacy, "Pharmacy"},            {t0PharmacyPhone, "Pharm_Phone"}, {t0NormalWeight, "Normal_Weight"},
        {t0LastPeriod, "Date_Last_Period"},
    };
}

void GeneralPage::LoadGeneralInfo()
{
    ctx_.db.open();
    PlannerDb::Transaction t(ctx_.db);
    const QList<QSqlRecord> rows = ctx_.db.select(QStringLiteral("Select * From General_Info"));
    t.commit();
    if (rows.isEmpty())
        return;
    for (const Field &f : fields())
        f.edit->setText(PlannerDb::text(rows.first(), QString::fromLatin1(f.column)));
}

void GeneralPage::SaveGeneralInfo()
{
    PlannerDb::Values values;
    for (const Field &f : fields())
        values.append({QString::fromLatin1(f.column), f.edit->text()});
    PlannerDb::Transaction t(ctx_.db);
    // Never more than one row: the first save adds it, later ones edit it.
    if (!ctx_.db.editFirstRow(QStringLiteral("General_Info"), values))
        ctx_.db.addRow(QStringLiteral("General_Info"), values);
    t.commit();
}

void GeneralPage::clearCalendar()
{
    // setText, not clear(): only setText tells a screen reader.
    for (QLabel *value : std::initializer_list<QLabel *>{t0DateDue, t0CurrentWeek, t0Trimester, t0Symptoms})
        value->setText(QString());
}

void GeneralPage::CalculatePregnancy(bool tellUser)
{
    const QString text = t0LastPeriod->text();
    if (text.isEmpty())
        return;
    const QDate today = ctx_.platform.clock->today();
    const std::optional<QDate> lastPeriod = parseDate(text, today.year());
    const std::optional<PregnancyCalendar> cal =
        lastPeriod ? computeCalendar(*lastPeriod, today) : std::nullopt;
    if (!cal) {
        // No stale value may look current.
        clearCalendar();
        if (!tellUser)
            return;
        if (!lastPeriod)
            ctx_.dialogs().message(
                QStringLiteral("\"%1\" in \"Date of Last Period:\" is not a date that Nurvane can read, so the due "
                               "date and the current week cannot be worked out. Please type the date the way your "
                               "computer shows dates, for example %2.")
                    .arg(quotedForMessage(text), shortDateText(today)),
                MsgIcon::Warning);
        else
            ctx_.dialogs().message(
                QStringLiteral("The date of last period, %1, is too far from today for the due date and the "
                               "current week to be worked out. Please check the date.")
                    .arg(shortDateText(*lastPeriod)),
                MsgIcon::Warning);
        return;
    }
    t0DateDue->setText(shortDateText(cal->dueDate));
    if (!cal->weekShown())
        return;
    t0CurrentWeek->setText(QString::number(cal->week));
    t0Trimester->setText(cal->trimester());
    t0Symptoms->setText(cal->monthText());
}

} // namespace nurvane
