#pragma once

#include <QWidget>

namespace glim {

/// The main window.
class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);
};

} // namespace glim
