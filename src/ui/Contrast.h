#pragma once

#include <QColor>

class QPalette;

// Colours that stay readable on any desktop palette, light or dark, measured
// as the web's accessibility guidelines measure them: the contrast ratio of
// two colours' relative luminances, from 1 (none) to 21 (black on white);
// 4.5 is the least for normal text.
namespace Contrast {
constexpr double kNormalText = 4.5;

double ratio(const QColor &a, const QColor &b);

// A line that asks for attention (a value to check): the palette's Base
// tinted amber, under the palette's Text, or black or white where that text
// would be hard to read on it.
struct Shade {
    QColor background;
    QColor foreground;
};
Shade attention(const QPalette &palette);
} // namespace Contrast
