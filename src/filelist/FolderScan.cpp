// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderScan.h"

#include "common/ErrorBox.h"

#include <QThread>

namespace glim {

namespace {

// The walk's error box, passed on as a signal: boxes are shown on the window's thread only.
class ErrorBoxRelay final : public ErrorBoxDisplay {
public:
    explicit ErrorBoxRelay(FolderScan& scan) : m_scan(scan) {}
    void showErrorBox(const QString& text, const QString& title) override {
        Q_EMIT m_scan.errorBox(text, title);
    }

private:
    FolderScan& m_scan;
};

} // namespace

FolderScan::FolderScan(QString folder, QString pattern, QObject* parent)
    : QObject(parent), m_folder(std::move(folder)), m_pattern(std::move(pattern)) {}

FolderScan::~FolderScan() {
    if (m_thread) {
        m_stop = true;
        m_thread->wait();
    }
}

void FolderScan::start() {
    if (m_thread)
        return;
    m_thread.reset(QThread::create([this] { walk(); }));
    m_thread->start();
}

void FolderScan::walk() {
    // Emitted from the walk's thread, the signals reach receivers on the window's thread queued,
    // in the order they were sent.
    ErrorBoxRelay boxes(*this);
    ScanFolderTree(
        m_folder, m_pattern, boxes, [this](QStringList rows) { Q_EMIT filesFound(rows); }, &m_stop);
    Q_EMIT finished();
}

} // namespace glim
