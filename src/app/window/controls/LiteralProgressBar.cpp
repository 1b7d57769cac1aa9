// SPDX-License-Identifier: GPL-3.0-or-later
#include "LiteralProgressBar.h"

#include <algorithm>
#include <cmath>

namespace glim {

void LiteralProgressBar::setLiteralText(const QString& text) {
    m_text = text;
    // The format is never shown (text() is), but it keeps telling what the bar says.
    setFormat(text);
    // A screen reader gets the value from the bar and what it says from here.
    setAccessibleDescription(text);
    update();
}

void ProgressBarDisplay::setValue(double value) {
    m_bar->setValue(int(std::clamp(std::floor(value), 0.0, 100.0)));
}

} // namespace glim
