// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace glim {

/// Linux file names are bytes, not text. Names that are not valid UTF-8 are carried through the
/// program losslessly: each byte that is not part of a valid UTF-8 sequence becomes the lone
/// surrogate U+DC80..U+DCFF, and turns back into the same byte on the way out.
QString decodeBytes(const QByteArray& bytes);
QByteArray encodeBytes(const QString& text);

/// True when the text holds a byte that was not valid UTF-8 (an escaped surrogate).
bool holdsEscapedBytes(const QString& text);

/// The text with escaped bytes written as \xNN, for showing to the user.
QString displayEscaped(const QString& text);

} // namespace glim
