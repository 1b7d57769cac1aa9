#include "Form1.h"

namespace glim {

Form1::Form1(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Glimmerine"));
    setFixedSize(536, 678);
}

} // namespace glim
