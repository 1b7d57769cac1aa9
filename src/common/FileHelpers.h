// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace glim {

/// True for an existing file or folder; false for the empty text, a missing entry or any other
/// failure. Never throws.
bool FileExists(const QString& path);

/// The text after the last "/" of a path (the whole text when it has none).
QString FileNameFromPath(const QString& path);

/// Collapses every run of "/" into one, the leading run included.
QString RemoveDoubleBackslashes(const QString& path);

/// True for a name holding a control character (code point below 32 or from 127 to 159).
bool HasBadCharacters(const QString& name);

} // namespace glim
