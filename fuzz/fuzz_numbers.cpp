// The leading-number rule and the cost format over any text: no crash, a
// number that is a number, and a cost that stays the same once formatted.
#include "fuzz/fuzzcheck.h"
#include "platform/numbers.h"

#include <QLocale>

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size)
{
    using namespace nurvane;
    static const bool pinned = [] {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        return true;
    }();
    (void)pinned;
    const QString text = fuzzText(data, size);

    const double n = leadingNumber(text);
    FUZZ_CHECK(!std::isnan(n), text);
    if (const auto rounded = roundToInt16(n)) {
        FUZZ_CHECK(std::fabs(double(*rounded) - n) <= 0.5, text);
        (void)numberText(*rounded);
    }

    // Saving a cost again never changes it further.
    const QString cost = costText(text);
    FUZZ_CHECK(costText(cost) == cost, QStringLiteral("%1 -> %2 -> %3").arg(text, cost, costText(cost)));
    return 0;
}
