#pragma once

#include <QString>

namespace glim {

/// The desktop clipboard's text.
class Clipboard {
public:
    virtual ~Clipboard() = default;

    /// Each returns false when the clipboard refused the operation.
    virtual bool clear() = 0;
    virtual bool setText(const QString& text) = 0;
    virtual QString text() const = 0;
};

} // namespace glim
