// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>
#include <span>

namespace glim {

class MainWindow;

/// The controls of the main window, by what they are for.
enum class Control {
    Help,
    InputList,
    AddImageFiles,
    AddFolderOfImages,
    ClearList,
    LoadSampleFiles,
    MatchOption,
    MatchCase,
    WholeWord,
    RegularExpression,
    AllTags,
    CompareValues,
    SearchFor,
    Phrase,
    StartFinding,
    ResultsList,
    OpenSelectedFile,
    OpenAllFiles,
    SaveResultsAsText,
    SaveResultsAsSpreadsheet,
    CopyResults,
    ClearResults,
    RemoveResultsContaining,
    RemoveResultsNotContaining,
    Progress,
};

enum class ControlKind { Button, List, Frame, CheckBox, LineEdit, ProgressBar };

/// What the window's pointer becomes when it moves over a control.
enum class HoverPointer {
    Hand,
    Arrow,
    /// The control has no hover handler: the pointer stays as it was.
    Unchanged,
};

/// A position and size in twips, 15 to the pixel, relative to the window or the enclosing frame.
struct Twips {
    int left, top, width, height;
};

/// One control: everything that makes it, wires it and names it.
struct ControlRow {
    Control id;
    /// The name style sheets (skins) address it by.
    const char* objectName;
    ControlKind kind;
    /// The English caption, as the translations know it: shown through CaptionOf.
    const char* caption;
    /// The frame it sits in; none for the window itself.
    std::optional<Control> frame;
    Twips geometry;
    int tabIndex;
    HoverPointer hover;
    /// What a click (or, for the check box, a change of state) does; none for passive controls.
    void (*handler)(MainWindow&);
    /// The handler's name in the error box ("Form1.<procedure> at line N").
    const char* procedure;
    /// The English tooltip, or none: shown through ToolTipOf.
    const char* toolTip;
};

/// Every control of the main window, in the order they are made.
std::span<const ControlRow> ControlTable();

const ControlRow& RowOf(Control id);

/// The row whose object name is `objectName`, if any.
const ControlRow* RowNamed(const QString& objectName);

/// The caption and the tooltip in the user's language (empty where the control has none).
QString CaptionOf(const ControlRow& row);
QString ToolTipOf(const ControlRow& row);

/// Pixels of a length in twips.
int TwipsToPixels(int twips);

} // namespace glim
