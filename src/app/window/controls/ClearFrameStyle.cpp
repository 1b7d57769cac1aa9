// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClearFrameStyle.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleOption>

namespace glim {

namespace {

// Below this opacity a pixel of the frame is the inside's tint, not the border.
constexpr int TintAlpha = 32;

} // namespace

ClearFrameStyle::ClearFrameStyle() : QProxyStyle(QApplication::style()->name()) {}

void ClearFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const {
    // An empty rectangle would give an empty layer, so it goes straight to the base style.
    if (element != PE_FrameGroupBox || option->rect.isEmpty()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // The layer is sized in device pixels and told its ratio, so the frame stays sharp: a 100×40
    // frame at ratio 2 is painted into 200×80 pixels and drawn back as 100×40.
    const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QImage layer((option->rect.size() * scale), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(scale);
    layer.fill(Qt::transparent);
    {
        QPainter inner(&layer);
        // The shift puts option->rect at the layer's corner; the inner painter ends before the
        // pixels are read.
        inner.translate(-option->rect.topLeft());
        QProxyStyle::drawPrimitive(element, option, &inner, widget);
    }
    for (int y = 0; y < layer.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(layer.scanLine(y));
        for (int x = 0; x < layer.width(); ++x) {
            // In premultiplied ARGB a 0 is fully transparent, so only the faint tint is erased,
            // while the border and its soft edges from alpha 32 up stay.
            if (qAlpha(line[x]) < TintAlpha)
                line[x] = 0;
        }
    }
    painter->drawImage(option->rect.topLeft(), layer);
}

} // namespace glim
