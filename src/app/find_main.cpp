#include "common/NativeText.h"
#include "search/FindCommand.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Arguments are bytes: keep names that are not UTF-8 as they are.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << glim::decodeBytes(QByteArray(argv[i]));
    return glim::RunFindCommand(arguments, stdout, stderr);
}
