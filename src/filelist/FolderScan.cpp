// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderScan.h"

#include "common/ErrorBox.h"

namespace glim {

namespace {

// The walk's error box, handed back to be shown: boxes are shown on the window's thread only.
class ErrorBoxRelay final : public ErrorBoxDisplay {
public:
    explicit ErrorBoxRelay(const WorkerJob<FolderScan::News>::Post& post) : m_post(post) {}
    void showErrorBox(const QString& text, const QString& title) override {
        m_post(FolderScan::News{{}, text, title, true});
    }

private:
    const WorkerJob<FolderScan::News>::Post& m_post;
};

} // namespace

FolderScan::FolderScan(QString folder, QString pattern, QObject* parent)
    : QObject(parent), m_folder(std::move(folder)), m_pattern(std::move(pattern)) {}

FolderScan::~FolderScan() {
    // The walk ends at the next folder; the job waits for it.
    m_stop = true;
}

void FolderScan::start() {
    if (m_job)
        return;
    m_job = std::make_unique<WorkerJob<News>>([this](const WorkerJob<News>::Post& post) { walk(post); },
                                              [this](News news) { take(std::move(news)); },
                                              [this] { Q_EMIT finished(); });
}

// On the walk's thread: the folder and the pattern are not changed after the scan is made.
void FolderScan::walk(const WorkerJob<News>::Post& post) {
    ErrorBoxRelay boxes(post);
    ScanFolderTree(
        m_folder, m_pattern, boxes,
        [&post](QStringList rows) {
            post(News{std::move(rows), {}, {}, false});
        },
        &m_stop);
}

void FolderScan::take(News news) {
    if (news.box)
        Q_EMIT errorBox(news.boxText, news.boxTitle);
    else
        Q_EMIT filesFound(news.rows);
}

} // namespace glim
