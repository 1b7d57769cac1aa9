// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace glim {

/// The desktop clipboard: text, and files.
class Clipboard {
public:
    virtual ~Clipboard() = default;

    /// Each returns false when the clipboard refused the operation.
    virtual bool clear() = 0;
    virtual bool setText(const QString& text) = 0;
    /// Offers `text` to paste as text, and the files at `paths` as a list of file addresses
    /// (text/uri-list, and x-special/gnome-copied-files for the file managers that read only
    /// that) made from the names' own bytes, so that a file manager pastes the very files even
    /// where a name is not UTF-8 and `text` can only show it.
    virtual bool setFiles(const QString& text, const QStringList& paths) = 0;
    virtual QString text() const = 0;
};

} // namespace glim
