// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

namespace glim {

/// The application's style, except that a frame's inside is left clear: Fusion tints the inside
/// of a group box a shade darker than the window (gray 252 on white), while the frames must show
/// the window's own colour. Only the faint tint goes; the border is drawn as the style draws it.
class ClearFrameStyle : public QProxyStyle {
    Q_OBJECT
public:
    ClearFrameStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

} // namespace glim
