// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowLook.h"

#include "app/window/controls/ClearFrameStyle.h"
#include "app/window/controls/LiteralProgressBar.h"
#include "app/window/controls/OutlineContrastStyle.h"
#include "app/window/controls/TwoStateClickCheckBox.h"
#include "common/FileHelpers.h"
#include "common/RuntimeError.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QToolTip>
#include <QTreeView>
#include <QtEndian>
#include <cmath>

namespace glim {

namespace {

// The error number of a pointer file that holds no picture, as the error box shows it.
constexpr int InvalidPicture = 481;

// The hand pointer's hot spot sits in the file's first directory entry.
QPoint curHotSpot(const QByteArray& data) {
    if (data.size() < 14)
        return {0, 0};
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    return {qFromLittleEndian<quint16>(p + 10), qFromLittleEndian<quint16>(p + 12)};
}

// Qt tells of a style sheet it cannot parse only by a warning, at the moment it first reads it:
// while alive, such warnings are caught here and every other message goes on to the handler that
// was there, so that nothing else Qt says is lost.
class StyleSheetParseWatch {
public:
    StyleSheetParseWatch() {
        s_failed = false;
        s_previous = qInstallMessageHandler(&StyleSheetParseWatch::handle);
    }
    ~StyleSheetParseWatch() { qInstallMessageHandler(s_previous); }
    StyleSheetParseWatch(const StyleSheetParseWatch&) = delete;
    StyleSheetParseWatch& operator=(const StyleSheetParseWatch&) = delete;

    bool failed() const { return s_failed; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (type == QtWarningMsg && message.contains(QLatin1String("Could not parse"))) {
            s_failed = true;
            return;
        }
        if (s_previous)
            s_previous(type, context, message);
    }

    static inline QtMessageHandler s_previous = nullptr;
    static inline bool s_failed = false;
};

QFont buttonFont() {
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPointSizeF(11.25);
    return font;
}

} // namespace

QPalette ReadablePalette(const QPalette& desktop) {
    QPalette light(QColor(0xef, 0xef, 0xef), QColor(Qt::white));
    light.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xdc));
    light.setColor(QPalette::ToolTipText, QColor(Qt::black));
    light.setColor(QPalette::PlaceholderText, QColor(0x60, 0x60, 0x60));
    // The selection keeps the desktop's accent where white text stays readable on it (a contrast
    // of 4.5:1, as WCAG asks of text), else takes a darker blue.
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    QColor accent = desktop.color(QPalette::Active, QPalette::Highlight);
    if ((1.0 + 0.05) / (luminance(accent) + 0.05) < 4.5)
        accent = QColor(0x1d, 0x5f, 0xa0);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        light.setColor(group, QPalette::Highlight, accent);
        light.setColor(group, QPalette::HighlightedText, QColor(Qt::white));
    }
    return light;
}

QFont WindowFont() {
    return QFont(QStringLiteral("Arial"), 9, QFont::Bold);
}

QWidget* MakeControl(const ControlRow& row, QWidget* parent, QAbstractItemModel* model) {
    const QString caption = CaptionOf(row);
    switch (row.kind) {
    case ControlKind::Button: {
        auto* button = new QPushButton(caption, parent);
        button->setFont(buttonFont());
        button->setAutoDefault(false);
        return button;
    }
    case ControlKind::List: {
        auto* view = new QTreeView(parent);
        view->setModel(model);
        view->setFont(WindowFont());
        if (row.toolTip)
            view->setToolTip(ToolTipOf(row));
        view->setRootIsDecorated(false);
        view->setUniformRowHeights(true);
        view->setItemsExpandable(false);
        view->setAllColumnsShowFocus(true);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setDragEnabled(false);
        view->header()->setStretchLastSection(false);
        view->header()->setSectionsMovable(false);
        return view;
    }
    case ControlKind::Frame:
        return new QGroupBox(caption, parent);
    case ControlKind::CheckBox: {
        auto* box = new TwoStateClickCheckBox(caption, parent);
        if (row.toolTip)
            box->setToolTip(ToolTipOf(row));
        return box;
    }
    case ControlKind::LineEdit:
        return new QLineEdit(parent);
    case ControlKind::ProgressBar: {
        auto* bar = new LiteralProgressBar(parent);
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(true);
        bar->setAlignment(Qt::AlignCenter);
        return bar;
    }
    }
    Q_UNREACHABLE();
}

void ApplySkin(QWidget& window, std::initializer_list<QGroupBox*> frames,
               std::span<QCheckBox* const> checkBoxes, const QString& skinPath) {
    const QFileInfo info(skinPath);
    const bool skinned = info.exists() && info.isFile();
    const QColor background = skinned ? window.palette().color(QPalette::Button) : QColor(Qt::white);
    if (!skinned) {
        // The window paints itself white whatever the desktop's theme: under a dark theme the
        // theme's light text would vanish on it, so the text, the lists, the menu and the
        // tooltips take the colours of a light theme too. A skin decides all of that itself.
        const QPalette readable = ReadablePalette(window.palette());
        window.setPalette(readable);
        QToolTip::setPalette(readable);
    }
    std::vector<QWidget*> filled{&window};
    filled.insert(filled.end(), frames.begin(), frames.end());
    filled.insert(filled.end(), checkBoxes.begin(), checkBoxes.end());
    for (QWidget* w : filled) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, background);
        w->setPalette(pal);
        w->setAutoFillBackground(true);
    }
    // A check box fills with its button colour unless told otherwise.
    for (QCheckBox* box : checkBoxes)
        box->setBackgroundRole(QPalette::Window);
    if (!skinned) {
        auto* style = new ClearFrameStyle;
        style->setParent(&window);
        for (QGroupBox* frame : frames)
            frame->setStyle(style);
        // The controls a user has to find by their outline. A style set on a widget is not
        // passed on to its children, so each gets it.
        auto* outlines = new OutlineContrastStyle;
        outlines->setParent(&window);
        for (QWidget* w : window.findChildren<QWidget*>()) {
            if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                qobject_cast<QAbstractItemView*>(w))
                w->setStyle(outlines);
        }
        return;
    }
    QFile file(skinPath);
    if (!file.open(QIODevice::ReadOnly))
        throw RuntimeError(
            QCoreApplication::translate("glim::WindowLook", "The skin %1 could not be loaded: %2")
                .arg(skinPath, file.errorString()),
            PermissionDenied);
    const QString sheet = QString::fromUtf8(file.readAll());
    StyleSheetParseWatch watch;
    window.setStyleSheet(sheet);
    window.ensurePolished();
    if (watch.failed()) {
        window.setStyleSheet(QString());
        throw RuntimeError(
            QCoreApplication::translate(
                "glim::WindowLook", "The skin %1 could not be loaded: it is not a style sheet Qt can read")
                .arg(skinPath),
            GeneralFailure);
    }
}

std::optional<QCursor> LoadHandPointer(const QString& path) {
    if (!FileExists(path))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw RuntimeError(
            QCoreApplication::translate("glim::WindowLook", "The pointer %1 could not be loaded").arg(path),
            PermissionDenied);
    const QByteArray data = file.readAll();
    QImage image;
    if (!image.loadFromData(data, "CUR") && !image.loadFromData(data, "ICO"))
        throw RuntimeError(QCoreApplication::translate("glim::WindowLook", "Invalid picture: %1").arg(path),
                           InvalidPicture);
    const QPoint hot = curHotSpot(data);
    return QCursor(QPixmap::fromImage(image), hot.x(), hot.y());
}

std::optional<QCursor> LoadRowMovePointer(const QString& path) {
    QImage image;
    if (FileExists(path) && image.load(path, "ICO"))
        return QCursor(QPixmap::fromImage(image), image.width() / 2, image.height() / 2);
    return std::nullopt;
}

} // namespace glim
