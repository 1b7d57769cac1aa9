// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/ErrorBox.h"

#include <QString>

namespace glim {

/// Modal message, question and input boxes shown to the user.
class MessageBoxes : public ErrorBoxDisplay {
public:
    enum class Icon { None, Exclamation };

    virtual ~MessageBoxes() = default;

    /// A box with one OK button.
    virtual void message(const QString& text, const QString& title, Icon icon = Icon::None) = 0;
    /// A Yes/No question without icon; true for Yes.
    virtual bool question(const QString& text, const QString& title) = 0;
    /// A one-line input box; Cancel yields the empty text.
    virtual QString input(const QString& prompt, const QString& title, const QString& defaultAnswer) = 0;

    /// The error box is a message box with the exclamation icon.
    void showErrorBox(const QString& text, const QString& title) final {
        message(text, title, Icon::Exclamation);
    }
};

} // namespace glim
