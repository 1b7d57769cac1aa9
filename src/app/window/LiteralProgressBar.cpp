#include "LiteralProgressBar.h"

namespace glim {

void LiteralProgressBar::setLiteralText(const QString& text) {
    m_text = text;
    // The format is never shown (text() is), but it keeps telling what the bar says.
    setFormat(text);
    update();
}

} // namespace glim
