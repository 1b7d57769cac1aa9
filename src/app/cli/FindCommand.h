#pragma once

#include <QStringList>
#include <cstdio>

namespace glim {

/// The headless search: `glimmerine-find [options] PHRASE FILE...`. Prints one result per
/// matching metadata line on `out`, progress and problems on `err`. Returns the exit status:
/// 0 when a line matched, 1 when none did, 2 on an error.
int RunFindCommand(const QStringList& arguments, std::FILE* out, std::FILE* err);

/// A field of the tsv format: backslash, TAB, LF and CR written as \\ \t \n \r.
QString TsvField(QStringView text);

} // namespace glim
