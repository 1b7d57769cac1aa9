// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/WorkerJob.h"

#include <QCompleter>
#include <QObject>
#include <QStringList>
#include <QStringView>
#include <atomic>
#include <memory>

class QCheckBox;
class QLineEdit;
class QStringListModel;

namespace glim {

class FileListModel;
class MetadataCache;
class ReaderPool;

/// Where the tag of the condition being typed starts in a phrase of conditions: after the last
/// ";" or "|", the blanks that follow it, and a leading "has ", "no " or "not " (in any case).
qsizetype ConditionTagStart(QStringView phrase);

/// Completes the tag of the condition being typed (ConditionTagStart) and keeps the phrase before
/// it: choosing "Focal Length" for "ISO >= 800; foc" gives "ISO >= 800; Focal Length".
class ConditionTagCompleter final : public QCompleter {
    Q_OBJECT
public:
    using QCompleter::QCompleter;
    QStringList splitPath(const QString& path) const override;
    QString pathFromIndex(const QModelIndex& index) const override;

private:
    // The phrase before the tag, as the last completion prefix had it.
    mutable QString m_head;
};

/// The phrase box's completion of tag names while "Compare" is ticked: the tags of the listed
/// files that the cache holds, most frequent first, grouped under "All tags" as the results show
/// them then. The cache is asked on a worker; nothing is read, and a file the cache does not hold
/// is not counted. The names are asked for again when "Compare" gets ticked, when "All tags"
/// changes or the list changes while it is, and after a search (which fills the cache); an answer
/// for an older question is dropped.
class TagCompletion : public QObject {
    Q_OBJECT
public:
    struct Sources {
        QLineEdit* phrase;
        QCheckBox* compare;
        QCheckBox* allTags;
        FileListModel* files;
        /// May be null: nothing is offered.
        MetadataCache* cache;
        ReaderPool* readers;
    };

    explicit TagCompletion(Sources sources, QObject* parent = nullptr);
    /// Asks a look-up still going to give up, and waits for it.
    ~TagCompletion() override;

    /// Asks for the names again when "Compare" is ticked; takes the completer away otherwise.
    void refresh();
    /// The names offered now.
    QStringList offered() const;
    /// A look-up is going or due.
    bool looking() const { return m_job != nullptr; }

protected:
    /// Enter in the list of names takes the name chosen; with none chosen, it starts the search, as
    /// it does without the list.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Answer {
        quint64 question;
        QStringList names;
    };
    void lookUp();
    void take(Answer answer);
    void lookedUp();

    Sources m_sources;
    ConditionTagCompleter* m_completer;
    QStringListModel* m_names;
    quint64 m_question = 0;
    bool m_askAgain = false;
    std::shared_ptr<std::atomic<bool>> m_cancelled;
    std::unique_ptr<WorkerJob<Answer>> m_job;
};

} // namespace glim
