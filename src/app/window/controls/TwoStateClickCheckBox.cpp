// SPDX-License-Identifier: GPL-3.0-or-later
#include "TwoStateClickCheckBox.h"

namespace glim {

void TwoStateClickCheckBox::nextCheckState() {
    // Setting the grey state makes a QCheckBox three-state for good; a click ends that.
    setTristate(false);
    QCheckBox::nextCheckState();
}

} // namespace glim
