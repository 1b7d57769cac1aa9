#pragma once

#include "platform/Services.h"

#include <QCursor>
#include <QPersistentModelIndex>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QMimeData;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeView;

namespace glim {

class ErrorTrap;
class FileListModel;
class MetadataCache;
class ReaderPool;
class ResultsModel;
class SearchRun;
class SettingsStore;
class WorkingFolder;

/// The window's mouse pointer; the hourglass is the program's busy marker.
enum class WindowPointer { Default, Custom, Hourglass };

/// What the main window needs from the program around it.
struct Form1Context {
    Services services;
    SettingsStore& settings;
    WorkingFolder& workingFolder;
    /// The warm ExifTool readers every search uses.
    ReaderPool& readers;
    /// The folder of the running executable, with its optional files.
    QString programFolder;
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

/// The box at the end of a search: "Done.", and the files that could not be read (ten at most).
QString DoneText(const QStringList& unreadFiles);

/// The text of the "Help" box.
QString HelpText();

/// The main window. Its behaviour lives in event handlers named after the control and the event.
class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(Form1Context context, QWidget* parent = nullptr);
    ~Form1() override;

    /// Start-up, run once after the window is made.
    void Form_Load();

    WindowPointer mousePointer() const { return m_pointer; }
    void setMousePointer(WindowPointer pointer);
    bool isBusy() const { return m_pointer == WindowPointer::Hourglass; }

    QString applicationTitle() const { return m_appTitle; }
    FileListModel& fileList() { return *m_files; }
    ResultsModel& results() { return *m_results; }
    bool stopSearch() const { return StopSearch; }
    /// From the press that starts a search until its "Done.".
    bool searchInProgress() const { return m_runInProgress; }

    // Event handlers.
    void PushButton1_Click();
    void PushButton6_Click();
    void PushButton7_Click();
    void PushButton11_Click();
    void PushButton12_Click();
    void PushButton17_Click();
    void Check4_Click();
    void Form_Unload();
    void ListView1_KeyDown(int key);
    void ListView1_DblClick();
    void PushButton2_Click();
    void PushButton8_Click();
    void PushButton14_Click();
    void PushButton15_Click();
    void PushButton16_Click();
    /// Whether a spreadsheet application can open the export; says so when it cannot.
    bool SaveResultsAsExcelFileIsExcelInstalled();
    void PushButton13_Click();
    void PushButton3_Click();
    void PushButton4_Click();
    /// Whether a drag over the input list may drop here: only local files and folders.
    bool ListView1_OLEDragOver(const QMimeData* data) const;
    void ListView1_OLEDragDrop(const QStringList& paths);
    void ListView1_MouseDown();
    void ListView1_ItemClick(const QModelIndex& item);
    void ListView1_MouseMove(const QPoint& position);
    void ListView1_MouseUp();
    bool dragging() const { return Dragging; }
    QModelIndex draggedItem() const { return DraggedItem; }
    /// The hover handlers: the pointer over a control (by its name) or over the window itself.
    void Control_MouseMove(const QString& controlName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void wireEvents();
    void ApplySkin();
    void SetApplicationTitle();
    void LoadHandPointer();
    void OpenHomePageAtRandom();
    void removeSelectedInputRow();
    void beginSearch(bool toolReady);
    void endSearch();
    void filterResults(const QString& procedure, const QString& prompt, bool containing);
    void info(const QString& text);

    Form1Context m_ctx;
    std::unique_ptr<SearchRun> m_run;
    QStringList m_unreadFiles;
    FileListModel* m_files = nullptr;
    ResultsModel* m_results = nullptr;
    class BarDisplay;
    std::unique_ptr<BarDisplay> m_bar;

    WindowPointer m_pointer = WindowPointer::Default;
    std::optional<QCursor> m_handCursor;
    QString m_appTitle;

    // Window-level state of the search run.
    bool StopSearch = true;
    QString SavedFindCaption;
    bool m_runInProgress = false;

    // Window-level state of the reordering gesture. The dragged row is held by a persistent
    // index, so a row removed meanwhile is forgotten rather than acted on.
    bool Dragging = false;
    QPersistentModelIndex DraggedItem;
    std::optional<QCursor> m_dragCursor;
    bool m_listOwnPointer = false;

public:
    // Controls, named as the handlers name them.
    QPushButton* PushButton1 = nullptr;
    QPushButton* PushButton2 = nullptr;
    QPushButton* PushButton3 = nullptr;
    QPushButton* PushButton4 = nullptr;
    QPushButton* PushButton6 = nullptr;
    QPushButton* PushButton7 = nullptr;
    QPushButton* PushButton8 = nullptr;
    QPushButton* PushButton11 = nullptr;
    QPushButton* PushButton12 = nullptr;
    QPushButton* PushButton13 = nullptr;
    QPushButton* PushButton14 = nullptr;
    QPushButton* PushButton15 = nullptr;
    QPushButton* PushButton16 = nullptr;
    QPushButton* PushButton17 = nullptr;
    QTreeView* ListView1 = nullptr;
    QTreeView* ListView2 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QCheckBox* Check4 = nullptr;
    QLineEdit* Text1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
};

} // namespace glim
