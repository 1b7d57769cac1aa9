// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace glim {

/// The name under which the desktop knows the program: its desktop entry, icon and AppStream
/// metadata all carry it.
inline const QString ApplicationId = QStringLiteral("example.tarnwick.glimmerine");

/// The folder of the program's own files (the sample images, the pointers, the example skin):
/// "../share/glimmerine" from the program's folder once installed, the program's folder itself in
/// the build tree, where they are copied beside the executables.
QString DataFolderFor(const QString& programFolder);

/// The skin to apply: the user's own "glimmerine/x/o.cjs" in `userConfigFolder` (so that skinning
/// needs no root), else "x/o.cjs" in the data folder. The first that is a file wins; when neither
/// is, the data folder's path, which then means no skin.
QString SkinFileFor(const QString& dataFolder, const QString& userConfigFolder);

/// The user's configuration folder: XDG_CONFIG_HOME, or ~/.config.
QString UserConfigFolder();

} // namespace glim
