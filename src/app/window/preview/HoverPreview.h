// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PreviewDecoder.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>

class QAbstractItemView;
class QFrame;
class QLabel;

namespace glim {

class MainWindow;
struct ReadOutcome;

/// The picture tooltip of the input and results lists: after the pointer rests on a row for half
/// a second, the image and its path. Qt decodes the file off the window's thread, one picture at
/// a time and only while its row is still pointed at; where it cannot
/// (raw formats, HEIC), the embedded preview ExifTool extracts is asked for through the reader
/// pool, but only while no search runs, so that a search never waits for a preview.
class HoverPreview : public QObject {
    Q_OBJECT
public:
    explicit HoverPreview(MainWindow& window);
    ~HoverPreview() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pointerAt(QAbstractItemView* view, const QPoint& pos);
    void forget();
    void decodeFile();
    void decoded(const QImage& image);
    void askExifTool();
    void imageRead(quint64 ticket, const ReadOutcome& outcome);
    void show(const QImage& image);

    MainWindow& m_window;
    QAbstractItemView* m_inputList;
    QAbstractItemView* m_resultsList;
    QTimer m_rest;
    QString m_path;
    QPoint m_globalPos;
    PreviewDecoder m_decoder;
    quint64 m_ticket = 0;
    int m_embeddedTried = 0;
    QFrame* m_tip = nullptr;
    QLabel* m_picture = nullptr;
    QLabel* m_caption = nullptr;
};

} // namespace glim
