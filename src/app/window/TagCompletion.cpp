// SPDX-License-Identifier: GPL-3.0-or-later
#include "TagCompletion.h"

#include "app/core/TagCounts.h"
#include "filelist/FileListModel.h"
#include "search/cache/MetadataCache.h"
#include "search/readers/ReaderPool.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringListModel>

namespace glim {

// Worked example: for "ISO >= 800; not foc" the backward scan stops at the ";" (index 10), so
// start is 11; the blank moves it to 12, and "not " then moves it to 16, where "foc" begins.
qsizetype ConditionTagStart(QStringView phrase) {
    qsizetype start = 0;
    // The scan runs from the end so only the last separator counts; with none, start stays 0 and
    // the whole phrase is the condition being typed.
    for (qsizetype i = phrase.size(); i-- > 0;) {
        if (phrase[i] == u';' || phrase[i] == u'|') {
            start = i + 1;
            break;
        }
    }
    const auto skipBlanks = [&] {
        while (start < phrase.size() && phrase[start].isSpace())
            ++start;
    };
    skipBlanks();
    for (const QStringView keyword : {QStringView(u"has"), QStringView(u"not"), QStringView(u"no")}) {
        const QStringView rest = phrase.mid(start);
        // Needing a character after the keyword keeps the index in range, and a bare "has" at the
        // end is not skipped until a blank follows. The break means only one keyword is skipped.
        if (rest.size() > keyword.size() && rest.startsWith(keyword, Qt::CaseInsensitive) &&
            rest[keyword.size()].isSpace()) {
            start += keyword.size();
            skipBlanks();
            break;
        }
    }
    return start;
}

// The completer matches only the returned tag part; the phrase before it is kept in the mutable
// m_head for pathFromIndex to put back.
QStringList ConditionTagCompleter::splitPath(const QString& path) const {
    const qsizetype start = ConditionTagStart(path);
    m_head = path.left(start);
    return {path.mid(start)};
}

// Relies on splitPath having last run on the same prefix, so that m_head belongs to it.
QString ConditionTagCompleter::pathFromIndex(const QModelIndex& index) const {
    return m_head + QCompleter::pathFromIndex(index);
}

TagCompletion::TagCompletion(Sources sources, QObject* parent)
    : QObject(parent), m_sources(sources), m_completer(new ConditionTagCompleter(this)),
      m_names(new QStringListModel(this)) {
    m_completer->setModel(m_names);
    // The list keeps the order of the names, most frequent first.
    m_completer->setModelSorting(QCompleter::UnsortedModel);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setFilterMode(Qt::MatchContains);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    // The popup's keys go through eventFilter, so Enter can be kept from the phrase box.
    m_completer->popup()->installEventFilter(this);

    const auto again = [this] { refresh(); };
    // Ticking or unticking Compare always refreshes; the other sources refresh only while it is
    // ticked, because otherwise there is no completion to update.
    connect(m_sources.compare, &QCheckBox::stateChanged, this, again);
    connect(m_sources.allTags, &QCheckBox::stateChanged, this, [this] {
        if (m_sources.compare->checkState() == Qt::Checked)
            refresh();
    });
    FileListModel* files = m_sources.files;
    const auto listChanged = [this] {
        if (m_sources.compare->checkState() == Qt::Checked)
            refresh();
    };
    connect(files, &QAbstractItemModel::rowsInserted, this, listChanged);
    connect(files, &QAbstractItemModel::rowsRemoved, this, listChanged);
    connect(files, &QAbstractItemModel::rowsMoved, this, listChanged);
    connect(files, &QAbstractItemModel::modelReset, this, listChanged);
    connect(files, &QAbstractItemModel::dataChanged, this, listChanged);
}

TagCompletion::~TagCompletion() {
    // The flag is raised before the job is released, so the worker can stop early.
    if (m_cancelled)
        m_cancelled->store(true);
    m_job.reset();
}

void TagCompletion::refresh() {
    // Each refresh is a new question, so take drops any answer for an earlier one.
    ++m_question;
    if (m_sources.compare->checkState() != Qt::Checked) {
        m_sources.phrase->setCompleter(nullptr);
        if (m_cancelled)
            m_cancelled->store(true);
        m_names->setStringList({});
        return;
    }
    if (m_sources.phrase->completer() != m_completer)
        m_sources.phrase->setCompleter(m_completer);
    // Only one job runs at a time: m_askAgain makes lookedUp start the next look-up once the old
    // job has ended.
    if (m_job) {
        // The look-up going is for an older list: it gives up, and this one follows.
        m_cancelled->store(true);
        m_askAgain = true;
        return;
    }
    lookUp();
}

void TagCompletion::lookUp() {
    MetadataCache* cache = m_sources.cache;
    if (!cache) {
        m_names->setStringList({});
        return;
    }
    const bool allTags = m_sources.allTags->checkState() == Qt::Checked;
    // Each job gets its own flag, so cancelling an old job never stops the next. The paths,
    // signature and kind are read here and captured by value; the worker uses only these captures.
    m_cancelled = std::make_shared<std::atomic<bool>>(false);
    m_job = std::make_unique<WorkerJob<Answer>>(
        [cache, question = m_question, paths = m_sources.files->rows(), cancelled = m_cancelled,
         signature = m_sources.readers->signature(allTags),
         kind = ReportKindFor(allTags)](const WorkerJob<Answer>::Post& post) {
            QStringList names = CachedTagNames(*cache, paths, signature, kind, cancelled.get());
            // A cancelled look-up posts nothing, so stale names never reach the list.
            if (!cancelled->load())
                post(Answer{question, std::move(names)});
        },
        [this](Answer answer) { take(std::move(answer)); }, [this] { lookedUp(); });
}

// Example: two refreshes raise m_question to 2, so a late answer carrying 1 is dropped.
void TagCompletion::take(Answer answer) {
    if (answer.question == m_question)
        m_names->setStringList(answer.names);
}

void TagCompletion::lookedUp() {
    m_job.reset();
    // No look-up runs again if Compare was unticked meanwhile.
    if (std::exchange(m_askAgain, false) && m_sources.compare->checkState() == Qt::Checked)
        lookUp();
}

QStringList TagCompletion::offered() const {
    return m_names->stringList();
}

bool TagCompletion::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == m_completer->popup()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Taken here, whole: left to the completer, Enter would reach the phrase box as well,
            // and start a search with a phrase the user has not finished.
            const QModelIndex chosen = m_completer->popup()->currentIndex();
            m_completer->popup()->hide();
            // The list shows the completer's filtered model; the name is the source model's.
            const auto* shown = qobject_cast<QAbstractProxyModel*>(m_completer->completionModel());
            // Without a chosen name, Enter goes on to the phrase box and starts the search as
            // usual.
            if (chosen.isValid() && shown)
                m_sources.phrase->setText(m_completer->pathFromIndex(shown->mapToSource(chosen)));
            else
                QCoreApplication::sendEvent(m_sources.phrase, event);
            // The event is consumed so the completer does not handle Enter as well.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace glim
