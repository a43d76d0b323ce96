#pragma once
#include <QRect>

namespace nurvane {

// Layouts are given in twips; 15 twips make one logical pixel at 96 dpi and
// Qt's own high-dpi scaling takes it from there.
constexpr int twips(int t) { return (t + 7) / 15; }
inline QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

} // namespace nurvane
