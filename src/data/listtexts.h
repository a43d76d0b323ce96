#pragma once
#include <QByteArrayView>
#include <QDate>
#include <QHash>
#include <QLocale>
#include <QString>
#include <QVariant>

namespace nurvane {

// Stored dates and times turned into the text a long list shows, as
// PlannerDb::shownText does for one value: the regional forms are worked out
// once for the whole list, and the few times of day a list repeats are
// turned into text once each.
class ListTexts {
public:
    ListTexts();
    QString date(const QVariant &stored) const;
    QString date(const QString &iso) const;
    QString mediumDate(const QVariant &stored) const;
    QString mediumDate(const QString &iso) const;
    QString mediumDate(const QDate &day) const;
    // The day a stored "yyyy-MM-dd" names, read straight from the engine's
    // text; anything else gives no date.
    static QDate storedDay(QByteArrayView iso);
    QString time(const QVariant &stored);
    QString time(const QString &iso);

private:
    QLocale locale_;
    QString shortForm_;
    QHash<QString, QString> times_;
    // The medium form's day, month and two-digit year, each in the
    // locale's own writing, made when first needed.
    mutable QString days_[32], months_[13], years_[100];
};

} // namespace nurvane
