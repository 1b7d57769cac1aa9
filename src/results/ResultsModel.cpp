// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsModel.h"

#include "common/NativeText.h"

#include <QMimeData>
#include <algorithm>
#include <cstring>

namespace glim {

namespace {

// The headers the window shows, by ResultColumn. The exports keep ResultHeaders, in English in
// every language, so that what reads a saved file never meets a translated header.
const char* const ShownHeaders[ResultColumnCount] = {
    //: Header of the results' column of image paths.
    QT_TRANSLATE_NOOP("glim::ResultsModel", "Image"),
    //: Header of the results' column of tag names.
    QT_TRANSLATE_NOOP("glim::ResultsModel", "Metadata Tag"),
    //: Header of the results' column of values.
    QT_TRANSLATE_NOOP("glim::ResultsModel", "Value")};

} // namespace

// Text in blocks of a fixed size; a piece never spans two blocks, so a view into one is plain.
class ResultsModel::Arena {
public:
    // 1 << 20 is 1048576 characters per ordinary block; a larger text gets a block of its own
    // size.
    static constexpr quint64 BlockChars = 1u << 20;

    /// Makes sure the next `n` characters land in one block.
    void reserve(quint64 n) {
        // A text that still fits in the current block stays there, so it never spans two blocks.
        if (!m_blocks.empty() && m_used + n <= m_capacities.back())
            return;
        if (!m_blocks.empty())
            m_wasted += m_capacities.back() - m_used;
        const quint64 capacity = std::max(BlockChars, n);
        m_blocks.push_back(std::make_unique<char16_t[]>(capacity));
        m_capacities.push_back(capacity);
        m_total += capacity;
        m_used = 0;
    }

    quint64 add(QStringView text) {
        const auto n = quint64(text.size());
        reserve(n);
        // A position packs the block index into the upper 32 bits and the offset within the block
        // into the lower 32.
        const quint64 pos = (quint64(m_blocks.size() - 1) << 32) | m_used;
        // An empty text copies nothing but still gets a position, which view turns into an empty
        // view.
        if (n > 0)
            std::memcpy(m_blocks.back().get() + m_used, text.utf16(), n * sizeof(char16_t));
        m_used += n;
        return pos;
    }

    QStringView view(quint64 pos, quint32 len) const {
        const char16_t* block = m_blocks[size_t(pos >> 32)].get();
        return QStringView(block + (pos & 0xFFFFFFFFu), qsizetype(len));
    }

    size_t capacityChars() const { return m_total; }
    size_t usedChars() const {
        // For example, one block of 1048576 characters with 100 used gives 1048576 - 0 - 1048476 =
        // 100.
        return m_blocks.empty() ? 0 : m_total - m_wasted - (m_capacities.back() - m_used);
    }

private:
    std::vector<std::unique_ptr<char16_t[]>> m_blocks;
    std::vector<quint64> m_capacities;
    quint64 m_total = 0;
    quint64 m_used = 0;
    quint64 m_wasted = 0;
};

// The Arena is made at once, so m_text always points at one.
ResultsModel::ResultsModel(QObject* parent)
    : QAbstractTableModel(parent), m_text(std::make_unique<Arena>()) {}

ResultsModel::~ResultsModel() = default;

int ResultsModel::rowCount(const QModelIndex& parent) const {
    // A flat table: a valid parent has no rows and no columns.
    return parent.isValid() ? 0 : rows();
}

int ResultsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ResultColumnCount;
}

QStringView ResultsModel::cell(int row, int column) const {
    const Row& r = m_rows[size_t(row)];
    switch (ResultColumn(column)) {
    case ResultColumn::Image:
        return m_text->view(r.pathPos, r.pathLen);
    case ResultColumn::Tag:
        return m_text->view(r.tagPos, r.tagLen);
    default:
        // The value has no position of its own; appendRow stores it right after the tag in the
        // same block.
        return m_text->view(r.tagPos + r.tagLen, r.valueLen);
    }
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows() || index.column() >= ResultColumnCount)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // A byte that is not UTF-8 shows as \xNN: as U+FFFD, two names differing only there
        // would look the same.
        return displayEscaped(cell(index.row(), index.column()).toString());
    case Qt::CheckStateRole:
        // Only the Image column carries the tick box.
        if (index.column() == int(ResultColumn::Image))
            return isTicked(index.row()) ? Qt::Checked : Qt::Unchecked;
        return {};
    default:
        return {};
    }
}

bool ResultsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only a check-state change on the Image column is accepted; everything else is refused with
    // false.
    if (!index.isValid() || index.column() != int(ResultColumn::Image) || role != Qt::CheckStateRole ||
        index.row() >= rows())
        return false;
    // Any state other than Qt::Checked, partially checked included, unticks the row.
    setTicked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags ResultsModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f =
        Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren | Qt::ItemIsDragEnabled;
    // Every cell can be dragged, but only Image cells can be checked by the user.
    if (index.column() == int(ResultColumn::Image))
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QStringList ResultsModel::mimeTypes() const {
    return {QStringLiteral("text/uri-list")};
}

QMimeData* ResultsModel::mimeData(const QModelIndexList& indexes) const {
    std::vector<int> rowsDragged;
    // A selection yields one index per column, so the rows are sorted and deduplicated. For
    // example, rows 5 and 2 over three columns give six indexes and the rows {2, 5}.
    for (const QModelIndex& index : indexes) {
        if (index.isValid() && index.row() < rows())
            rowsDragged.push_back(index.row());
    }
    std::sort(rowsDragged.begin(), rowsDragged.end());
    rowsDragged.erase(std::unique(rowsDragged.begin(), rowsDragged.end()), rowsDragged.end());
    return mimeDataForRows(rowsDragged);
}

QMimeData* ResultsModel::mimeDataForRows(const std::vector<int>& rowsInOrder) const {
    QStringList paths;
    for (int row : rowsInOrder)
        paths << cell(row, ResultColumn::Image).toString();
    // Keeps each path's first occurrence, so several rows of one file hand it over once.
    paths.removeDuplicates();
    // Written by hand rather than through QUrl::fromLocalFile, which would turn a byte that is not
    // UTF-8 into U+FFFD and hand over a file that does not exist.
    QByteArray uris;
    for (const QString& path : paths)
        uris += QByteArrayLiteral("file://") + encodeBytes(path).toPercentEncoding("/") + "\r\n";
    // The caller takes the returned object, as Qt's drag code does with what mimeData returns.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/uri-list"), uris);
    return data;
}

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < ResultColumnCount)
        return tr(ShownHeaders[section]);
    return {};
}

void ResultsModel::appendRow(QStringView path, QStringView tag, QStringView value, bool ticked) {
    Row r{};
    // A path is shared only with the row just before it, when it has the same length and the same
    // text. Rows of one file appended together store it once, but a file that comes back after
    // another one is stored again. removeRowsWhosePath relies on this when it compares pathPos.
    if (!m_rows.empty()) {
        const Row& last = m_rows.back();
        if (last.pathLen == quint32(path.size()) && m_text->view(last.pathPos, last.pathLen) == path)
            r.pathPos = last.pathPos;
        else
            r.pathPos = m_text->add(path);
    } else {
        r.pathPos = m_text->add(path);
    }
    r.pathLen = quint32(path.size());
    // Tag and value stand together so that one position serves both.
    m_text->reserve(quint64(tag.size() + value.size()));
    r.tagPos = m_text->add(tag);
    m_text->add(value);
    r.tagLen = quint32(tag.size());
    r.valueLen = quint32(value.size());
    r.ticked = ticked;
    m_rows.push_back(r);
}

void ResultsModel::append(const QString& path,
                          const std::vector<std::pair<QString, QString>>& tagsAndValues) {
    if (tagsAndValues.empty())
        return;
    // The range is first to last inclusive, so an empty list is returned from early, since it
    // would make last smaller than first.
    beginInsertRows({}, rows(), rows() + int(tagsAndValues.size()) - 1);
    for (const auto& [tag, value] : tagsAndValues)
        appendRow(path, tag, value, false);
    endInsertRows();
}

void ResultsModel::append(const std::vector<ResultRow>& newRows) {
    if (newRows.empty())
        return;
    beginInsertRows({}, rows(), rows() + int(newRows.size()) - 1);
    for (const ResultRow& row : newRows)
        appendRow(row.path, row.tag, row.value, false);
    endInsertRows();
}

void ResultsModel::clear() {
    // An empty model returns without sending reset signals.
    if (m_rows.empty())
        return;
    beginResetModel();
    m_rows = {};
    // A new Arena frees every block, so any view handed out before no longer points at the text.
    m_text = std::make_unique<Arena>();
    endResetModel();
}

void ResultsModel::setTicked(int row, bool ticked) {
    m_rows[size_t(row)].ticked = ticked;
    const QModelIndex idx = index(row, 0);
    Q_EMIT dataChanged(idx, idx, {Qt::CheckStateRole});
}

int ResultsModel::removeRowsWhosePath(const std::function<bool(QStringView path)>& remove) {
    std::vector<char> drop(m_rows.size(), 0);
    size_t dropped = 0;
    // The first row's pathPos is always 0, because it is the first text of a fresh Arena, so the
    // first row always asks.
    quint64 lastPos = ~quint64(0);
    bool lastAnswer = false;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const Row& r = m_rows[i];
        // For example, paths A, A, B, A with remove(A) true ask three times (A, B, A) and drop
        // three rows.
        if (r.pathPos != lastPos) {
            lastPos = r.pathPos;
            lastAnswer = remove(m_text->view(r.pathPos, r.pathLen));
        }
        drop[i] = lastAnswer;
        dropped += lastAnswer;
    }
    if (dropped == 0)
        return 0;

    beginResetModel();
    std::vector<Row> kept;
    kept.reserve(m_rows.size() - dropped);
    auto text = std::make_unique<Arena>();
    // The old Arena moves into `text` and stays alive until the end, so the views read from it
    // below stay valid while the kept rows are copied.
    std::swap(text, m_text);
    std::vector<Row> old = std::move(m_rows);
    m_rows = {};
    m_rows.reserve(old.size() - dropped);
    for (size_t i = 0; i < old.size(); ++i) {
        if (drop[i])
            continue;
        const Row& r = old[i];
        // Copying the kept rows into a fresh Arena packs their text again, dropping the removed
        // text and the wasted block tails. Runs of one path are shared again as appendRow rebuilds
        // them.
        appendRow(text->view(r.pathPos, r.pathLen), text->view(r.tagPos, r.tagLen),
                  text->view(r.tagPos + r.tagLen, r.valueLen), r.ticked);
    }
    endResetModel();
    return int(dropped);
}

size_t ResultsModel::overheadBytes() const {
    // Counts the row vector's whole capacity and the unused characters of every block, two bytes
    // each.
    return m_rows.capacity() * sizeof(Row) +
           (m_text->capacityChars() - m_text->usedChars()) * sizeof(char16_t);
}

size_t ResultsModel::textBytes() const {
    // Only characters actually written count, at two bytes each.
    return m_text->usedChars() * sizeof(char16_t);
}

} // namespace glim
