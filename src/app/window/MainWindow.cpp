// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindow.h"

#include "GuardedApplication.h"
#include "InputListActions.h"
#include "ResultsActions.h"
#include "SearchController.h"
#include "TagCompletion.h"
#include "WindowLook.h"
#include "app/core/DataFolder.h"
#include "app/core/SampleFiles.h"
#include "app/core/SettingsStore.h"
#include "app/window/controls/LiteralProgressBar.h"
#include "app/window/controls/MiddleElidingDelegate.h"
#include "app/window/controls/ResultsListAccessible.h"
#include "app/window/controls/TwoStateClickCheckBox.h"
#include "app/window/preview/HoverPreview.h"
#include "common/ErrorTrap.h"
#include "common/FileHelpers.h"
#include "common/RuntimeError.h"
#include "filelist/FileListModel.h"
#include "platform/DesktopOpener.h"
#include "platform/MessageBoxes.h"
#include "platform/RandomSource.h"
#include "results/ResultsModel.h"
#include "results/ResultsSortModel.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>
#include <algorithm>

namespace glim {

namespace {

// The error number of a stored state the check box does not have, as the error box shows it.
constexpr int InvalidPropertyValue = 380;

const QString WindowName = QStringLiteral("Form1");

// The match options kept between starts, with their keys in the settings group. "Match case" is
// stored under its box's object name: settings files already hold that key.
struct RememberedOption {
    Control box;
    const char* key;
};
const RememberedOption RememberedOptions[] = {
    {Control::MatchCase, "Check4"},
    {Control::WholeWord, "WholeWord"},
    {Control::RegularExpression, "RegularExpression"},
    {Control::AllTags, "AllTags"},
    {Control::CompareValues, "CompareValues"},
};

} // namespace

QString ApplicationTitleFor(const QString& productName) {
    QString title = productName;
    do {
        const qsizetype blank = title.lastIndexOf(u' ');
        if (blank < 0)
            break;
        title = title.left(blank);
    } while (title.size() > 40);
    return title.isEmpty() ? productName : title;
}

QString HelpText() {
    // clang-format off
    return QCoreApplication::translate("glim::MainWindow",
        "Metadata is information stored in almost any type of file. "
        "It can include your name, your company or organization's name, the name of your computer, "
            "the name of the network server or drive where you saved the file, personalized comments "
            "and the names and times of previous document authors, revisions, or versions."
        "\r\r"
        "Metadata for files can be viewed by right-clicking the file in your file manager and clicking 'Properties'."
        "\r\r"
        "Sometimes this software cannot search long numeric values. "
        "For example, when searching the Altitude metadata of an image, 352.676 will succeed but "
            "352.6765140 will fail. "
        "Therefore, please try reducing your length/precision if you are not getting the results you want."
        "\r\n\r\n"
        "Questions? Please contact Team Tarnwick at %1").arg(ContactPageAddress);
    // clang-format on
}

MainWindow::MainWindow(WindowContext context, QWidget* parent) : QWidget(parent), m_ctx(std::move(context)) {
    setObjectName(WindowName);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(TwipsToPixels(8040), TwipsToPixels(10170));
    m_appTitle = ProductName;
    buildControls();
    wireControls();
    // Made after the wiring, so that the list's own handlers see its events first.
    m_inputList = std::make_unique<InputListActions>(*this);
    m_resultsActions = std::make_unique<ResultsActions>(*this);
    m_search = std::make_unique<SearchController>(*this);
    m_preview = std::make_unique<HoverPreview>(*this);
    m_tags = std::make_unique<TagCompletion>(TagCompletion::Sources{
        control<QLineEdit>(Control::Phrase), control<QCheckBox>(Control::CompareValues),
        control<QCheckBox>(Control::AllTags), m_files, m_ctx.cache, &m_ctx.readers});
    m_ctx.settings.setDamageNotice([this](const QString& damaged, const QString& copy) {
        info(tr("The settings file %1 could not be read, so Glimmerine starts with its "
                "default settings. The damaged file was kept as %2.")
                 .arg(damaged, copy));
    });
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

MainWindow::~MainWindow() {
    m_ctx.settings.setDamageNotice({});
}

void MainWindow::buildControls() {
    // Qt's own tells a screen reader that a ticked row is checked, but nothing of an unticked one.
    // Before the list is made: Qt keeps the first interface asked for, and a widget asks for its
    // own as soon as its name is set.
    ResultsListAccessible::installFor(QString::fromLatin1(RowOf(Control::ResultsList).objectName));
    setFont(WindowFont());
    m_files = new FileListModel(this);
    m_results = new ResultsModel(this);
    m_shown = new ResultsSortModel(*m_results, this);

    const std::span<const ControlRow> table = ControlTable();
    m_controls.assign(table.size(), nullptr);
    std::vector<std::pair<int, QWidget*>> tabOrder;
    for (const ControlRow& row : table) {
        QWidget* parent = row.frame ? control<QWidget>(*row.frame) : this;
        QAbstractItemModel* model =
            row.id == Control::InputList ? static_cast<QAbstractItemModel*>(m_files) : m_shown;
        QWidget* w = MakeControl(row, parent, model);
        w->setObjectName(QString::fromLatin1(row.objectName));
        const Twips& g = row.geometry;
        w->setGeometry(TwipsToPixels(g.left), TwipsToPixels(g.top), TwipsToPixels(g.width),
                       TwipsToPixels(g.height));
        w->setProperty("tabIndex", row.tabIndex);
        if (w->focusPolicy() != Qt::NoFocus)
            tabOrder.emplace_back(row.tabIndex, w);
        m_controls[size_t(row.id)] = w;
    }
    std::sort(tabOrder.begin(), tabOrder.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
    // The window opens with the focus where Tab starts, not on the first control made ("Help",
    // which a stray Space would press).
    tabOrder.front().second->setFocus();

    auto* resultsList = control<QTreeView>(Control::ResultsList);
    resultsList->setItemDelegateForColumn(int(ResultColumn::Image), new MiddleElidingDelegate(resultsList));
    // A click on a header sorts by that column, a second the other way round, a third brings the
    // order found back. The list starts in that order.
    resultsList->header()->setSortIndicator(-1, Qt::AscendingOrder);
    resultsList->header()->setSortIndicatorClearable(true);
    resultsList->setSortingEnabled(true);
    auto* inputList = control<QTreeView>(Control::InputList);
    inputList->setAcceptDrops(true);
    inputList->viewport()->setAcceptDrops(true);
    // Screen readers name a control by its caption; these have none of their own.
    inputList->setAccessibleName(tr("Files to search"));
    resultsList->setAccessibleName(tr("Results"));
    // A list tells screen readers its own description, never its tooltip. The results' tooltip
    // speaks of double-clicks, which do nothing there.
    inputList->setAccessibleDescription(ToolTipOf(RowOf(Control::InputList)));
    resultsList->setAccessibleDescription(
        tr("Tick rows to copy, open or save them; Space ticks the selected rows."));
    control<QLineEdit>(Control::Phrase)->setAccessibleName(CaptionOf(RowOf(Control::SearchFor)));
    control<LiteralProgressBar>(Control::Progress)->setAccessibleName(tr("Progress"));
    m_progress = std::make_unique<ProgressBarDisplay>(control<LiteralProgressBar>(Control::Progress));
    m_progress->setText(IdleProgressText());
}

void MainWindow::wireControls() {
    for (const ControlRow& row : ControlTable()) {
        QWidget* w = control<QWidget>(row.id);
        if (auto handler = row.handler) {
            auto run = guardedHandler([this, handler] { handler(*this); });
            if (row.kind == ControlKind::CheckBox)
                connect(static_cast<QCheckBox*>(w), &QCheckBox::stateChanged, this, run);
            else
                connect(static_cast<QPushButton*>(w), &QPushButton::clicked, this, run);
        }
        // Moves over a control are that control's alone: they must not reach the window's own
        // hover handler, and the controls without one leave the pointer as it was.
        w->setAttribute(Qt::WA_NoMousePropagation);
        if (row.kind == ControlKind::List) {
            auto* view = static_cast<QTreeView*>(w);
            view->viewport()->setMouseTracking(true);
            view->viewport()->installEventFilter(this);
            view->installEventFilter(this);
        } else if (row.hover != HoverPointer::Unchanged) {
            w->setMouseTracking(true);
            w->installEventFilter(this);
        }
    }
    // Enter in the phrase box starts a search as the button does; while the button stops a
    // search, Enter must not stop it by accident (Escape does that on purpose).
    auto* button = control<QPushButton>(Control::StartFinding);
    connect(control<QLineEdit>(Control::Phrase), &QLineEdit::returnPressed, this,
            guardedHandler([this, button] {
                if (m_search->stopped())
                    button->click();
            }));
    setMouseTracking(true);
    installEventFilter(this);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // The controls leave these keys to the window; no control gives them a meaning of its own.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Only a search that runs is stopped: Escape never starts one.
        if (!m_search->stopped())
            control<QPushButton>(Control::StartFinding)->click();
        return;
    }
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        showHelp();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        QObject* over = watched;
        // A list's rows lie on its viewport: a move there is a move over the list.
        if (auto* view = qobject_cast<QAbstractScrollArea*>(watched->parent());
            view && view->viewport() == watched)
            over = view;
        if (over == this || RowNamed(over->objectName()))
            pointerMovedOver(over->objectName());
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::pointerMovedOver(const QString& objectName) {
    if (isBusy())
        return;
    const ControlRow* row = RowNamed(objectName);
    const HoverPointer hover = row                        ? row->hover
                               : objectName == WindowName ? HoverPointer::Arrow
                                                          : HoverPointer::Unchanged;
    if (hover == HoverPointer::Hand && m_pointer != WindowPointer::Custom)
        setMousePointer(WindowPointer::Custom);
    else if (hover == HoverPointer::Arrow && m_pointer != WindowPointer::Default)
        setMousePointer(WindowPointer::Default);
}

void MainWindow::setMousePointer(WindowPointer pointer) {
    // Whoever else is done, a folder walk still going keeps the hourglass, and with it the rows.
    if (m_inputList && m_inputList->walking())
        pointer = WindowPointer::Hourglass;
    m_pointer = pointer;
    QCursor cursor(Qt::ArrowCursor);
    if (pointer == WindowPointer::Hourglass)
        cursor = QCursor(Qt::WaitCursor);
    else if (pointer == WindowPointer::Custom && m_handCursor)
        cursor = *m_handCursor;
    // The pointer belongs to the whole window and shows over every control on it.
    setCursor(cursor);
    QWidget* inputRows = control<QTreeView>(Control::InputList)->viewport();
    const auto children = findChildren<QWidget*>();
    for (QWidget* child : children) {
        if (child == inputRows && m_inputList && m_inputList->showsOwnPointer())
            continue; // the list's own pointer shows over it while a row is moved
        child->setCursor(cursor);
    }
}

void MainWindow::info(const QString& text) {
    m_ctx.services.boxes.message(text, m_appTitle);
}

bool MainWindow::openOnDesktop(const QString& path, bool alreadySaid) {
    if (m_ctx.services.desktop.openPath(path))
        return true;
    // Without xdg-open nothing at all would happen on screen; a file the desktop has no program
    // for is the desktop's to report.
    if (!alreadySaid)
        info(tr("No program to open files was found on this desktop (install xdg-utils)."));
    return false;
}

ErrorLocation MainWindow::handlerLocation(Control id) const {
    return {WindowName, QString::fromLatin1(RowOf(id).procedure), {}};
}

// ---------------------------------------------------------------------------------------------
// Start-up and closing

void MainWindow::startUp() {
    ErrorTrap trap(m_ctx.services.boxes, {WindowName, QStringLiteral("Form_Load"), {}});
    trap(100, [&] { applySkin(); });
    trap(110, [&] {
        setWindowTitle(ProductName);
        // Installed, the icon is the desktop's (hicolor, every size); in the build tree it is the
        // file beside the program.
        const QString file = m_ctx.dataFolder + QStringLiteral("/glimmerine.png");
        const QIcon icon = QIcon::fromTheme(ApplicationId, QFileInfo::exists(file) ? QIcon(file) : QIcon());
        if (!icon.isNull())
            setWindowIcon(icon);
    });
    trap(120, [&] { m_appTitle = ApplicationTitleFor(ProductName); });
    trap(130, [&] { loadHandPointer(); });
    trap(135, [&] { loadRowMovePointer(); });
    trap(140, [&] { openHomePageAtRandom(); });
    trap(150, [&] {
        if (SampleListNeedsRecording(m_ctx.settings))
            RecordSampleFiles(m_ctx.dataFolder, m_ctx.settings);
    });
    trap(160, [&] { control<QLineEdit>(Control::Phrase)->clear(); });
    trap(170, [&] {
        //: The input list's header
        m_files->setHeaderText(tr("Image(s)"));
        control<QTreeView>(Control::InputList)->setColumnWidth(0, TwipsToPixels(7300));
    });
    trap(180, [&] {
        auto* results = control<QTreeView>(Control::ResultsList);
        results->setColumnWidth(int(ResultColumn::Image), TwipsToPixels(3300));
        results->setColumnWidth(int(ResultColumn::Tag), TwipsToPixels(2000));
        results->setColumnWidth(int(ResultColumn::Value), TwipsToPixels(2000));
    });
    int line = 190;
    for (const RememberedOption& option : RememberedOptions) {
        trap(line, [&] {
            const int value =
                StoredTextToInteger(m_ctx.settings.read(AppName, SectionName, QLatin1String(option.key), 0));
            if (value < 0 || value > 2)
                throw RuntimeError(tr("Invalid property value"), InvalidPropertyValue);
            // A stored 2 shows grey; the box itself only ever ticks and unticks.
            control<QCheckBox>(option.box)
                ->setCheckState(value == 1   ? Qt::Checked
                                : value == 2 ? Qt::PartiallyChecked
                                             : Qt::Unchecked);
        });
        line += 2;
    }
}

void MainWindow::applySkin() {
    std::vector<QCheckBox*> boxes;
    for (const RememberedOption& option : RememberedOptions)
        boxes.push_back(control<QCheckBox>(option.box));
    ApplySkin(*this, {control<QGroupBox>(Control::MatchOption), control<QGroupBox>(Control::SearchFor)},
              boxes, SkinFileFor(m_ctx.dataFolder, UserConfigFolder()));
}

void MainWindow::loadHandPointer() {
    m_handCursor = LoadHandPointer(m_ctx.dataFolder + QStringLiteral("/HAND-M.CUR"));
}

void MainWindow::loadRowMovePointer() {
    // The pointer shown over the input list while a row is moved; without the file the list's
    // pointer simply stays as it is.
    m_inputList->setRowMovePointer(LoadRowMovePointer(m_ctx.dataFolder + QStringLiteral("/drag.ico")));
}

void MainWindow::openHomePageAtRandom() {
    RandomSource& random = m_ctx.services.random;
    random.seedFromTime();
    const int draw = int(100 * random.nextFraction()) + 1;
    if (draw == 7)
        m_ctx.services.desktop.openAddress(HomePageAddress);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_ctx.endProgram)
        m_ctx.endProgram();
    event->accept();
}

// ---------------------------------------------------------------------------------------------
// The window's own small handlers

void MainWindow::showHelp() {
    ErrorTrap trap(m_ctx.services.boxes, handlerLocation(Control::Help));
    trap(100, [&] { info(HelpText()); });
}

void MainWindow::rememberOption(Control box) {
    ErrorTrap trap(m_ctx.services.boxes, handlerLocation(box));
    trap(100, [&] {
        // Stored as 0 unticked, 1 ticked, 2 grey.
        const Qt::CheckState state = control<QCheckBox>(box)->checkState();
        const int value = state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? 2 : 0;
        for (const RememberedOption& option : RememberedOptions) {
            if (option.box == box)
                m_ctx.settings.write(AppName, SectionName, QLatin1String(option.key), QString::number(value));
        }
    });
}

void MainWindow::greyOptionsThatDoNotApply() {
    const bool comparing = control<QCheckBox>(Control::CompareValues)->checkState() == Qt::Checked;
    for (Control box : {Control::MatchCase, Control::WholeWord, Control::RegularExpression})
        control<QCheckBox>(box)->setEnabled(!comparing);
}

} // namespace glim
