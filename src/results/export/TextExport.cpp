// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextExport.h"

#include "AlignedText.h"
#include "ExportFormat.h"
#include "common/ErrorTrap.h"
#include "common/FileHelpers.h"
#include "common/NativeText.h"
#include "common/ProgressDisplay.h"
#include "common/RuntimeError.h"
#include "platform/MessageBoxes.h"
#include "results/ResultTable.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace glim {

namespace {

bool writeAll(QIODevice& device, const QString& text) {
    const QByteArray bytes = encodeBytes(text);
    return device.write(bytes) == bytes.size();
}

/// Written beside the target and put in its place only when complete, so that a failure never
/// leaves half a file, nor destroys the one being replaced. Only where the folder refuses a new
/// file but the file itself may be written is it rewritten in place, as the user asked.
/// Unbuffered, so that every write meets the disk at once and its failure is seen there and not
/// lost in a flush at the end.
void openForWriting(QSaveFile& file, const QString& fileName) {
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw RuntimeError(
            //: %1 is the file's path, %2 the system's reason.
            QCoreApplication::translate("glim::TextExport", "The file %1 could not be created: %2")
                .arg(fileName, file.errorString()),
            PathNotFound);
}

/// Puts the written file in the target's place; true when it is there. Writing in place has no
/// copy to fall back on: what was written stays, and the failure was told. A new file beside the
/// target is dropped, leaving the old one as it was.
bool putInPlace(QSaveFile& file, const QString& fileName, bool writeFailed) {
    if (writeFailed) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    // The data must be on the disk before the new file takes the old one's place.
    QString problem;
    if (file.error() != QFileDevice::NoError)
        problem = file.errorString();
    else if (::fsync(int(file.handle())) != 0)
        problem = QString::fromLocal8Bit(std::strerror(errno));
    if (!problem.isEmpty()) {
        file.cancelWriting();
        file.commit();
    } else if (!file.commit()) {
        problem = file.errorString();
    }
    if (!problem.isEmpty())
        //: %1 is the file's path, %2 the system's reason.
        throw RuntimeError(
            QCoreApplication::translate("glim::TextExport", "The file %1 could not be saved: %2")
                .arg(fileName, problem),
            GeneralFailure);
    return true;
}

} // namespace

bool WriteAlignedTextHeader(const ResultTable& list, const std::vector<int>& widths, QIODevice& device) {
    return writeAll(device, AlignedHeaderLine(list, widths) + QStringLiteral("\r\n"));
}

bool WriteAlignedTextRows(const ResultTable& list, const std::vector<int>& widths, QIODevice& device,
                          const AlignedRowsProgress& progress) {
    QString text;
    return WriteAlignedRows(
        list, widths, AlignedLayoutOf(ExportFormat::AlignedText), text,
        [&](const QString& piece) { return writeAll(device, piece); }, progress);
}

bool WriteResultsTextFile(const ResultTable& list, const QString& fileName, ProgressDisplay* bar,
                          MessageBoxes& boxes) {
    ErrorTrap trap(boxes, {QStringLiteral("Main"), QStringLiteral("SaveListviewProperlySpaced"), {}});
    const QString name = FileNameFromPath(fileName);
    //: On the progress bar; %1 is the file's name.
    const QString writing = QCoreApplication::translate("glim::TextExport", "Writing file: %1").arg(name);
    auto show = [&](int line, double value, const QString& text) {
        if (bar)
            trap(line, [&] {
                bar->setValue(value);
                bar->setText(text);
            });
    };

    show(100, 1, writing);
    std::vector<int> widths;
    trap(110, [&] { widths = ColumnWidths(list, true); });
    show(120, 10, writing);

    QSaveFile file(fileName);
    if (!trap(130, [&] { openForWriting(file, fileName); })) {
        show(135, 0, IdleProgressText());
        return false;
    }

    // Only the first refusal is told: the writing stops there.
    bool failed = false;
    auto refused = [&] {
        failed = true;
        return RuntimeError(
            //: %1 is the file's path, %2 the system's reason.
            QCoreApplication::translate("glim::TextExport", "The file %1 could not be written: %2")
                .arg(fileName, file.errorString()),
            GeneralFailure);
    };
    trap(140, [&] {
        widths.resize(size_t(list.columns()), 0);
        if (!WriteAlignedTextHeader(list, widths, file))
            throw refused();
    });
    show(150, 20, writing);
    trap(160, [&] {
        if (failed)
            return;
        const auto rowWritten = [&](int row, int rows, bool written) {
            if (!bar || !written)
                return;
            bar->setValue((double(rows / 2000) + (row + 1)) / rows * 100.0);
            if ((row + 1) % 1000 != 0)
                return;
            //: On the progress bar; %1 is the file's name, %2 the rows written so far.
            bar->setText(QCoreApplication::translate("glim::TextExport", "Writing file: %1 (%2)")
                             .arg(name, QString::number(row + 1)));
        };
        if (!WriteAlignedTextRows(list, widths, file, rowWritten))
            throw refused();
    });
    //: On the progress bar, once the file is written.
    show(170, 100, QCoreApplication::translate("glim::TextExport", "Done."));
    bool saved = false;
    trap(180, [&] { saved = putInPlace(file, fileName, failed); });
    show(190, 0, IdleProgressText());
    return saved;
}

} // namespace glim
