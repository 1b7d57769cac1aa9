// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ControlTable.h"

#include <QCursor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <initializer_list>
#include <optional>
#include <span>

class QAbstractItemModel;
class QCheckBox;
class QGroupBox;
class QWidget;

namespace glim {

/// The window's own font, which every control but the buttons shows.
QFont WindowFont();

/// A light theme's colours for a window that paints itself white, whatever the desktop's theme;
/// it keeps the desktop's selection colour where white text stays readable on it.
QPalette ReadablePalette(const QPalette& desktop);

/// Makes the control of `row` inside `parent`, with its caption, font and tooltip; a list shows
/// `model`. Object name, place and wiring are left to the caller.
QWidget* MakeControl(const ControlRow& row, QWidget* parent, QAbstractItemModel* model);

/// Gives the window its look: plain white without a skin file, otherwise the style sheet in
/// `skinPath`. Throws RuntimeError when the skin cannot be read or Qt cannot parse it (the window
/// then keeps its own look).
void ApplySkin(QWidget& window, std::initializer_list<QGroupBox*> frames,
               std::span<QCheckBox* const> checkBoxes, const QString& skinPath);

/// The hand pointer from a pointer (.CUR) file, with the file's hot spot; none when there is no
/// such file. Throws RuntimeError when the file cannot be read or is no picture.
std::optional<QCursor> LoadHandPointer(const QString& path);

/// The pointer shown while a row of the input list is moved, from an icon file; none when the
/// file is missing or unreadable.
std::optional<QCursor> LoadRowMovePointer(const QString& path);

} // namespace glim
