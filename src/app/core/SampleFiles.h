// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace glim {

class FileListModel;
class SettingsStore;

inline const QString SampleListKey = QStringLiteral("qorvenal");

/// Scrambles the UTF-8 bytes of the text with the key: each byte plus the key's byte, less 255
/// when the sum passes 255. The result holds one Latin-1 character per byte.
QString ScrambleText(const QString& text, const QString& key);
/// Undoes ScrambleText for every byte from 1 to 255.
QString UnscrambleText(const QString& text, const QString& key);

/// The sample list in its plain form: the paths of the files in the data folder's "Samples", in
/// listing order, joined by "|".
QString SampleListOf(const QString& dataFolder);

/// Records the sample list, scrambled, under "Snapshot" (empty text when there are no samples).
void RecordSampleFiles(const QString& dataFolder, SettingsStore& settings);

/// True when "Snapshot" is empty or none of the paths it records exists any more: the samples
/// were recorded from a build tree, or a copy of the program, that has gone since.
bool SampleListNeedsRecording(const SettingsStore& settings);

/// Appends the recorded samples that still exist and are not in the list yet, in recorded order.
/// Returns how many were added.
int LoadSampleFiles(FileListModel& list, SettingsStore& settings);

/// True when some row's text equals the text exactly.
bool ListContainsText(const FileListModel& list, const QString& text);

} // namespace glim
