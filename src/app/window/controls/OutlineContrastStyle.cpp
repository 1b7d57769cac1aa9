// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutlineContrastStyle.h"

#include <QApplication>
#include <QStyleOption>
#include <algorithm>
#include <cmath>

namespace glim {

namespace {

double luminance(const QColor& c) {
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// A little above 3:1, so that rounding and the style's slightly lighter variants still reach it.
constexpr double WantedContrast = 3.3;

// The steps Fusion takes from the window colour to an outline: darker by 140 for buttons, text
// boxes and frames, then lighter by 110 for tick boxes and 108 for lists.
QList<QColor> outlinesFrom(const QColor& window) {
    const QColor outline = window.darker(140);
    return {outline, outline.lighter(110)};
}

QColor mixed(const QColor& from, const QColor& to, double share) {
    // Qt keeps the channels as float; the mixing is done in double, as the contrast is reckoned.
    const auto channel = [share](float a, float b) {
        return float(double(a) + (double(b) - double(a)) * share);
    };
    return QColor::fromRgbF(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
                            channel(from.blueF(), to.blueF()));
}

bool outlined(QStyle::PrimitiveElement element) {
    switch (element) {
    case QStyle::PE_IndicatorCheckBox:
    case QStyle::PE_PanelButtonCommand:
    case QStyle::PE_FrameLineEdit:
    case QStyle::PE_Frame:
        return true;
    default:
        return false;
    }
}

} // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

OutlineContrastStyle::OutlineContrastStyle() : QProxyStyle(QApplication::style()->name()) {}

const QPalette& OutlineContrastStyle::outlinedPalette(const QPalette& palette) const {
    const auto found = m_palettes.constFind(palette.cacheKey());
    if (found != m_palettes.constEnd())
        return *found;
    // Palettes a window has used and dropped are not kept for ever.
    if (m_palettes.size() > 64)
        m_palettes.clear();
    QPalette changed = palette;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // An outline sits between the window around a control and the control's own field.
        const QColor window = palette.color(group, QPalette::Window);
        const QColor field = palette.color(group, QPalette::Base);
        const QColor away = luminance(window) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
        const auto reaches = [&](const QColor& candidate) {
            const QList<QColor> outlines = outlinesFrom(candidate);
            return std::all_of(outlines.begin(), outlines.end(), [&](const QColor& outline) {
                return ContrastRatio(outline, window) >= WantedContrast &&
                       ContrastRatio(outline, field) >= WantedContrast;
            });
        };
        QColor chosen = window;
        for (int step = 0; step <= 20 && !reaches(chosen); ++step)
            chosen = mixed(window, away, step / 20.0);
        changed.setColor(group, QPalette::Window, chosen);
    }
    return *m_palettes.insert(palette.cacheKey(), changed);
}

void OutlineContrastStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                         QPainter* painter, const QWidget* widget) const {
    if (!outlined(element)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Each element reads its own kind of option: the copy must keep it.
    if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
        QStyleOptionButton copy = *button;
        copy.palette = outlinedPalette(option->palette);
        QProxyStyle::drawPrimitive(element, &copy, painter, widget);
    } else if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option)) {
        QStyleOptionFrame copy = *frame;
        copy.palette = outlinedPalette(option->palette);
        QProxyStyle::drawPrimitive(element, &copy, painter, widget);
    } else if (const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option)) {
        QStyleOptionViewItem copy = *item;
        copy.palette = outlinedPalette(option->palette);
        QProxyStyle::drawPrimitive(element, &copy, painter, widget);
    } else {
        QStyleOption copy = *option;
        copy.palette = outlinedPalette(option->palette);
        QProxyStyle::drawPrimitive(element, &copy, painter, widget);
    }
}

} // namespace glim
