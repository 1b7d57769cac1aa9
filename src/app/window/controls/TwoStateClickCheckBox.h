// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>

namespace glim {

/// A check box that can be set grey by the program, while the user's clicks only tick and untick
/// it: a click on the grey box unticks it, as a two-state box treats any set state.
class TwoStateClickCheckBox : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override;
};

} // namespace glim
