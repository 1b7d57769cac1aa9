#include "ResultTable.h"

namespace glim {

QStringView PlainResultTable::cell(int row, int column) const {
    const ResultRow& r = m_rows[size_t(row)];
    switch (ResultColumn(column)) {
    case ResultColumn::Image:
        return r.path;
    case ResultColumn::Tag:
        return r.tag;
    default:
        return r.value;
    }
}

} // namespace glim
