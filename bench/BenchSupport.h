// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/MessageBoxes.h"

#include <QElapsedTimer>
#include <cstdio>
#include <functional>

namespace glim::bench {

/// Boxes for a benchmark: any message is printed, so that a failure does not pass unseen.
class PrintedBoxes final : public MessageBoxes {
public:
    void message(const QString& text, const QString&, Icon) override {
        std::printf("box: %s\n", qPrintable(text));
    }
    bool question(const QString&, const QString&) override { return true; }
    QString input(const QString&, const QString&, const QString&) override { return {}; }
};

inline double secondsOf(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e9;
}

} // namespace glim::bench
