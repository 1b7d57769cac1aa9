// SPDX-License-Identifier: GPL-3.0-or-later
#include "WaitDisplay.h"

#include "common/ProgressDisplay.h"
#include "search/readers/ShellAndWait.h"

#include <QCoreApplication>

namespace glim {

// Takes the bar's current text and value as the base a wait adds to and creeps from; clearing
// m_showing stops an earlier file's end of wait from writing old text back.
void WaitDisplay::fileShown(int files) {
    m_files = files;
    m_text = m_bar.text();
    m_value = m_bar.value();
    m_showing = false;
}

void WaitDisplay::waited(int ticks) {
    if (ticks == 0) {
        if (m_showing)
            m_bar.setText(m_text.isEmpty() ? IdleProgressText() : m_text);
        m_showing = false;
        return;
    }
    // With ShownAfter 50 and CreepEvery 150, tick 50 shows "Please wait.. 0" and creeps straight
    // away; later creeps fall on ticks 200, 350 and so on.
    if (ticks < ShownAfter)
        return;
    m_showing = true;
    const int shown = ticks - ShownAfter;
    m_bar.setText(m_text + (m_text.isEmpty() ? QString() : QStringLiteral(", ")) +
                  //: The progress bar's text during a long wait; %1 counts the seconds up from 0
                  QCoreApplication::translate("glim::WaitDisplay", "Please wait.. %1").arg(shown));
    if (shown % CreepEvery == 0)
        m_bar.setValue(CreepValue(ticks, m_value, m_files));
}

} // namespace glim
