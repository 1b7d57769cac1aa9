// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QPalette>
#include <QProxyStyle>

namespace glim {

/// The contrast between two colours as WCAG measures it, from 1 (the same) to 21.
double ContrastRatio(const QColor& a, const QColor& b);

/// The application's style, except that the outlines of tick boxes, buttons, text boxes and
/// lists stand out from what they sit on by 3:1 at least, as WCAG asks of a control's outline.
/// Fusion draws them a fixed step darker than the window colour: gray 200 on white for a tick box,
/// 182 for a button, which many people cannot find. The style keeps its own shapes; it is handed a
/// window colour whose step lands on an outline dark enough (or, on a dark window, light enough).
class OutlineContrastStyle : public QProxyStyle {
    Q_OBJECT
public:
    OutlineContrastStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    const QPalette& outlinedPalette(const QPalette& palette) const;

    // By the cache key of the palette a widget draws with, which stays while the palette does.
    mutable QHash<qint64, QPalette> m_palettes;
};

} // namespace glim
