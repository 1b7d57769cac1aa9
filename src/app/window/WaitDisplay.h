// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace glim {

class ProgressDisplay;

/// How a long wait for one file shows on the progress bar: after 50 ticks of a wait the bar's text
/// gains "Please wait.. N" (N counting on from 0), and every 150 ticks its value creeps towards
/// the next file's share (CreepValue); once the file is in, its text comes back.
class WaitDisplay {
public:
    explicit WaitDisplay(ProgressDisplay& bar) : m_bar(bar) {}

    /// The bar now shows file `files`' start: what it says is what a wait adds to.
    void fileShown(int files);
    /// The current file has been waited for `ticks` ticks; 0 when it is in (SearchRun::waited).
    void waited(int ticks);

private:
    static constexpr int ShownAfter = 50;
    static constexpr int CreepEvery = 150;

    ProgressDisplay& m_bar;
    QString m_text;
    int m_value = 0;
    int m_files = 0;
    bool m_showing = false;
};

} // namespace glim
