// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace glim {

/// The Perl configuration every reader starts with (warm or one-shot): the user's own ExifTool
/// configuration, where ExifTool itself would look for it, then every module that defines
/// Composite tags. The order of a report's Composite lines follows the Composite definitions
/// loaded so far; with all of them loaded up front it does not depend on the files read before. (Loading
/// every tag table would do the same at twice the start-up cost.)
QByteArray ReaderConfiguration();

/// The configuration of the version probe: the user's own configuration, as the readers load it,
/// then the list of every file Perl has loaded so far on the error output, after a line
/// "{loaded}".
QByteArray ProbeConfiguration();

/// The user's own configuration file's bytes, where ExifTool itself looks for it.
QByteArray UserConfiguration(const QString& tool);

/// A digest of what changes ExifTool's reports besides its version: the probe's `-ver -v` output
/// (which lists the optional modules ExifTool found), the path, size and time of every file Perl
/// loaded with the user's configuration (from the probe's error output), and the time zone.
QByteArray EnvironmentDigest(const QByteArray& probeOutput, const QByteArray& probeErrors);

} // namespace glim
