// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/WorkerJob.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace glim {

/// The largest a preview is shown; an image is scaled to fit it, its proportions kept.
inline constexpr int PreviewSide = 256;

/// Where a preview comes from: the file at `path`, or, when `bytes` is set, the image ExifTool
/// extracted from that file.
struct PreviewSource {
    QString path;
    QByteArray bytes;

    bool operator==(const PreviewSource&) const = default;
};

/// Decodes a preview, scaled to fit PreviewSide square and turned upright; a null image when it
/// cannot be decoded. A JPEG is decoded straight at the small size; Qt's allocation limit holds,
/// so a picture too large to hold is refused rather than read. Safe on any thread.
QImage DecodePreview(const PreviewSource& source);

/// Decodes previews off the window's thread, one at a time. A decode cannot be interrupted, so
/// at most one runs and at most one waits: a newer request replaces the one waiting, a request
/// dropped before its turn never starts, and asking again for the picture being decoded takes
/// that decode over rather than starting another.
class PreviewDecoder : public QObject {
    Q_OBJECT
public:
    using Decode = std::function<QImage(const PreviewSource&)>;

    explicit PreviewDecoder(Decode decode = DecodePreview, QObject* parent = nullptr);
    /// Waits for a decode still running (one preview's, at most); it reports nothing.
    ~PreviewDecoder() override;

    void request(const PreviewSource& source);
    /// Nobody waits any more: the request waiting goes, and the decode running reports nothing.
    void drop();
    /// Whether a request waits or is being decoded for someone.
    bool wanted() const { return m_waiting.has_value() || (m_running && m_runningWanted); }
    bool decoding() const { return bool(m_running); }

Q_SIGNALS:
    /// The picture of the request made last (null when it could not be decoded).
    void decoded(const QImage& image);

private:
    void start(const PreviewSource& source);
    void finished();

    Decode m_decode;
    std::unique_ptr<WorkerJob<QImage>> m_running;
    QImage m_decoded; // what the decode running handed back
    PreviewSource m_runningSource;
    bool m_runningWanted = false;
    std::optional<PreviewSource> m_waiting;
};

} // namespace glim
