// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ControlTable.h"
#include "common/ErrorBox.h"
#include "platform/Services.h"

#include <QCursor>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace glim {

class FileListModel;
class HoverPreview;
class InputListActions;
class ProgressDisplay;
class MetadataCache;
class ReaderPool;
class ResultsActions;
class ResultsModel;
class ResultsSortModel;
class SearchController;
class SettingsStore;
class TagCompletion;
class WorkingFolder;

/// The window's mouse pointer; the hourglass is the program's busy marker.
enum class WindowPointer { Default, Custom, Hourglass };

/// What the main window needs from the program around it.
struct WindowContext {
    Services services;
    SettingsStore& settings;
    WorkingFolder& workingFolder;
    /// The warm ExifTool readers every search uses.
    ReaderPool& readers;
    /// The folder of the program's own optional files (DataFolderFor).
    QString dataFolder;
    /// Ends the program at once (closing the window).
    std::function<void()> endProgram;
    /// What ExifTool said before about unchanged files; null: every file is read.
    MetadataCache* cache = nullptr;
};

inline const QString HomePageAddress = QStringLiteral("https://www.tarnwick.example/glimmerine");
inline const QString ContactPageAddress = QStringLiteral("https://www.tarnwick.example/contact");
inline const QString ProductName = QStringLiteral("Glimmerine");

/// The application title of every box that names none: the product name cut at its last blank
/// (repeatedly while longer than 40 characters); a name without a blank stays whole.
QString ApplicationTitleFor(const QString& productName);

/// The text of the "Help" box.
QString HelpText();

/// The main window: its controls, made and wired from ControlTable(), its start-up, closing, skin
/// and pointers. What the controls do lives with the input list, the results actions and the
/// search controller.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(WindowContext context, QWidget* parent = nullptr);
    ~MainWindow() override;

    /// Start-up, run once after the window is made.
    void startUp();

    WindowPointer mousePointer() const { return m_pointer; }
    void setMousePointer(WindowPointer pointer);
    bool isBusy() const { return m_pointer == WindowPointer::Hourglass; }
    /// The hover handlers: the pointer over a control (by its object name) or over the window.
    void pointerMovedOver(const QString& objectName);

    QString applicationTitle() const { return m_appTitle; }
    /// A plain message box under the application title.
    void info(const QString& text);
    /// Hands a file or folder to the desktop to open. Where the desktop has no program to open
    /// anything with, says so (unless that was said already in the same press) and is false.
    bool openOnDesktop(const QString& path, bool alreadySaid = false);
    /// Where a control's handler is, as the error box names it.
    ErrorLocation handlerLocation(Control id) const;

    const WindowContext& context() const { return m_ctx; }
    template <typename T> T* control(Control id) const { return static_cast<T*>(m_controls[size_t(id)]); }
    FileListModel& fileList() { return *m_files; }
    ResultsModel& results() { return *m_results; }
    /// The results in the order the list shows them.
    ResultsSortModel& shownResults() { return *m_shown; }
    ProgressDisplay& progress() { return *m_progress; }

    InputListActions& inputList() { return *m_inputList; }
    ResultsActions& resultsActions() { return *m_resultsActions; }
    SearchController& search() { return *m_search; }
    /// The tag names the phrase box offers while values are compared.
    TagCompletion& tagCompletion() { return *m_tags; }

    void showHelp();
    /// Stores the state of a match option's check box for the next start.
    void rememberOption(Control box);
    /// Greys the options that compare text while values are compared instead.
    void greyOptionsThatDoNotApply();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    /// Escape stops a search, F1 shows the help.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void wireControls();
    void applySkin();
    void loadHandPointer();
    void loadRowMovePointer();
    void openHomePageAtRandom();

    WindowContext m_ctx;
    FileListModel* m_files = nullptr;
    ResultsModel* m_results = nullptr;
    ResultsSortModel* m_shown = nullptr;
    std::vector<QWidget*> m_controls;
    std::unique_ptr<ProgressDisplay> m_progress;
    std::unique_ptr<InputListActions> m_inputList;
    std::unique_ptr<ResultsActions> m_resultsActions;
    std::unique_ptr<HoverPreview> m_preview;
    std::unique_ptr<TagCompletion> m_tags;

    WindowPointer m_pointer = WindowPointer::Default;
    std::optional<QCursor> m_handCursor;
    QString m_appTitle;

    // Last, so that a run still going ends while everything it reports to is there.
    std::unique_ptr<SearchController> m_search;
};

} // namespace glim
