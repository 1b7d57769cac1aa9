// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace glim {

class MessageBoxes;
class FileDialogs;
class DesktopOpener;
class Clipboard;
class Spreadsheet;
class ProcessStarter;
class RandomSource;

/// The desktop services a window needs, passed in so that tests can answer them.
struct Services {
    MessageBoxes& boxes;
    FileDialogs& dialogs;
    DesktopOpener& desktop;
    Clipboard& clipboard;
    Spreadsheet& spreadsheet;
    ProcessStarter& processes;
    RandomSource& random;
};

} // namespace glim
