// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReaderConfiguration.h"

#include "common/NativeText.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace glim {

namespace {

// Perl that looks for .ExifTool_config in EXIFTOOL_HOME, else HOME, else '.', then beside the
// running script, and requires it if readable. '.' sits on @INC only while it loads, and a compile
// error becomes a warning with its "Compilation failed" tail cut off.
const char UserConfigurationPart[] =
    "{\n"
    "    my $home = $ENV{EXIFTOOL_HOME} || $ENV{HOME} || '.';\n"
    "    my $own = \"$home/.ExifTool_config\";\n"
    "    if (not -r $own and $0 =~ m{(.*)[\\\\/]}) { $own = \"$1/.ExifTool_config\"; }\n"
    "    if (-r $own) {\n"
    "        unshift @INC, '.';\n"
    "        eval { require $own };\n"
    "        shift @INC;\n"
    "        $@ and $_ = $@, s/Compilation failed.*//s, warn $_;\n"
    "    }\n"
    "}\n";

// %loaded keeps a module found under two @INC folders from being required twice. A path such as
// "$dir/Image/ExifTool/Sony.pm" becomes the module name Image::ExifTool::Sony.
const char CompositePart[] =
    "# Every module that defines Composite tags, found where Perl finds ExifTool's modules.\n"
    "{\n"
    "    my %loaded;\n"
    "    foreach my $dir (@INC) {\n"
    "        next if ref $dir or not -d \"$dir/Image/ExifTool\";\n"
    "        foreach my $file (glob(\"$dir/Image/ExifTool/*.pm\"), glob(\"$dir/Image/ExifTool/*/*.pm\")) {\n"
    "            open(my $fh, '<', $file) or next;\n"
    "            my $defines = grep { /AddCompositeTags/ } <$fh>;\n"
    "            close $fh;\n"
    "            next unless $defines;\n"
    "            (my $module = substr($file, length($dir) + 1)) =~ s{\\.pm$}{};\n"
    "            $module =~ s{/}{::}g;\n"
    "            next if $loaded{$module}++;\n"
    "            eval \"require $module\";\n"
    "        }\n"
    "    }\n"
    "}\n";

// Undefined and reference entries of %INC carry no file path, so they are not printed.
const char LoadedFilesPart[] = "print STDERR \"{loaded}\\n\";\n"
                               "foreach my $key (sort keys %INC) {\n"
                               "    my $file = $INC{$key};\n"
                               "    print STDERR \"$file\\n\" if defined $file and not ref $file;\n"
                               "}\n";

} // namespace

QByteArray ReaderConfiguration() {
    // The closing "1;" gives require the true value it needs to accept the file.
    return QByteArray("# Read by each reader before anything else.\n") + UserConfigurationPart +
           CompositePart + "1;\n";
}

QByteArray ProbeConfiguration() {
    return QByteArray(UserConfigurationPart) + LoadedFilesPart + "1;\n";
}

// Follows the Perl lookup: EXIFTOOL_HOME, then HOME, then the tool's own folder. The result is
// empty when the file found is not a regular file or cannot be opened.
QByteArray UserConfiguration(const QString& tool) {
    QString home = qEnvironmentVariable("EXIFTOOL_HOME");
    if (home.isEmpty())
        home = qEnvironmentVariable("HOME");
    QFile own(home + QStringLiteral("/.ExifTool_config"));
    if (!own.exists())
        own.setFileName(QFileInfo(tool).absolutePath() + QStringLiteral("/.ExifTool_config"));
    // A FIFO there would hold this thread until someone wrote to it.
    if (!QFileInfo(own.fileName()).isFile())
        return {};
    return own.open(QIODevice::ReadOnly) ? own.readAll() : QByteArray();
}

QByteArray EnvironmentDigest(const QByteArray& probeOutput, const QByteArray& probeErrors) {
    QCryptographicHash digest(QCryptographicHash::Sha256);
    digest.addData(probeOutput);
    // The list begins after the marker; 9 is the length of "{loaded}\n".
    const qsizetype listed = probeErrors.indexOf("{loaded}\n");
    if (listed >= 0) {
        for (const QByteArray& file : probeErrors.mid(listed + 9).split('\n')) {
            // Our own configuration comes through a pipe ("/dev/fd/3"), whose name means
            // something else in this process; its text is in the signature already.
            if (file.isEmpty() || file.startsWith("/dev/fd/") || file.startsWith("/proc/"))
                continue;
            struct stat info {};
            // The NUL ends each name, so a name and the facts after it cannot run together into
            // another name.
            digest.addData(file + '\0');
            // A file that cannot be stat'ed adds its name only. Otherwise its size and nanosecond
            // modification time go in, so editing a loaded module changes the digest.
            if (::stat(file.constData(), &info) == 0) {
                const qint64 facts[] = {qint64(info.st_size), qint64(info.st_mtim.tv_sec),
                                        qint64(info.st_mtim.tv_nsec)};
                digest.addData(QByteArrayView(reinterpret_cast<const char*>(facts), sizeof facts));
            }
        }
    }
    // Dates with a time zone are printed in the local one.
    digest.addData("TZ=" + qgetenv("TZ") + '\0');
    // When /etc/localtime cannot be read, only TZ counts toward the zone.
    QFile zone(QStringLiteral("/etc/localtime"));
    if (zone.open(QIODevice::ReadOnly))
        digest.addData(zone.readAll());
    // 64 hex characters, from the 32-byte SHA-256.
    return digest.result().toHex();
}

} // namespace glim
