// SPDX-License-Identifier: GPL-3.0-or-later
// What a long report costs a warm reader beside what it costs the tool that writes it: a stand-in
// ExifTool writes a report of the given size for every file, once alone (into /dev/null) and
// once through a warm reader, which must take it in at about the speed it is written.
//   reader_bench [MEGABYTES...]   default 10 100
#include "BenchSupport.h"
#include "search/readers/ReaderPool.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

using namespace glim;

namespace {

// Writes REPORT_MB megabytes of report lines for every file: alone with "--alone", otherwise as
// a warm reader answers (the version query, then one report per -execute).
const char StandIn[] = R"(#!/usr/bin/perl
use strict; use warnings; use IO::Handle;
my $line = 'Comment                         : ' . ('x' x 93) . "\n";
my $lines = int(($ENV{REPORT_MB} || 10) * 1024 * 1024 / length $line);
sub report { print $line for 1 .. $lines; }
if (grep { $_ eq '--alone' } @ARGV) { report(); exit 0; }
unless (grep { $_ eq '-stay_open' } @ARGV) { print "ExifTool version 12.57\n"; exit 0; }
my ($ver, $echo) = (0, '');
while (my $arg = <STDIN>) {
    chomp $arg;
    if ($arg eq '-ver') { $ver = 1; }
    elsif ($arg eq '-echo4') { $echo = <STDIN>; chomp $echo; }
    elsif ($arg =~ /^-execute(\d*)$/) {
        if ($ver) { print "12.57\n"; } else { report(); }
        print "{ready$1}\n"; STDOUT->flush; print STDERR "$echo\n"; STDERR->flush;
        $ver = 0;
    }
    elsif ($arg eq '-stay_open') { last; }
}
)";

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList sizes = app.arguments().mid(1);
    if (sizes.isEmpty())
        sizes = {"10", "100"};
    QTemporaryDir dir;
    const QString tool = dir.filePath("wordy-exiftool");
    const QString image = dir.filePath("a.jpg");
    {
        QFile script(tool);
        script.open(QIODevice::WriteOnly);
        script.write(StandIn);
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile file(image);
        file.open(QIODevice::WriteOnly);
        file.write("x");
    }
    for (const QString& size : sizes) {
        qputenv("REPORT_MB", size.toLatin1());
        const double alone = bench::secondsOf([&] {
            QProcess process;
            process.setStandardOutputFile(QProcess::nullDevice());
            process.start(tool, {"--alone"});
            process.waitForFinished(-1);
        });
        ReaderPool::Options options{tool, 1, 0, nullptr};
        options.reportLimitBytes = qint64(1) << 40; // the bound is not what is measured here
        ReaderPool pool(options);
        QEventLoop loop;
        QObject::connect(&pool, &ReaderPool::started, &loop, &QEventLoop::quit);
        pool.start();
        loop.exec();
        size_t lines = 0;
        QString problem;
        QObject::connect(&pool, &ReaderPool::fileRead, &loop, [&](quint64, const ReadOutcome& outcome) {
            lines = outcome.lines.size();
            problem = outcome.problem;
            loop.quit();
        });
        const double through = bench::secondsOf([&] {
            pool.read(image);
            loop.exec();
        });
        std::printf("%s MB report: %.2f s alone, %.2f s through a warm reader (%zu lines%s%s)\n",
                    qPrintable(size), alone, through, lines, problem.isEmpty() ? "" : "; ",
                    qPrintable(problem));
    }
    return 0;
}
