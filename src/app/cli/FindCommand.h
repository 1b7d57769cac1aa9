// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <cstdio>

namespace glim {

/// The headless search: `glimmerine-find [options] PHRASE FILE...`. Prints one result per
/// matching metadata line on `out`, progress and problems on `err`. Returns the exit status:
/// 0 when a line matched, 1 when none did, 2 on an error.
int RunFindCommand(const QStringList& arguments, std::FILE* out, std::FILE* err);

/// What standard error says when ExifTool cannot be had, naming the program it tried; with
/// `silentForMs` above 0, that it started but gave no answer within that time.
QString ExifToolUnavailableMessage(int silentForMs = 0);

} // namespace glim
