#include "Fixtures.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace glim::test {

void makeImage(const QString& path, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    QPainter painter(&image);
    painter.fillRect(width / 4, height / 4, width / 2, height / 2, QColor(240, 200, 60));
    painter.end();
    ASSERT_TRUE(image.save(path)) << path.toStdString();
}

void writeTags(const QString& path, const QStringList& arguments) {
    QProcess exiftool;
    exiftool.start(QStringLiteral("exiftool"),
                   QStringList{QStringLiteral("-q"), QStringLiteral("-overwrite_original")} + arguments +
                       QStringList{QStringLiteral("--"), path});
    ASSERT_TRUE(exiftool.waitForFinished(60000));
    ASSERT_EQ(exiftool.exitCode(), 0) << exiftool.readAllStandardError().toStdString();
}

void makeCanonImage(const QString& path) {
    makeImage(path);
    writeTags(path, {QStringLiteral("-Make=Canon"), QStringLiteral("-Model=Canon EOS 5D"),
                     QStringLiteral("-Comment=Harbour at dawn, see Directory listing"),
                     QStringLiteral("-DateTimeOriginal=2019:05:01 10:22:33"),
                     QStringLiteral("-GPSAltitude=352.676"), QStringLiteral("-GPSAltitudeRef=0")});
}

void writeRawFile(const QByteArray& nativePath, const QByteArray& content) {
    const int fd = ::open(nativePath.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << nativePath.toStdString();
    if (!content.isEmpty()) {
        ASSERT_EQ(::write(fd, content.constData(), size_t(content.size())), content.size());
    }
    ::close(fd);
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

QString binDir() {
    return QStringLiteral(GLIMMERINE_BIN_DIR);
}

} // namespace glim::test
