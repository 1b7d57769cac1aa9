// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "search/MetadataLine.h"

#include <QMetaType>
#include <QString>
#include <vector>

namespace glim {

/// The most one file's report may hold, on the warm and the one-shot path alike: a file whose
/// report runs longer is given up as too large to read, so that no one file can take the
/// memory (or the working folder's disk) of the whole search.
inline constexpr qint64 MaxReportBytes = qint64(256) * 1024 * 1024;

/// What became of reading one file's metadata.
struct ReadOutcome {
    enum class Status {
        Read,       ///< ExifTool reported on the file; `lines` holds its report
        Missing,    ///< no such file, or it could not be looked at
        NotRegular, ///< a device, FIFO, socket or folder: never handed to ExifTool
        TimedOut,   ///< ExifTool took longer than the time limit and was ended
        Failed,     ///< ExifTool could not read it (its own complaint is in `problem`)
    };

    Status status = Status::Read;
    std::vector<MetadataLine> lines;
    /// For an image asked for (ReaderPool::readImage): its bytes, empty when the file has none.
    QByteArray image;
    /// One line for the user when the file could not be read.
    QString problem;

    bool wasRead() const { return status == Status::Read; }

    static ReadOutcome failure(Status status, QString problem) {
        ReadOutcome outcome;
        outcome.status = status;
        outcome.problem = std::move(problem);
        return outcome;
    }
};

} // namespace glim

Q_DECLARE_METATYPE(glim::ReadOutcome)
