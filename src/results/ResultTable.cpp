#include "ResultTable.h"

namespace glim {

QStringView PlainResultTable::cell(int row, int column) const {
    const ResultRow& r = m_rows[size_t(row)];
    return column == 0 ? QStringView(r.path) : column == 1 ? QStringView(r.tag) : QStringView(r.value);
}

} // namespace glim
