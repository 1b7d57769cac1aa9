#pragma once

#include <QStringList>

namespace glim {

class Clock;
class ResultTable;

/// Waits for the given seconds by the clock (which restarts at midnight), handling events.
void PauseSeconds(double seconds, Clock& clock);

/// The distinct paths of the list, compared exactly, in the order first met; empty texts left out.
QStringList DistinctPaths(const ResultTable& list);

} // namespace glim
