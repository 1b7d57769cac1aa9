// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace glim {

/// The answer of the open-file dialog: one full path, or a folder plus the names picked in it.
/// Files picked in several folders (typed as "a.jpg" "sub/b.jpg", or found by a search) come as
/// the deepest folder holding them all, each name then being the rest of its path.
/// An empty answer means the user cancelled.
struct OpenFilesAnswer {
    QString folder;
    QStringList names;
    QString singlePath;

    bool isEmpty() const { return singlePath.isEmpty() && names.isEmpty(); }
    /// Length of the whole answer as one text with separators, as the dialog would return it.
    qsizetype totalLength() const;
    /// The picked files as rows of the input list: the single path as given, otherwise each name
    /// joined to the folder, cleaned of doubled slashes (the root folder gives one).
    QStringList pickedPaths() const;
};

/// Shapes the full paths a dialog returned (absolute, as Qt's dialogs return them) into an answer.
OpenFilesAnswer openFilesAnswerFromPaths(const QStringList& paths);

/// The answer of the save dialog: the path typed or picked ("" when the user cancelled) and which
/// of the filter's file types was chosen, counted from 0.
struct SaveFileAnswer {
    QString path;
    int fileType = 0;
};

/// The common file and folder dialogs.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    /// Multi-select open dialog. `filter` uses the "Description|patterns|" form.
    virtual OpenFilesAnswer openFiles(const QString& title, const QString& filter) = 0;
    /// Save dialog without its own overwrite prompt, opening on the filter's first file type.
    virtual SaveFileAnswer saveFile(const QString& title, const QString& filter) = 0;
    /// Folder chooser that opens at `startFolder`; returns the folder without a trailing "/"
    /// (the root stays "/"), or "" on cancel.
    virtual QString browseForFolder(const QString& prompt, const QString& startFolder) = 0;
};

/// Turns "Desc|pat1;pat2|Desc2|pat|" into Qt's "Desc (pat1 pat2);;Desc2 (pat)" form, for a
/// dialog that hides the patterns (QFileDialog::HideNameFilterDetails) and so shows each
/// description as written. The Windows pattern "*.*" becomes "*".
QString qtFilterFromPairs(const QString& filter);

/// Which of the filter's file types, counted from 0, a Qt dialog reports as chosen: `chosen` may
/// be the whole Qt entry or, from a dialog that hides the patterns, its description. The first
/// type when it is neither.
int fileTypeChosen(const QString& filter, const QString& chosen);

} // namespace glim
