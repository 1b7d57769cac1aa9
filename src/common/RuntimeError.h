// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <stdexcept>

namespace glim {

/// The run-time error numbers that the program tells apart.
enum ErrorNumber : int {
    NoError = 0,
    FileNotFound = 53,
    PermissionDenied = 70,
    PathNotFound = 76,
    GeneralFailure = 5,
    ObjectNotSet = 91, ///< "Object variable or With block variable not set": a thing that is not there
};

/// A failure inside a handler's step: a description for the error box and, where one applies, a
/// run-time error number that callers such as the folder walk react to.
class RuntimeError : public std::runtime_error {
public:
    explicit RuntimeError(const QString& description, int number = GeneralFailure)
        : std::runtime_error(description.toStdString()), m_description(description), m_number(number) {}

    const QString& description() const { return m_description; }
    int number() const { return m_number; }

private:
    QString m_description;
    int m_number;
};

/// Maps an errno value to the error the user is told about; `isFolder` picks "path not found"
/// rather than "file not found" for a missing folder.
RuntimeError errorFromErrno(int err, const QString& path, bool isFolder);

} // namespace glim
