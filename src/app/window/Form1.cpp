/*
 * The main window: it builds its buttons, two lists, two frames, a check box, a line edit and a
 * progress bar at fixed twip positions, connects their clicks, and routes mouse moves, keys and
 * drops through one event filter. Each handler runs its steps inside an ErrorTrap under a step
 * number; where a later step depends on an earlier one succeeding, a flag set inside the earlier
 * step guards it. A search starts in PushButton1_Click, waits for the ReaderPool if needed, runs
 * in beginSearch through a SearchRun, and ends in endSearch, which restores the caption, pointer
 * and bar. Form_Load is separate from the constructor and reads the skin, the pointers and the
 * stored settings.
 */
#include "Form1.h"

#include "ClearFrameStyle.h"
#include "LiteralProgressBar.h"
#include "TwoStateClickCheckBox.h"
#include "app/core/SampleFiles.h"
#include "app/core/SettingsStore.h"
#include "common/ErrorTrap.h"
#include "common/FileHelpers.h"
#include "common/NativeText.h"
#include "common/RuntimeError.h"
#include "filelist/FileListModel.h"
#include "filelist/FolderScan.h"
#include "platform/Clipboard.h"
#include "platform/DesktopOpener.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/RandomSource.h"
#include "platform/Spreadsheet.h"
#include "results/ClipboardExport.h"
#include "results/Filters.h"
#include "results/OpenFiles.h"
#include "results/ResultsModel.h"
#include "results/SpreadsheetExport.h"
#include "results/TextExport.h"
#include "search/DumpParser.h"
#include "search/MetadataDump.h"
#include "search/ProgressDisplay.h"
#include "search/ReaderPool.h"
#include "search/SearchRun.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>
#include <QtEndian>
#include <QtGlobal>
#include <algorithm>
#include <cmath>

namespace glim {

namespace {

// Positions come in twips, 15 to the pixel.
int px(int twips) {
    // Rounds to the nearest pixel: the window's 8040 twips become 536 pixels, a 3840-twip button
    // 256, and a 7300-twip column 486.67, so 487.
    return int(std::lround(twips / 15.0));
}

// One control's place in Layout, looked up by object name once the control exists.
struct Placement {
    const char* name;
    // Left and top are relative to the parent widget, so the controls inside a frame use offsets
    // from the frame, such as 240 and 300.
    int left, top, width, height;
    // Controls are chained for Tab in ascending order of this number; the numbers need not be
    // consecutive.
    int tabIndex;
};

// clang-format off
constexpr Placement Layout[] = {
    {"PushButton12", 120,  120,  7800, 405,  15},
    {"ListView1",    120,  630,  7800, 1815, 0},
    {"PushButton3",  120,  2530, 3840, 405,  2},
    {"PushButton4",  4080, 2530, 3840, 405,  8},
    {"PushButton7",  120,  3040, 3840, 405,  9},
    {"PushButton13", 4080, 3040, 3840, 405,  16},
    {"Frame1",       120,  3495, 7800, 705,  10},
    {"Check4",       240,  300,  1335, 255,  12},
    {"Frame2",       120,  4260, 7800, 790,  11},
    {"Text1",        240,  300,  7320, 345,  13},
    {"PushButton1",  120,  5170, 7800, 405,  3},
    {"ListView2",    120,  5685, 7800, 1815, 1},
    {"PushButton15", 120,  7590, 3840, 405,  19},
    {"PushButton16", 4080, 7590, 3840, 405,  20},
    {"PushButton2",  120,  8100, 3840, 405,  4},
    {"PushButton14", 4080, 8100, 3840, 405,  18},
    {"PushButton8",  120,  8610, 3840, 405,  14},
    {"PushButton6",  4080, 8610, 3840, 405,  5},
    {"PushButton17", 120,  9120, 3840, 405,  6},
    {"PushButton11", 4080, 9120, 3840, 405,  7},
    {"ProgressBar1", 120,  9640, 7800, 405,  17},
};
// clang-format on

const QString InputListTip = QStringLiteral("Drag and drop files here. Double-click item to remove it. Move "
                                            "| line to right and out of window to reveal full "
                                            "names.");
// Set as the tooltip of ListView2, as InputListTip is for ListView1.
const QString ResultsListTip = QStringLiteral(
    "Double-click item to remove it. Move | line to right and out of window to reveal full names.");

// The hand pointer's hot spot sits in the file's first directory entry.
QPoint curHotSpot(const QByteArray& data) {
    // Fourteen bytes cover the six-byte header and the two 16-bit hot spot fields; with fewer
    // bytes the hot spot is the top-left corner.
    if (data.size() < 14)
        return {0, 0};
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    // The first directory entry starts after the six-byte header, and its hot spot x and y are the
    // little-endian words at bytes 4 and 6 of that entry, which makes file offsets 10 and 12.
    return {qFromLittleEndian<quint16>(p + 10), qFromLittleEndian<quint16>(p + 12)};
}

// Qt tells of a style sheet it cannot parse only by a warning, at the moment it first reads it:
// while alive, such warnings are caught here and every other message goes on as before.
class StyleSheetParseWatch {
public:
    // The flag is static, so each new watch clears it first; otherwise a failure seen by an
    // earlier watch would still read as failed.
    StyleSheetParseWatch() {
        s_failed = false;
        // The handler installed before is kept, so it can receive every message that is not a
        // parse warning and be put back later.
        s_previous = qInstallMessageHandler(&StyleSheetParseWatch::handle);
    }
    // Restoring here also happens while an exception leaves the enclosing scope, as happens in
    // ApplySkin.
    ~StyleSheetParseWatch() { qInstallMessageHandler(s_previous); }
    // A copy would restore the previous handler a second time when it is destroyed.
    StyleSheetParseWatch(const StyleSheetParseWatch&) = delete;
    StyleSheetParseWatch& operator=(const StyleSheetParseWatch&) = delete;

    bool failed() const { return s_failed; }

private:
    // Runs for every Qt message while a watch is alive, so it must pass on what it does not
    // consume.
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        // Only a warning containing this phrase is swallowed and marked as a failure; other
        // warnings go on to the previous handler.
        if (type == QtWarningMsg && message.contains(QLatin1String("Could not parse"))) {
            s_failed = true;
            return;
        }
        // When nothing was installed before, the message is dropped.
        if (s_previous)
            s_previous(type, context, message);
    }

    // Static because a message handler is a plain function pointer and cannot carry an instance.
    static inline QtMessageHandler s_previous = nullptr;
    static inline bool s_failed = false;
};

} // namespace

// Drops trailing words until the title is at most 40 characters long; the loop always removes the
// last word at least once if there is a blank.
QString ApplicationTitleFor(const QString& productName) {
    QString title = productName;
    // For "Alpha Beta" the first pass gives "Alpha", which fits, so the loop stops; a name without
    // a blank leaves the loop unchanged on the first test.
    do {
        const qsizetype blank = title.lastIndexOf(u' ');
        if (blank < 0)
            break;
        title = title.left(blank);
    } while (title.size() > 40);
    // A name that starts with a blank and has no other, such as " Alpha", is cut to an empty
    // string, so the full name is used instead.
    return title.isEmpty() ? productName : title;
}

// Shown by PushButton12_Click in a message box; paragraphs are separated by carriage returns.
QString HelpText() {
    return QStringLiteral(
               "Metadata is information stored in almost any type of file. It can include your name, your "
               "company or "
               "organization's name, the name of your computer, the name of the network server or drive "
               "where you "
               "saved the file, personalized comments and the names and times of previous document authors, "
               "revisions, or versions.") +
           QStringLiteral("\r\r") +
           QStringLiteral("Metadata for files can be viewed by right-clicking the file in Windows and "
                          "clicking 'Properties'.") +
           QStringLiteral("\r\r") +
           QStringLiteral(
               "Sometimes this software cannot search long numeric values. For example, when searching the "
               "Altitude metadata of an image, 352.676 will succeed but 352.6765140 will fail. Therefore, "
               "please try reducing your length/precision if you are not getting the results you want.") +
           QStringLiteral("\r\n\r\n") + QStringLiteral("Questions? Please contact Team Tarnwick at ") +
           ContactPageAddress;
}

/// The window's progress bar as the search and the exports drive it.
class Form1::BarDisplay final : public ProgressDisplay {
public:
    // The bar is a child widget of the window; the display only points to it and does not own it.
    explicit BarDisplay(LiteralProgressBar* bar) : m_bar(bar) {}

    int value() const override { return m_bar->value(); }
    // Drops the fraction and keeps the value within the bar's range: 57.9 shows as 57, -3 as 0 and
    // 140 as 100.
    void setValue(double value) override { m_bar->setValue(int(std::clamp(std::floor(value), 0.0, 100.0))); }
    // Returns the text last set here rather than reading it back from the bar.
    QString text() const override { return m_text; }
    void setText(const QString& text) override {
        m_text = text;
        m_bar->setLiteralText(text);
    }

private:
    LiteralProgressBar* m_bar;
    QString m_text;
};

// The window has a fixed size and no maximise button; Form_Load must still be called for the skin,
// pointers and stored settings.
Form1::Form1(Form1Context context, QWidget* parent) : QWidget(parent), m_ctx(std::move(context)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // 8040 by 10170 twips make a 536 by 678 pixel client area.
    setFixedSize(px(8040), px(10170));
    m_appTitle = ProductName;
    // The controls must exist before wireEvents connects to them and installs filters on them.
    buildControls();
    wireEvents();
    // The settings store calls back into this window when its file is damaged; the destructor
    // removes the callback so it cannot reach a destroyed window.
    m_ctx.settings.setDamageNotice([this](const QString& damaged, const QString& copy) {
        info(QStringLiteral("The settings file %1 could not be read, so Glimmerine starts with its "
                            "default settings. The damaged file was kept as %2.")
                 .arg(damaged, copy));
    });
    // Moves the window so its centre meets the centre of the screen's available area.
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

// Clears the damage callback installed in the constructor, since it captures this window.
Form1::~Form1() {
    m_ctx.settings.setDamageNotice({});
}

// Makes every control, gives it its object name and caption, places it from Layout and builds the
// Tab chain from the tabIndex values.
void Form1::buildControls() {
    QFont windowFont(QStringLiteral("Arial"), 9, QFont::Bold);
    QFont buttonFont(QStringLiteral("Arial"));
    buttonFont.setBold(true);
    buttonFont.setPointSizeF(11.25);
    setFont(windowFont);

    // Each button gets a bold 11.25-point font and its object name, which Layout and
    // Control_MouseMove look it up by.
    auto button = [&](QPushButton*& field, const char* name, const char* caption) {
        field = new QPushButton(QString::fromUtf8(caption), this);
        field->setObjectName(QString::fromLatin1(name));
        field->setFont(buttonFont);
        field->setAutoDefault(false);
    };
    button(PushButton12, "PushButton12", "Help");
    button(PushButton3, "PushButton3", "Add Image File(s)");
    button(PushButton4, "PushButton4", "Add All Image File(s) In Folder");
    button(PushButton7, "PushButton7", "Clear List");
    button(PushButton13, "PushButton13", "Load Sample/Example Files");
    button(PushButton1, "PushButton1", "Start Finding");
    button(PushButton15, "PushButton15", "Open Selected File");
    button(PushButton16, "PushButton16", "Open All Files");
    button(PushButton2, "PushButton2", "Save Results As Text File");
    button(PushButton14, "PushButton14", "Save Results As Excel File");
    button(PushButton8, "PushButton8", "Copy Results To Clipboard");
    button(PushButton6, "PushButton6", "Clear Results");
    button(PushButton17, "PushButton17", "Remove Results Containing X");
    button(PushButton11, "PushButton11", "Remove Results Not Containing X");

    // Both models are children of the window and are deleted with it.
    m_files = new FileListModel(this);
    m_results = new ResultsModel(this);
    // Both lists are single-selection, whole-row views that cannot be edited, expanded or dragged
    // from, with fixed columns.
    auto list = [&](QTreeView*& field, const char* name, QAbstractItemModel* model, const QString& tip) {
        field = new QTreeView(this);
        field->setObjectName(QString::fromLatin1(name));
        field->setModel(model);
        field->setFont(windowFont);
        field->setToolTip(tip);
        field->setRootIsDecorated(false);
        field->setUniformRowHeights(true);
        field->setItemsExpandable(false);
        field->setAllColumnsShowFocus(true);
        field->setSelectionMode(QAbstractItemView::SingleSelection);
        field->setSelectionBehavior(QAbstractItemView::SelectRows);
        field->setEditTriggers(QAbstractItemView::NoEditTriggers);
        field->setDragEnabled(false);
        field->header()->setStretchLastSection(false);
        field->header()->setSectionsMovable(false);
    };
    list(ListView1, "ListView1", m_files, InputListTip);
    list(ListView2, "ListView2", m_results, ResultsListTip);
    // The viewport is the widget that actually receives drops, so it must accept them as well as
    // the view.
    ListView1->setAcceptDrops(true);
    ListView1->viewport()->setAcceptDrops(true);

    Frame1 = new QGroupBox(QStringLiteral("Match Option"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    // Parented to Frame1, so its Layout position is relative to the frame.
    Check4 = new TwoStateClickCheckBox(QStringLiteral("Match case"), Frame1);
    Check4->setObjectName(QStringLiteral("Check4"));
    Frame2 = new QGroupBox(QStringLiteral("Search For This Text Within Metadata"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Text1 = new QLineEdit(Frame2);
    Text1->setObjectName(QStringLiteral("Text1"));

    // Kept both as the widget and as the BarDisplay wrapper that the search and the exports drive.
    auto* bar = new LiteralProgressBar(this);
    ProgressBar1 = bar;
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(true);
    ProgressBar1->setAlignment(Qt::AlignCenter);
    m_bar = std::make_unique<BarDisplay>(bar);
    // The bar starts out showing the same idle text that endSearch restores.
    m_bar->setText(IdleProgressText);

    std::vector<std::pair<int, QWidget*>> tabOrder;
    // Every name in Layout must match a control made above, since findChild's result is used
    // without a check.
    for (const Placement& p : Layout) {
        auto* w = findChild<QWidget*>(QString::fromLatin1(p.name));
        w->setGeometry(px(p.left), px(p.top), px(p.width), px(p.height));
        w->setProperty("tabIndex", p.tabIndex);
        // Controls that take no focus are placed but left out of the Tab chain.
        if (w->focusPolicy() != Qt::NoFocus)
            tabOrder.emplace_back(p.tabIndex, w);
    }
    // For example, tabIndex 0 (ListView1), 1 (ListView2) and 2 (PushButton3) come first, in that
    // order.
    std::sort(tabOrder.begin(), tabOrder.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // Chains each focusable control to the next, so Tab walks them in tabIndex order; the chain
    // needs at least one focusable control for the line after it.
    for (size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
    // The window opens with the focus where Tab starts, not on the first control made ("Help",
    // which a stray Space would press).
    tabOrder.front().second->setFocus();
}

// Connects clicks to their handlers and sets up the mouse tracking and event filters that feed
// Control_MouseMove and the input list's gestures.
void Form1::wireEvents() {
    connect(PushButton1, &QPushButton::clicked, this, &Form1::PushButton1_Click);
    connect(PushButton6, &QPushButton::clicked, this, &Form1::PushButton6_Click);
    connect(PushButton7, &QPushButton::clicked, this, &Form1::PushButton7_Click);
    connect(PushButton11, &QPushButton::clicked, this, &Form1::PushButton11_Click);
    connect(PushButton12, &QPushButton::clicked, this, &Form1::PushButton12_Click);
    connect(PushButton2, &QPushButton::clicked, this, &Form1::PushButton2_Click);
    connect(PushButton13, &QPushButton::clicked, this, &Form1::PushButton13_Click);
    connect(PushButton8, &QPushButton::clicked, this, &Form1::PushButton8_Click);
    connect(PushButton14, &QPushButton::clicked, this, &Form1::PushButton14_Click);
    connect(PushButton15, &QPushButton::clicked, this, &Form1::PushButton15_Click);
    connect(PushButton16, &QPushButton::clicked, this, &Form1::PushButton16_Click);
    connect(PushButton3, &QPushButton::clicked, this, &Form1::PushButton3_Click);
    connect(PushButton4, &QPushButton::clicked, this, &Form1::PushButton4_Click);
    // The press signal comes after the filter has seen the same press, so Dragging is already set
    // when ListView1_ItemClick runs.
    connect(ListView1, &QTreeView::pressed, this, &Form1::ListView1_ItemClick);
    connect(PushButton17, &QPushButton::clicked, this, &Form1::PushButton17_Click);
    // Fires on any change of state, including one made by Form_Load when it restores the stored
    // value.
    connect(Check4, &QCheckBox::stateChanged, this, &Form1::Check4_Click);

    // Hover handlers: every control that has one reports moves of the pointer over it.
    setMouseTracking(true);
    // Mouse tracking delivers moves with no button held, which the hover pointer needs.
    installEventFilter(this);
    for (QWidget* w : std::initializer_list<QWidget*>{PushButton1, PushButton2, PushButton3, PushButton4,
                                                      PushButton6, PushButton7, PushButton8, PushButton11,
                                                      PushButton12, PushButton13, PushButton14, PushButton15,
                                                      PushButton16, PushButton17, Text1, Frame1, Frame2}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
        // Keeps a move over this control from also reaching its parent, which would then report it
        // as a move over the window.
        w->setAttribute(Qt::WA_NoMousePropagation);
    }
    // Moves over a control are that control's alone: they must not reach the window's own
    // handler, and the controls without a handler leave the pointer as it was.
    Check4->setAttribute(Qt::WA_NoMousePropagation);
    // The check box and the progress bar get no filter, so moves over them leave the pointer
    // unchanged.
    ProgressBar1->setAttribute(Qt::WA_NoMousePropagation);
    // The viewport receives the mouse events and the view itself receives the keys, so both are
    // watched.
    for (QTreeView* view : {ListView1, ListView2}) {
        view->setAttribute(Qt::WA_NoMousePropagation);
        view->viewport()->setMouseTracking(true);
        view->viewport()->installEventFilter(this);
        view->installEventFilter(this);
    }
}

// Handles the input list's Delete key, double-click, reorder gesture and drops, then passes mouse
// moves on to Control_MouseMove by object name.
bool Form1::eventFilter(QObject* watched, QEvent* event) {
    // Delete is consumed so the view does not act on it as well.
    if (watched == ListView1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete) {
            ListView1_KeyDown(key);
            return true;
        }
    }
    // Mouse and drop events arrive at the viewport, not at the view itself.
    if (watched == ListView1->viewport()) {
        switch (event->type()) {
        // Consumed so the view does not also treat the double-click as an activation.
        case QEvent::MouseButtonDblClick:
            ListView1_DblClick();
            return true;
        // Not consumed: the view still selects the row and emits pressed, which runs
        // ListView1_ItemClick.
        case QEvent::MouseButtonPress:
            ListView1_MouseDown();
            break;
        case QEvent::MouseButtonRelease:
            ListView1_MouseUp();
            break;
        // The move is consumed only while a reorder is in progress; this return also keeps it from
        // reaching Control_MouseMove below.
        case QEvent::MouseMove:
            ListView1_MouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
            // Pressing and moving reorders rows here; the view must not also drag-select.
            return Dragging;
        // A drag is accepted only when it carries at least one local path.
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (ListView1_OLEDragOver(drag->mimeData()))
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        // The drop is checked again, since a drop can arrive without a preceding accepted move.
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (!ListView1_OLEDragOver(drop->mimeData())) {
                drop->ignore();
                return true;
            }
            drop->acceptProposedAction();
            ListView1_OLEDragDrop(LocalPathsOfUrls(drop->mimeData()->urls()));
            return true;
        }
        default:
            break;
        }
    }
    // Moves from any watched object end up here unless they were already handled above.
    if (event->type() == QEvent::MouseMove) {
        QObject* control = watched;
        // The second list's moves arrive at its viewport, whose object name is not the one
        // Control_MouseMove knows.
        if (watched == ListView2->viewport())
            control = ListView2;
        // Direct children of the window qualify; Text1 sits inside Frame2, so it is named on its
        // own.
        if (control == ListView1 || control == ListView2 || control == this || control->parent() == this ||
            control == Text1)
            Control_MouseMove(control->objectName());
    }
    return QWidget::eventFilter(watched, event);
}

// Records the pointer and sets its cursor on the window and on every descendant widget, since each
// widget shows its own cursor.
void Form1::setMousePointer(WindowPointer pointer) {
    m_pointer = pointer;
    QCursor cursor(Qt::ArrowCursor);
    if (pointer == WindowPointer::Hourglass)
        cursor = QCursor(Qt::WaitCursor);
    else if (pointer == WindowPointer::Custom && m_handCursor)
        cursor = *m_handCursor;
    // The pointer belongs to the whole window and shows over every control on it.
    setCursor(cursor);
    // findChildren searches recursively, so controls inside the frames are reached too.
    const auto children = findChildren<QWidget*>();
    for (QWidget* child : children) {
        // While the drag pointer is shown on the input list, it is not overwritten.
        if (child == ListView1->viewport() && m_listOwnPointer)
            continue; // the list's own pointer shows over it while a row is moved
        child->setCursor(cursor);
    }
}

// Every message from this window carries the title set by SetApplicationTitle.
void Form1::info(const QString& text) {
    m_ctx.services.boxes.message(text, m_appTitle);
}

// ---------------------------------------------------------------------------------------------
// Start-up and closing

void Form1::Form_Load() {
    // Each step has its own number; a step that throws is reported and the steps after it still
    // run.
    ErrorTrap trap(m_ctx.services.boxes, {QStringLiteral("Form1"), QStringLiteral("Form_Load"), {}});
    // The skin goes first, so its palette and style sheet are in place before the later steps.
    trap(100, [&] { ApplySkin(); });
    trap(110, [&] {
        setWindowTitle(ProductName);
        // A missing icon file is not an error: the window keeps its default icon.
        const QString icon = m_ctx.programFolder + QStringLiteral("/glimmerine.png");
        if (QFileInfo::exists(icon))
            setWindowIcon(QIcon(icon));
    });
    trap(120, [&] { SetApplicationTitle(); });
    trap(130, [&] { LoadHandPointer(); });
    // The hot spot is the centre of the image.
    trap(135, [&] {
        // The pointer shown over the input list while a row is moved; without the file the list's
        // pointer simply stays as it is.
        const QString drag = m_ctx.programFolder + QStringLiteral("/drag.ico");
        QImage image;
        if (FileExists(drag) && image.load(drag, "ICO"))
            m_dragCursor = QCursor(QPixmap::fromImage(image), image.width() / 2, image.height() / 2);
    });
    trap(140, [&] { OpenHomePageAtRandom(); });
    trap(150, [&] {
        // Sample files are recorded only when no Snapshot setting has been stored yet.
        if (m_ctx.settings.read(AppName, SectionName, QStringLiteral("Snapshot"), QString()).isEmpty())
            RecordSampleFiles(m_ctx.programFolder, m_ctx.settings);
    });
    trap(160, [&] { Text1->clear(); });
    trap(170, [&] {
        m_files->setHeaderText(QStringLiteral("Image(s)"));
        // The single column spans 7300 of the list's 7800 twips, 487 of its 520 pixels.
        ListView1->setColumnWidth(0, px(7300));
    });
    trap(180, [&] {
        // 3300 and twice 2000 twips make 220, 133 and 133 pixels for the three result columns.
        ListView2->setColumnWidth(0, px(3300));
        ListView2->setColumnWidth(1, px(2000));
        ListView2->setColumnWidth(2, px(2000));
    });
    trap(190, [&] {
        // A missing value reads as 0, unticked; anything outside 0 to 2 throws, which the trap
        // reports, and the box keeps its state.
        const int value =
            StoredTextToInteger(m_ctx.settings.read(AppName, SectionName, QStringLiteral("Check4"), 0));
        if (value < 0 || value > 2)
            throw RuntimeError(QStringLiteral("Invalid property value"), 380);
        // A stored 2 shows grey; the box itself only ever ticks and unticks.
        Check4->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    });
}

// Without the skin file, the window and frames are painted white and the frames get
// ClearFrameStyle; with it, the file is applied as a style sheet and a sheet Qt cannot parse is
// removed again before throwing.
void Form1::ApplySkin() {
    const QString skin = m_ctx.programFolder + QStringLiteral("/x/o.cjs");
    const QFileInfo info(skin);
    const bool skinned = info.exists() && info.isFile();
    // A skinned window takes the palette's button colour as its background.
    const QColor background = skinned ? palette().color(QPalette::Button) : QColor(Qt::white);
    for (QWidget* w : std::initializer_list<QWidget*>{this, Frame1, Frame2, Check4}) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, background);
        w->setPalette(pal);
        w->setAutoFillBackground(true);
    }
    // A check box fills with its button colour unless told otherwise.
    Check4->setBackgroundRole(QPalette::Window);
    if (!skinned) {
        // Parented to the window so the shared style lives as long as both frames.
        auto* frames = new ClearFrameStyle;
        frames->setParent(this);
        Frame1->setStyle(frames);
        Frame2->setStyle(frames);
        return;
    }
    QFile file(skin);
    if (!file.open(QIODevice::ReadOnly))
        throw RuntimeError(
            QStringLiteral("The skin %1 could not be loaded: %2").arg(skin, file.errorString()),
            PermissionDenied);
    const QString sheet = QString::fromUtf8(file.readAll());
    // Must be alive before setStyleSheet, so a parse warning emitted during the next two calls is
    // caught.
    StyleSheetParseWatch watch;
    setStyleSheet(sheet);
    // Forces the sheet to be read now, while the watch is alive, rather than at the first paint.
    ensurePolished();
    // The sheet is cleared so the window falls back to the unskinned look before the error is
    // reported.
    if (watch.failed()) {
        setStyleSheet(QString());
        throw RuntimeError(
            QStringLiteral("The skin %1 could not be loaded: it is not a style sheet Qt can read").arg(skin),
            GeneralFailure);
    }
}

// Turns ProductName into a shortened title through ApplicationTitleFor; until this runs, messages
// use the full ProductName set in the constructor.
void Form1::SetApplicationTitle() {
    m_appTitle = ApplicationTitleFor(ProductName);
}

// Without the file, m_handCursor stays empty and the Custom pointer shows as the arrow.
void Form1::LoadHandPointer() {
    const QString path = m_ctx.programFolder + QStringLiteral("/HAND-M.CUR");
    if (!FileExists(path))
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw RuntimeError(QStringLiteral("The pointer %1 could not be loaded").arg(path), PermissionDenied);
    const QByteArray data = file.readAll();
    QImage image;
    // The file is decoded as a cursor first and as an icon if that fails; if neither works, it
    // throws.
    if (!image.loadFromData(data, "CUR") && !image.loadFromData(data, "ICO"))
        throw RuntimeError(QStringLiteral("Invalid picture: %1").arg(path), 481);
    // The hot spot is read from the raw bytes, since the decoded image does not keep it.
    const QPoint hot = curHotSpot(data);
    m_handCursor = QCursor(QPixmap::fromImage(image), hot.x(), hot.y());
}

// Seeds from the clock on every start so the draw differs between runs.
void Form1::OpenHomePageAtRandom() {
    RandomSource& random = m_ctx.services.random;
    random.seedFromTime();
    // For a fraction in [0, 1) the draw is 1 to 100, and only 7 opens the page, one chance in a
    // hundred.
    const int draw = int(100 * random.nextFraction()) + 1;
    if (draw == 7)
        m_ctx.services.desktop.openAddress(HomePageAddress);
}

// endProgram is optional; with none set, closing only closes the window.
void Form1::Form_Unload() {
    if (m_ctx.endProgram)
        m_ctx.endProgram();
}

// The close always goes ahead after Form_Unload.
void Form1::closeEvent(QCloseEvent* event) {
    Form_Unload();
    event->accept();
}

// ---------------------------------------------------------------------------------------------
// Small handlers

void Form1::Check4_Click() {
    // Stores the box's state in the settings each time it changes, in the form Form_Load reads
    // back.
    ErrorTrap trap(m_ctx.services.boxes, {QStringLiteral("Form1"), QStringLiteral("Check4_Click"), {}});
    trap(100, [&] {
        // Stored as 0 unticked, 1 ticked, 2 grey.
        const Qt::CheckState state = Check4->checkState();
        // Unticked is 0, ticked 1 and grey 2, the same codes Form_Load maps back.
        const int value = state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? 2 : 0;
        m_ctx.settings.write(AppName, SectionName, QStringLiteral("Check4"), QString::number(value));
    });
}

void Form1::PushButton12_Click() {
    ErrorTrap trap(m_ctx.services.boxes, {QStringLiteral("Form1"), QStringLiteral("PushButton12_Click"), {}});
    trap(100, [&] { info(HelpText()); });
}

// Buttons get the hand pointer, the window, lists, line edit and frames get the arrow, and any
// other name is ignored.
void Form1::Control_MouseMove(const QString& controlName) {
    // During a long operation the hourglass stays whatever the pointer moves over.
    if (isBusy())
        return;
    static const QStringList handButtons = {
        QStringLiteral("PushButton1"),  QStringLiteral("PushButton2"),  QStringLiteral("PushButton3"),
        QStringLiteral("PushButton4"),  QStringLiteral("PushButton6"),  QStringLiteral("PushButton7"),
        QStringLiteral("PushButton8"),  QStringLiteral("PushButton11"), QStringLiteral("PushButton12"),
        QStringLiteral("PushButton13"), QStringLiteral("PushButton14"), QStringLiteral("PushButton15"),
        QStringLiteral("PushButton16"), QStringLiteral("PushButton17")};
    static const QStringList arrowControls = {QStringLiteral("Form1"),     QStringLiteral("ListView1"),
                                              QStringLiteral("ListView2"), QStringLiteral("Text1"),
                                              QStringLiteral("Frame1"),    QStringLiteral("Frame2")};
    // setMousePointer walks every child, so it is called only when the pointer actually changes,
    // not on every move.
    if (handButtons.contains(controlName)) {
        if (m_pointer != WindowPointer::Custom)
            setMousePointer(WindowPointer::Custom);
    } else if (arrowControls.contains(controlName)) {
        if (m_pointer != WindowPointer::Default)
            setMousePointer(WindowPointer::Default);
    }
}

// ---------------------------------------------------------------------------------------------
// The input list

void Form1::removeSelectedInputRow() {
    // Nothing is removed during a long operation, from an empty list, or without a selection.
    if (isBusy() || m_files->count() == 0)
        return;
    const QModelIndexList selected = ListView1->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    // The list allows one selected row, so the first selected row is the one to remove.
    m_files->removeAt(selected.first().row());
}

void Form1::ListView1_KeyDown(int key) {
    if (key == Qt::Key_Delete)
        removeSelectedInputRow();
}

void Form1::ListView1_DblClick() {
    removeSelectedInputRow();
}

// The list cannot be cleared while busy.
void Form1::PushButton7_Click() {
    ErrorTrap trap(m_ctx.services.boxes, {QStringLiteral("Form1"), QStringLiteral("PushButton7_Click"), {}});
    if (trap.test(100, [&] { return isBusy(); }))
        return;
    trap(110, [&] { m_files->clear(); });
}

// ---------------------------------------------------------------------------------------------
// Adding files

void Form1::PushButton3_Click() {
    // Asks for image files and appends them, refusing selections whose combined length exceeds
    // 30000.
    ErrorTrap trap(m_ctx.services.boxes, {QStringLiteral("Form1"), QStringLiteral("PushButton3_Click"), {}});
    OpenFilesAnswer answer;
    trap(100, [&] {
        answer = m_ctx.services.dialogs.openFiles(
            QStringLiteral("Add File(s) - Use Ctrl & Shift to select multiple files"),
            QStringLiteral("Image Files (*.bmp;*.jpg;*.jpeg;*.gif;*.png)|*.bmp;*.jpg;*.jpeg;*.gif;*.png|"));
    });
    if (trap.test(110, [&] { return answer.isEmpty(); }))
        return;
    // Too long a selection is refused outright; the user is pointed to the folder button instead.
    if (trap.test(120, [&] { return answer.totalLength() > 30000; })) {
        info(QStringLiteral(
            "You've selected too many files to add.\r\rPlease try adding via the \"Add All\" button."));
        return;
    }
    // One file comes back as singlePath; several come back through pickedPaths.
    if (!answer.singlePath.isEmpty()) {
        trap(130, [&] { m_files->append(answer.singlePath); });
        return;
    }
    QStringList paths;
    trap(140, [&] { paths = answer.pickedPaths(); });
    // Each path is appended in its own step, so one that fails does not stop the rest.
    for (const QString& path : std::as_const(paths))
        trap(140, [&] { m_files->append(path); });
}

// Asks for an extension and a folder, remembers both, and appends every file of that extension
// found in the folder tree.
void Form1::PushButton4_Click() {
    ErrorTrap trap(m_ctx.services.boxes, {QStringLiteral("Form1"), QStringLiteral("PushButton4_Click"), {}});
    QString extension;
    trap(100, [&] {
        extension =
            m_ctx.settings.read(AppName, SectionName, QStringLiteral("Extension"), QStringLiteral("jpg"));
    });
    QString answer;
    trap(110, [&] {
        answer = m_ctx.services.boxes.input(
            QStringLiteral(
                "Enter file extension to load:\r\r(* for all files, txt for all txt files, doc for all doc "
                "files, etc.)"),
            m_appTitle, extension);
    });
    if (trap.test(120, [&] { return answer.isEmpty(); }))
        return;
    // The answer is stored before the folder is chosen, so it is remembered even if the folder
    // dialog is cancelled.
    trap(130, [&] { m_ctx.settings.write(AppName, SectionName, QStringLiteral("Extension"), answer); });
    QString folder;
    trap(140, [&] {
        const QString last =
            m_ctx.settings.read(AppName, SectionName, QStringLiteral("LastFolder"), QString());
        folder = m_ctx.services.dialogs.browseForFolder(QStringLiteral("Please select folder:"), last);
    });
    if (trap.test(150, [&] { return folder.isEmpty(); }))
        return;
    trap(160, [&] { m_ctx.settings.write(AppName, SectionName, QStringLiteral("LastFolder"), folder); });
    trap(170, [&] { setMousePointer(WindowPointer::Hourglass); });
    trap(180, [&] {
        // The answer becomes a pattern: "txt" gives "*.txt", and "*" gives "*.*".
        m_files->append(ScanFolderTree(folder, QStringLiteral("*.") + answer, m_ctx.services.boxes));
    });
    // Runs even when the scan step throws, since the trap goes on to the next step.
    trap(190, [&] { setMousePointer(WindowPointer::Default); });
}

// Loads the samples, offers to open their folder, and fills in a phrase to search them for.
void Form1::PushButton13_Click() {
    ErrorTrap trap(m_ctx.services.boxes, {QStringLiteral("Form1"), QStringLiteral("PushButton13_Click"), {}});
    trap(100, [&] {
        LoadSampleFiles(*m_files, m_ctx.settings);
        if (m_ctx.services.boxes.question(
                QStringLiteral(
                    "Would you like this software to open the folder where these sample files are stored "
                    "(so that you can view them before working with them)?"),
                m_appTitle))
            m_ctx.services.desktop.openPath(m_ctx.programFolder + QStringLiteral("/Samples/"));
    });
    // Runs even if loading the samples failed.
    trap(110, [&] { Text1->setText(QStringLiteral("864")); });
}

// ---------------------------------------------------------------------------------------------
// Drops and the reordering gesture on the input list

bool Form1::ListView1_OLEDragOver(const QMimeData* data) const {
    // Used both while a drag moves over the list and for the drop itself.
    return data && !LocalPathsOfUrls(data->urls()).isEmpty();
}

// Dropped folders are scanned for files of every extension; other paths are appended as they are.
void Form1::ListView1_OLEDragDrop(const QStringList& paths) {
    for (const QString& path : paths) {
        if (IsFolder(path))
            m_files->append(ScanFolderTree(path, QStringLiteral("*.*"), m_ctx.services.boxes));
        else
            m_files->append(path);
    }
}

// Starts the reorder gesture, which ListView1_MouseUp ends.
void Form1::ListView1_MouseDown() {
    Dragging = true;
}

// Shows the drag pointer on the list and marks the viewport so setMousePointer leaves it alone
// until the button is released.
void Form1::ListView1_ItemClick(const QModelIndex& item) {
    if (m_dragCursor) {
        ListView1->viewport()->setCursor(*m_dragCursor);
        m_listOwnPointer = true;
    }
    const QModelIndexList selected = ListView1->selectionModel()->selectedRows();
    // A persistent index stays on its row while rows change, and falls back to the pressed item
    // when nothing is selected.
    DraggedItem = selected.isEmpty() ? QPersistentModelIndex(item) : QPersistentModelIndex(selected.first());
}

// Shows the arrow over the list, and while the button is held swaps the dragged row with the row
// under the pointer.
void Form1::ListView1_MouseMove(const QPoint& position) {
    // Also sets the list's arrow, since the move never reaches Control_MouseMove.
    if (!isBusy() && m_pointer != WindowPointer::Default)
        setMousePointer(WindowPointer::Default);
    if (!Dragging)
        return;
    const QModelIndex target = ListView1->indexAt(position);
    if (!target.isValid() || !DraggedItem.isValid())
        return;
    const int from = DraggedItem.row();
    const int to = target.row();
    // Equal texts swap to nothing; this also covers the pointer staying over the dragged row.
    if (m_files->text(from) == m_files->text(to))
        return;
    const QString moving = m_files->text(from);
    // Only the two rows' texts change places: dragging row 2 over row 5 leaves rows 3 and 4 where
    // they were.
    m_files->setText(from, m_files->text(to));
    m_files->setText(to, moving);
    ListView1->selectionModel()->setCurrentIndex(m_files->index(to, 0), QItemSelectionModel::ClearAndSelect);
    // The dragged row follows its text, so the next move swaps from the new place.
    DraggedItem = QPersistentModelIndex(m_files->index(to, 0));

    // Near the top or bottom edge the list scrolls on, one row at a time.
    const int rowHeight = std::max(1, ListView1->sizeHintForRow(0));
    // With 18-pixel rows, a pointer at y 10 over row 4 scrolls row 3 into view; near the bottom
    // edge the next row is shown instead.
    if (position.y() < rowHeight && to > 0)
        ListView1->scrollTo(m_files->index(to - 1, 0));
    else if (position.y() > ListView1->viewport()->height() - rowHeight && to + 1 < m_files->count())
        ListView1->scrollTo(m_files->index(to + 1, 0));
}

// Ends the gesture and gives the viewport back the window's current pointer.
void Form1::ListView1_MouseUp() {
    Dragging = false;
    if (m_listOwnPointer) {
        m_listOwnPointer = false;
        // cursor() is the window's own cursor, which setMousePointer keeps current.
        ListView1->viewport()->setCursor(cursor());
    }
}

// ---------------------------------------------------------------------------------------------
// The results list

void Form1::PushButton6_Click() {
    ErrorTrap trap(m_ctx.services.boxes, {QStringLiteral("Form1"), QStringLiteral("PushButton6_Click"), {}});
    trap(100, [&] { m_results->clear(); });
}

// Shared by both removal buttons; the procedure name makes errors name the button that was
// clicked.
void Form1::filterResults(const QString& procedure, const QString& prompt, bool containing) {
    ErrorTrap trap(m_ctx.services.boxes, {QStringLiteral("Form1"), procedure, {}});
    QString answer;
    trap(100, [&] { answer = m_ctx.services.boxes.input(prompt, m_appTitle, QString()); });
    // An empty answer, or a cancelled box, removes nothing.
    if (trap.test(110, [&] { return answer.isEmpty(); }))
        return;
    trap(120, [&] { setMousePointer(WindowPointer::Hourglass); });
    trap(130, [&] {
        if (containing)
            RemoveEntriesContaining(*m_results, answer);
        else
            RemoveEntriesNotContaining(*m_results, answer);
    });
    trap(140, [&] { setMousePointer(WindowPointer::Default); });
}

// Removes the results that contain the entered text.
void Form1::PushButton17_Click() {
    filterResults(QStringLiteral("PushButton17_Click"), QStringLiteral("Remove entries containing: "), true);
}

// Removes the results that do not contain the entered text.
void Form1::PushButton11_Click() {
    filterResults(QStringLiteral("PushButton11_Click"), QStringLiteral("Remove entries not containing: "),
                  false);
}

// ---------------------------------------------------------------------------------------------
// Getting results out

void Form1::PushButton2_Click() {
    // Asks for a file name, confirms an overwrite, and writes the results with the progress bar
    // showing.
    ErrorTrap trap(m_ctx.services.boxes, {QStringLiteral("Form1"), QStringLiteral("PushButton2_Click"), {}});
    QString name;
    trap(100, [&] {
        name = m_ctx.services.dialogs.saveFile(
            QStringLiteral("Save"), QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*|"));
    });
    if (trap.test(110, [&] { return name.isEmpty(); }))
        return;
    bool proceed = true;
    // Answering no to the overwrite question ends the save.
    trap(120, [&] {
        if (FileExists(name))
            proceed = m_ctx.services.boxes.question(QStringLiteral("Are you sure you wish to overwrite ") +
                                                        name + QStringLiteral(" ?"),
                                                    m_appTitle);
    });
    if (!proceed)
        return;
    trap(130, [&] { setMousePointer(WindowPointer::Hourglass); });
    bool saved = false;
    // saved stays false when the step throws as well as when the export reports failure.
    trap(140,
         [&] { saved = SaveListviewProperlySpaced(*m_results, name, m_bar.get(), m_ctx.services.boxes); });
    trap(150, [&] { setMousePointer(WindowPointer::Default); });
    // A file that could not be written was reported already and must not be called saved.
    if (saved)
        trap(160, [&] { info(QStringLiteral("Done.")); });
}

void Form1::PushButton8_Click() {
    ErrorTrap trap(m_ctx.services.boxes, {QStringLiteral("Form1"), QStringLiteral("PushButton8_Click"), {}});
    bool copied = false;
    trap(100, [&] {
        CopyListviewProperlySpaced(*m_results, m_ctx.services.clipboard);
        copied = true;
    });
    // Text the clipboard refused was reported and must not be said to be there.
    if (copied)
        trap(110, [&] {
            info(QStringLiteral(
                "Results have been copied to the clipboard.\r\rClick a text area where you normally type "
                "and press Ctrl+V to paste the clipboard."));
        });
}

// An exception from the check counts as not installed; the notice is shown here before returning.
bool Form1::SaveResultsAsExcelFileIsExcelInstalled() {
    bool installed = false;
    // The check may throw, for example when the spreadsheet program cannot be queried.
    try {
        installed = m_ctx.services.spreadsheet.isInstalled();
    } catch (...) {
        installed = false;
    }
    if (!installed)
        info(QStringLiteral(
            "Excel is not installed on this computer. You need to have it installed to use this "
            "software without error."));
    return installed;
}

// Writes the results to a new workbook and opens it, warning when rows or cell values did not fit.
void Form1::PushButton14_Click() {
    ErrorTrap trap(m_ctx.services.boxes, {QStringLiteral("Form1"), QStringLiteral("PushButton14_Click"), {}});
    // With no results, nothing happens and no message is shown.
    if (trap.test(100, [&] { return m_results->rows() == 0; }))
        return;
    if (trap.test(110, [&] { return !SaveResultsAsExcelFileIsExcelInstalled(); })) {
        info(QStringLiteral(
            "Excel is not installed on this computer. You need to have it installed to use this feature."));
        return;
    }
    trap(120, [&] { setMousePointer(WindowPointer::Hourglass); });
    QString path;
    WorkbookContent written;
    bool complete = false;
    // complete is set only after both the path and the workbook were made, so a failure skips the
    // warnings and the opening.
    trap(130, [&] {
        path = NewWorkbookPath();
        written = WriteResultsWorkbook(*m_results, path);
        complete = true;
    });
    if (complete) {
        // A sheet has room for a million rows; a longer list is exported as far as it fits.
        if (written.rows < m_results->rows())
            trap(140, [&] {
                // For example, 1,200,000 results with 1,048,576 rows written report the first
                // 1,048,576 of 1,200,000, in the user's number format.
                info(QStringLiteral(
                         "A spreadsheet holds at most %L1 rows of results: the first %L1 of %L2 were "
                         "exported.")
                         .arg(written.rows)
                         .arg(m_results->rows()));
            });
        if (written.cutCells > 0)
            trap(145, [&] {
                info(QStringLiteral(
                    "Some values were longer than a spreadsheet cell holds (32,767 characters) "
                    "and were cut."));
            });
        // The workbook is opened only after any warnings have been shown.
        trap(150, [&] { m_ctx.services.spreadsheet.openWorkbook(path); });
    }
    // Runs whether or not the export completed, so the hourglass never stays.
    trap(160, [&] { setMousePointer(WindowPointer::Default); });
}

// Opens the file named in the first column of the selected result row.
void Form1::PushButton15_Click() {
    ErrorTrap trap(m_ctx.services.boxes, {QStringLiteral("Form1"), QStringLiteral("PushButton15_Click"), {}});
    if (trap.test(100, [&] { return m_results->rows() == 0; })) {
        info(QStringLiteral("No files selected in list."));
        return;
    }
    QString path;
    bool selected = false;
    trap(110, [&] {
        const QModelIndexList rows = ListView2->selectionModel()->selectedRows();
        // Throwing here makes the trap report the missing selection and leaves selected false.
        if (rows.isEmpty())
            throw RuntimeError(QStringLiteral("Object variable or With block variable not set"), 91);
        // Column 0 holds the file path.
        path = m_results->cell(rows.first().row(), 0).toString();
        selected = true;
    });
    // Without a selection there is nothing to open; the failure was reported once.
    if (!selected)
        return;
    if (trap.test(120, [&] { return !FileExists(path); })) {
        info(QStringLiteral("Can not open this file. It does not exist."));
        return;
    }
    trap(130, [&] { m_ctx.services.desktop.openPath(path); });
}

// Opens each distinct file in the results, one second apart.
void Form1::PushButton16_Click() {
    ErrorTrap trap(m_ctx.services.boxes, {QStringLiteral("Form1"), QStringLiteral("PushButton16_Click"), {}});
    if (trap.test(100, [&] { return m_results->rows() == 0; })) {
        info(QStringLiteral("No file selected in Results list."));
        return;
    }
    trap(110, [&] { setMousePointer(WindowPointer::Hourglass); });
    QStringList paths;
    // Each path appears once even when a file has several result rows.
    trap(120, [&] { paths = DistinctPaths(*m_results); });
    for (const QString& path : std::as_const(paths)) {
        trap(130, [&] {
            if (FileExists(path)) {
                m_ctx.services.desktop.openPath(path);
                // The pause spaces out the launches so they do not all start at once.
                PauseSeconds(1, m_ctx.services.clock);
            } else {
                info(QStringLiteral("Can not open this file. It does not exist."));
            }
        });
    }
    trap(140, [&] { setMousePointer(WindowPointer::Default); });
}

// ---------------------------------------------------------------------------------------------
// The search run

void Form1::PushButton1_Click() {
    // The same button starts and stops: its caption reads Stop while a run is active.
    ErrorTrap trap(m_ctx.services.boxes, {QStringLiteral("Form1"), QStringLiteral("PushButton1_Click"), {}});

    // Stopping restores the caption saved when the run began and sets the flag the run checks.
    if (trap.test(100, [&] { return PushButton1->text() == QStringLiteral("Stop"); })) {
        trap(110, [&] { PushButton1->setText(SavedFindCaption); });
        trap(120, [&] { m_files->setHeaderText(QStringLiteral("File(s)")); });
        trap(130, [&] {
            // endSearch still runs when the stopped run finishes and resets the rest.
            StopSearch = true;
            if (m_run)
                m_run->stop();
        });
        return;
    }
    // A stopped run may still be finishing its current file, or the readers are still starting
    // for this press: one search at a time.
    if (m_runInProgress)
        return;

    // An empty input list also leaves StopSearch set.
    if (trap.test(140, [&] { return m_files->count() == 0; })) {
        trap(150, [&] { info(QStringLiteral("No folders added.")); });
        StopSearch = true;
        return;
    }
    // A phrase of blanks only counts as empty.
    if (trap.test(160, [&] { return TrimBlanks(Text1->text()).isEmpty(); })) {
        trap(170, [&] { info(QStringLiteral("Input search for what phrase")); });
        return;
    }
    trap(180, [&] { setMousePointer(WindowPointer::Hourglass); });

    // Without a working ExifTool every file would come back empty and the run would end in
    // "Done." as if nothing matched; say so instead, before the old results are thrown away.
    // The readers usually started with the window; when they are still starting, or could not
    // start before, the search goes on once they have (the window stays responsive meanwhile).
    m_runInProgress = true;
    // The flag is set before waiting, so another press while the readers start is ignored.
    ReaderPool& readers = m_ctx.readers;
    // Ready readers start the search at once; otherwise it starts when the pool reports started.
    if (readers.state() == ReaderPool::State::Ready) {
        beginSearch(true);
        return;
    }
    // Single-shot, so a later start of the pool does not begin another search.
    connect(&readers, &ReaderPool::started, this, &Form1::beginSearch, Qt::SingleShotConnection);
    // A pool already starting is not started twice; its started signal will run beginSearch.
    if (readers.state() != ReaderPool::State::Starting)
        readers.start();
}

// Runs the search once the readers have started, or reports that they could not and clears the
// in-progress flag.
void Form1::beginSearch(bool toolReady) {
    ErrorTrap trap(m_ctx.services.boxes, {QStringLiteral("Form1"), QStringLiteral("PushButton1_Click"), {}});
    // When the tool failed to start, the old results are kept.
    if (!toolReady) {
        m_runInProgress = false;
        m_ctx.services.boxes.message(ExifToolMissingText, m_appTitle);
        setMousePointer(WindowPointer::Default);
        return;
    }

    // The old results are cleared only once the tool is known to work.
    trap(200, [&] { m_results->clear(); });
    trap(210, [&] {
        // The caption is saved so both stopping and endSearch can restore it.
        SavedFindCaption = PushButton1->text();
        PushButton1->setText(QStringLiteral("Stop"));
    });
    trap(220, [&] { StopSearch = false; });

    QStringList paths;
    trap(230, [&] { paths = m_files->rows(); });
    m_unreadFiles.clear();

    SearchRun::Settings settings;
    settings.bar = m_bar.get();
    // The phrase and the case option are read when the run asks for them, not copied now.
    settings.phrase = [this] { return Text1->text(); };
    // Only a ticked box means match case; a grey box counts as unticked.
    settings.matchCase = [this] { return Check4->checkState() == Qt::Checked; };
    settings.cache = m_ctx.cache;
    settings.signature = m_ctx.readers.signature();
    // The run gets a copy of the list as it is now, so later changes to the list do not affect it.
    m_run = std::make_unique<SearchRun>(m_ctx.readers, paths, settings);
    connect(m_run.get(), &SearchRun::fileStarted, this, [this](int i, int count, const QString& path) {
        ErrorTrap trap(m_ctx.services.boxes,
                       {QStringLiteral("Form1"), QStringLiteral("PushButton1_Click"), {}});
        // Integer percentage: file 3 of 8 gives 300 / 8 = 37.
        trap(240, [&] { m_bar->setValue(i * 100 / count); });
        trap(250, [&] { m_bar->setText(QStringLiteral("Processing: ") + FileNameFromPath(path)); });
        trap(260, [&] { setMousePointer(WindowPointer::Hourglass); });
    });
    connect(m_run.get(), &SearchRun::linesMatched, this,
            [this](const QString& path, const std::vector<MetadataLine>& matches) {
                ErrorTrap trap(m_ctx.services.boxes,
                               {QStringLiteral("Form1"), QStringLiteral("PushButton1_Click"), {}});
                // Each match becomes a tag and value pair, all appended under the file's path.
                trap(320, [&] {
                    std::vector<std::pair<QString, QString>> rows;
                    rows.reserve(matches.size());
                    for (const MetadataLine& line : matches)
                        rows.emplace_back(line.tag, line.value);
                    m_results->append(path, rows);
                });
            });
    // Files that could not be read are collected for the Done message.
    connect(m_run.get(), &SearchRun::fileFailed, this,
            [this](const QString& path, const QString&) { m_unreadFiles << path; });
    // The finished signal ends the run through endSearch whether it ran out or was stopped.
    connect(m_run.get(), &SearchRun::finished, this, &Form1::endSearch);
    m_run->start();
}

// Resets the window after a run and reports the result, including any files that could not be
// read.
void Form1::endSearch() {
    ErrorTrap trap(m_ctx.services.boxes, {QStringLiteral("Form1"), QStringLiteral("PushButton1_Click"), {}});
    // Cleared first, so a new search can start even if a later step throws.
    m_runInProgress = false;
    // The run is still inside its own signal: let it go once that has returned.
    if (m_run)
        m_run.release()->deleteLater();
    // Restores the caption saved in beginSearch.
    trap(400, [&] { PushButton1->setText(SavedFindCaption); });
    trap(410, [&] { StopSearch = true; });
    trap(420, [&] { m_files->setHeaderText(QStringLiteral("Image(s)")); });
    trap(430, [&] { setMousePointer(WindowPointer::Default); });
    // The bar returns to zero with the idle text it showed at start.
    trap(440, [&] {
        m_bar->setValue(0);
        m_bar->setText(IdleProgressText);
    });
    // The message lists the files collected from fileFailed during the run.
    trap(450, [&] { info(DoneText(m_unreadFiles)); });
}

// Says "Done." and, when some files could not be read, gives their number and up to ten of their
// paths, each passed through displayEscaped.
QString DoneText(const QStringList& unreadFiles) {
    QString text = QStringLiteral("Done.");
    if (unreadFiles.isEmpty())
        return text;
    // The count is the full number: with 12 unread files the text says 12, but only the first 10
    // paths follow.
    text += QStringLiteral("\n\n%1 file(s) could not be read:").arg(unreadFiles.size());
    for (const QString& path : unreadFiles.mid(0, 10))
        text += u'\n' + displayEscaped(path);
    return text;
}

} // namespace glim
