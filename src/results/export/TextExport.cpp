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

#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace glim {

bool WriteResultsTextFile(const ResultTable& list, const QString& fileName, ProgressDisplay* bar,
                          MessageBoxes& boxes) {
    ErrorTrap trap(boxes, {QStringLiteral("Main"), QStringLiteral("SaveListviewProperlySpaced"), {}});
    const QString writing = QStringLiteral("Writing file: ") + FileNameFromPath(fileName);
    auto progress = [&](double value, const QString& text) {
        bar->setValue(value);
        bar->setText(text);
    };

    if (bar)
        trap(100, [&] { progress(1, writing); });
    std::vector<int> widths;
    trap(110, [&] { widths = ColumnWidths(list, true); });
    if (bar)
        trap(120, [&] { progress(10, writing); });

    // Written beside the target and put in its place only when complete, so that a failure never
    // leaves half a file, nor destroys the one being replaced. Only where the folder refuses a new
    // file but the file itself may be written is it rewritten in place, as the user asked.
    // Unbuffered, so that every write meets the disk at once and its failure is seen there and not
    // lost in a flush at the end.
    QSaveFile file(fileName);
    file.setDirectWriteFallback(true);
    bool created = false;
    trap(130, [&] {
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            throw RuntimeError(
                QStringLiteral("The file %1 could not be created: %2").arg(fileName, file.errorString()),
                PathNotFound);
        created = true;
    });
    if (!created) {
        if (bar)
            trap(135, [&] {
                bar->setValue(0);
                bar->setText(IdleProgressText);
            });
        return false;
    }

    bool failed = false;
    auto write = [&](const QByteArray& bytes) {
        if (failed)
            return false;
        if (file.write(bytes) != bytes.size()) {
            failed = true;
            throw RuntimeError(
                QStringLiteral("The file %1 could not be written: %2").arg(fileName, file.errorString()),
                GeneralFailure);
        }
        return true;
    };
    trap(140, [&] {
        widths.resize(size_t(list.columns()), 0);
        write(encodeBytes(AlignedHeaderLine(list, widths) + QStringLiteral("\r\n")));
    });
    if (bar)
        trap(150, [&] { progress(20, writing); });

    trap(160, [&] {
        if (failed)
            return; // the header could not be written, and that was told
        QString text;
        WriteAlignedRows(
            list, widths, AlignedLayoutOf(ExportFormat::AlignedText), text,
            [&](const QString& piece) { return write(encodeBytes(piece)); },
            [&](int row, int rows, bool written) {
                if (!bar || !written)
                    return;
                bar->setValue((double(rows / 2000) + (row + 1)) / rows * 100.0);
                if ((row + 1) % 1000 == 0)
                    bar->setText(writing + QStringLiteral(" (") + QString::number(row + 1) + u')');
            });
    });
    if (bar) {
        trap(170, [&] {
            bar->setValue(100);
            bar->setText(QStringLiteral("Done."));
        });
    }
    bool saved = false;
    trap(180, [&] {
        // Writing in place has no copy to fall back on: what was written stays, and the failure
        // was told. A new file beside the target is dropped, leaving the old one as it was.
        if (failed) {
            file.cancelWriting();
            file.commit();
            return;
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
            throw RuntimeError(QStringLiteral("The file %1 could not be saved: %2").arg(fileName, problem),
                               GeneralFailure);
        saved = true;
    });
    if (bar) {
        trap(190, [&] {
            bar->setValue(0);
            bar->setText(IdleProgressText);
        });
    }
    return saved;
}

} // namespace glim
