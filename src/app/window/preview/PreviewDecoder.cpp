// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreviewDecoder.h"

#include "common/NativeText.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <fcntl.h>
#include <unistd.h>

namespace glim {

namespace {

QImage decodeScaled(QIODevice& device) {
    QImageReader reader(&device);
    reader.setAutoTransform(true);
    // Decoding straight to the small size lets JPEG skip most of the work on a large photo, and
    // keeps what is allocated small; the size read is before turning upright, so a turned photo
    // is scaled once more below.
    const QSize full = reader.size();
    if (full.isValid())
        reader.setScaledSize(full.scaled(PreviewSide, PreviewSide, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    if (image.size() == image.size().scaled(PreviewSide, PreviewSide, Qt::KeepAspectRatio))
        return image;
    return image.scaled(PreviewSide, PreviewSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage decodeImageFile(const QString& path) {
    // Opened by the name's own bytes: QFile would write a name that is not UTF-8 otherwise.
    const int fd = ::open(encodeBytes(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    return decodeScaled(file);
}

QImage decodeImageBytes(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    return decodeScaled(buffer);
}

} // namespace

QImage DecodePreview(const PreviewSource& source) {
    return source.bytes.isEmpty() ? decodeImageFile(source.path) : decodeImageBytes(source.bytes);
}

PreviewDecoder::PreviewDecoder(Decode decode, QObject* parent)
    : QObject(parent), m_decode(std::move(decode)) {}

PreviewDecoder::~PreviewDecoder() = default;

void PreviewDecoder::request(const PreviewSource& source) {
    if (m_running && m_runningSource == source) {
        m_runningWanted = true;
        m_waiting.reset();
    } else if (m_running) {
        m_runningWanted = false;
        m_waiting = source;
    } else {
        start(source);
    }
}

void PreviewDecoder::drop() {
    m_waiting.reset();
    m_runningWanted = false;
}

void PreviewDecoder::start(const PreviewSource& source) {
    m_runningSource = source;
    m_runningWanted = true;
    // The decode holds copies only.
    m_running = std::make_unique<WorkerJob<QImage>>(
        [decode = m_decode, source](const WorkerJob<QImage>::Post& post) { post(decode(source)); },
        [this](QImage image) { m_decoded = std::move(image); }, [this] { finished(); });
}

// Called by the job that has just ended, which goes at the end of this.
void PreviewDecoder::finished() {
    const std::unique_ptr<WorkerJob<QImage>> spent = std::move(m_running);
    const QImage image = std::exchange(m_decoded, QImage());
    const bool wanted = m_runningWanted;
    if (m_waiting) {
        const PreviewSource next = *std::exchange(m_waiting, std::nullopt);
        start(next);
    }
    if (wanted)
        Q_EMIT decoded(image);
}

} // namespace glim
