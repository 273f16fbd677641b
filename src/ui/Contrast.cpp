/*
 * Computes the contrast ratio of two colours from their relative luminances and builds the
 * attention shade from a palette. attention tints the palette's Base with the amber and keeps the
 * palette's Text unless its ratio to the tint falls below kNormalText.
 */
#include "ui/Contrast.h"

#include <QPalette>

#include <algorithm>
#include <cmath>

namespace {
// The amber of a warning, and how much of it tints the Base colour: enough to
// stand out on white and on near-black.
const QColor kAmber(255, 193, 7);
constexpr double kTint = 0.3;

double linear(double channel)
{
    // Turns one sRGB channel in 0..1 into linear light: a straight line below the threshold, a
    // power of 2.4 above it.
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &c)
{
    const QColor rgb = c.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

QColor mixed(const QColor &base, const QColor &tint, double share)
{
    // Each channel is blended by share and then rounded. A white Base at 0.3 gives 255*0.7+193*0.3
    // = 236.4, so 236 for green, and 255*0.7+7*0.3 = 180.6, so 181 for blue.
    const auto channel = [share](int a, int b) { return static_cast<int>(std::lround(a * (1 - share) + b * share)); };
    const QColor a = base.toRgb();
    const QColor b = tint.toRgb();
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()));
}
} // namespace

namespace Contrast {
double ratio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Shade attention(const QPalette &palette)
{
    Shade shade;
    shade.background = mixed(palette.color(QPalette::Active, QPalette::Base), kAmber, kTint);
    shade.foreground = palette.color(QPalette::Active, QPalette::Text);
    // The choice goes by ratio, not lightness: whichever of black and white contrasts more with
    // the tint wins, and a tie goes to black.
    if (ratio(shade.foreground, shade.background) < kNormalText)
        shade.foreground = ratio(Qt::black, shade.background) >= ratio(Qt::white, shade.background) ? QColor(Qt::black)
                                                                                                    : QColor(Qt::white);
    return shade;
}
} // namespace Contrast
