// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "results/export/ExportFormat.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace glim {

/// What the command line asks for, checked, before anything is read.
struct FindRequest {
    enum class Action { Search, ListTags, Help, Version, ClearCache, Refuse };
    Action action = Action::Search;
    /// Why the command line was refused (Action::Refuse), for standard error.
    QString problem;

    /// Empty for ListTags.
    QString phrase;
    QStringList paths;
    bool matchCase = false;
    bool wholeWord = false;
    bool regularExpression = false;
    /// PHRASE is a list of conditions on values ("ISO >= 800; Focal Length 100..200").
    bool compareValues = false;
    bool allTags = false;
    std::optional<QString> tagGlob;
    ExportFormat format = ExportFormat::AlignedColumns;
    /// The pattern of the files taken from folders: "*.EXT", or "*.*" for every file.
    QString folderPattern;
    bool quiet = false;
    bool noCache = false;
    /// How long ExifTool may take over one file; 0 for no limit.
    int timeoutMs = 60000;
};

/// Reads the arguments (the program's name first). A phrase that is not a valid regular
/// expression or list of conditions is checked later, with the search.
FindRequest ParseFindArguments(const QStringList& arguments);

/// The milliseconds a --timeout of this text stands for: 0 (no limit) for "0", otherwise a finite
/// number of seconds from 0.001 to 86,400. Nothing for any other text.
std::optional<int> TimeoutMsFromText(const QString& text);

/// The --help text, in the user's language.
QString FindUsage();

} // namespace glim
