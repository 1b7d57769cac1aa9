// SPDX-License-Identifier: GPL-3.0-or-later
// The metadata cache at library scale: what writing it adds to a first search, how much disk it
// takes per file, and how long a repeat search over every file takes: first the search run as the
// programs drive it, then the cache's own parts (stat of each file, look-up, pre-filter, the exact
// match rule); for a phrase found in one file and one found in half, and for comparisons of values
// (on one tag, on two, and on every line). Then counting the files' tags (--tags). Last, the daily
// pruning.
//   cache_bench [FILES [FOLDER [repeat]]]
//     FILES: default 100000; the reports are made from four real ExifTool reports of photos
//            drawn here, varied per file, so ExifTool runs only a few times.
//     FOLDER: work there and leave everything (removing 100,000 files takes long); default: a
//             temporary folder. "repeat": only the repeat searches, over what FOLDER holds.
//   cache_bench FILES FOLDER repeat WHAT [ROUNDS]
//     only the search runs whose phrase's description holds WHAT ("every line"), ROUNDS times
//     (default 10), and nothing else: for a profiler.
// Times are wall clock and, in brackets, the CPU time of the process: on a shared machine the
// second says more.
#include "BenchSupport.h"
#include "app/core/TagCounts.h"
#include "common/CaseFold.h"
#include "search/SearchRun.h"
#include "search/cache/MetadataCache.h"
#include "search/readers/DumpParser.h"
#include "search/readers/ReaderPool.h"

#include <QColor>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace glim;
using bench::secondsOf;

namespace {

struct Camera {
    const char* make;
    const char* model;
    const char* place;
    const char* keyword;
};

const Camera Cameras[] = {
    {"Canon", "Canon EOS 5D Mark IV", "Harbour Street", "harbour"},
    {"NIKON CORPORATION", "NIKON D850", "Old Harbour Quay", "harbour"},
    {"SONY", "ILCE-7M3", "Alpine Meadow", "meadow"},
    {"FUJIFILM", "X-T4", "Meadow Lane", "meadow"},
};

QStringList tagArguments(const Camera& c, int n) {
    const QString k = QString::fromLatin1(c.keyword);
    const QString place = QString::fromLatin1(c.place);
    QStringList a = {
        // EXIF
        "-Make=" + QString::fromLatin1(c.make), "-Model=" + QString::fromLatin1(c.model),
        "-LensModel=24-70mm f/2.8", "-SerialNumber=SN0000001", "-LensSerialNumber=LS99887766",
        "-Software=Firmware 1.2." + QString::number(n), "-Artist=Mara Quell", "-Copyright=(c) Mara Quell",
        "-ImageDescription=" + place + " at dawn", "-ExposureTime=1/250", "-FNumber=8", "-ISO=200",
        "-ExposureProgram=Aperture-priority AE", "-MeteringMode=Multi-segment", "-Flash=No Flash",
        "-FocalLength=35", "-FocalLengthIn35mmFormat=35", "-WhiteBalance=Auto", "-ExposureCompensation=-1/3",
        "-DateTimeOriginal=2019:05:01 10:22:33", "-CreateDate=2019:05:01 10:22:33",
        "-ModifyDate=2019:05:02 08:00:00", "-SubSecTimeOriginal=42", "-OffsetTime=+02:00",
        "-ImageUniqueID=0123456789abcdef0123456789abcdef", "-OwnerName=Mara Quell", "-ColorSpace=sRGB",
        "-SceneCaptureType=Landscape", "-Contrast=Normal", "-Saturation=Normal", "-Sharpness=Normal",
        "-DigitalZoomRatio=1", "-LightSource=Daylight", "-ExposureMode=Auto",
        "-Orientation=Horizontal (normal)", "-XResolution=300", "-YResolution=300",
        // GPS
        "-GPSLatitude=47.3769", "-GPSLatitudeRef=N", "-GPSLongitude=8.5417", "-GPSLongitudeRef=E",
        "-GPSAltitude=408.2", "-GPSAltitudeRef=0", "-GPSTimeStamp=08:22:33", "-GPSDateStamp=2019:05:01",
        "-GPSSpeed=0", "-GPSSpeedRef=K", "-GPSImgDirection=121.5", "-GPSImgDirectionRef=T",
        "-GPSMapDatum=WGS-84", "-GPSSatellites=9", "-GPSStatus=A", "-GPSMeasureMode=3", "-GPSDOP=1.2",
        // XMP
        "-XMP-dc:Title=" + place + " 001", "-XMP-dc:Description=" + place + ", early light, " + k,
        "-XMP-dc:Subject=" + k, "-XMP-dc:Subject=landscape", "-XMP-dc:Subject=dawn",
        "-XMP-dc:Creator=Mara Quell", "-XMP-dc:Rights=All rights reserved", "-XMP-xmp:Rating=4",
        "-XMP-xmp:Label=Green", "-XMP-xmp:CreatorTool=Glimmerine bench", "-XMP-photoshop:City=Zurich",
        "-XMP-photoshop:State=ZH", "-XMP-photoshop:Country=Switzerland", "-XMP-photoshop:Headline=" + place,
        "-XMP-photoshop:Credit=Quell Photo", "-XMP-photoshop:Source=Own work",
        "-XMP-photoshop:Instructions=None", "-XMP-photoshop:DateCreated=2019:05:01 10:22:33",
        "-XMP-iptcCore:Location=" + place, "-XMP-iptcCore:CountryCode=CH",
        "-XMP-xmpRights:UsageTerms=Ask first", "-XMP-xmpRights:Marked=True",
        "-XMP-lr:HierarchicalSubject=Places|" + place,
        // IPTC
        "-IPTC:Keywords=" + k, "-IPTC:Keywords=landscape", "-IPTC:Keywords=dawn", "-IPTC:City=Zurich",
        "-IPTC:Sub-location=" + place, "-IPTC:Province-State=ZH",
        "-IPTC:Country-PrimaryLocationName=Switzerland", "-IPTC:By-line=Mara Quell",
        "-IPTC:By-lineTitle=Photographer", "-IPTC:Caption-Abstract=" + place + " in the morning",
        "-IPTC:ObjectName=" + place + " 001", "-IPTC:Headline=" + place, "-IPTC:Credit=Quell Photo",
        "-IPTC:Source=Own work", "-IPTC:CopyrightNotice=(c) Mara Quell", "-IPTC:SpecialInstructions=None",
        "-IPTC:DateCreated=2019:05:01", "-IPTC:TimeCreated=10:22:33+02:00",
        "-IPTC:OriginalTransmissionReference=JOB-0001", "-IPTC:Writer-Editor=MQ", "-IPTC:Category=TRV",
        "-IPTC:SupplementalCategories=Nature",
        // More XMP, as editing software leaves it
        "-XMP-aux:Lens=24-70mm f/2.8", "-XMP-aux:SerialNumber=AUX0000001", "-XMP-aux:LensID=61",
        "-XMP-exifEX:LensMake=" + QString::fromLatin1(c.make), "-XMP-exifEX:BodySerialNumber=BSN0000001",
        "-XMP-xmpMM:DocumentID=xmp.did:0001", "-XMP-xmpMM:InstanceID=xmp.iid:0001",
        "-XMP-xmpMM:OriginalDocumentID=xmp.did:0001", "-XMP-xmp:MetadataDate=2019:05:03 09:00:00",
        "-XMP-photoshop:ColorMode=RGB", "-XMP-photoshop:ICCProfileName=sRGB IEC61966-2.1",
        "-XMP-photoshop:TransmissionReference=JOB-0001", "-XMP-photoshop:Urgency=5",
        "-XMP-photoshop:Category=TRV", "-XMP-photoshop:AuthorsPosition=Photographer",
        "-XMP-photoshop:CaptionWriter=MQ", "-XMP-iptcCore:CreatorWorkEmail=mara@tarnwick.example",
        "-XMP-iptcCore:CreatorWorkURL=https://tarnwick.example/mara",
        "-XMP-iptcCore:IntellectualGenre=Travel", "-XMP-iptcExt:PersonInImage=Nobody",
        "-XMP-iptcExt:Event=Morning walk",
        "-XMP-iptcExt:DigitalSourceType=http://cv.iptc.org/newscodes/digitalsourcetype/digitalCapture",
        "-XMP-xmpRights:WebStatement=https://tarnwick.example/rights", "-XMP-dc:Format=image/jpeg",
        "-XMP-dc:Publisher=Quell Photo", "-XMP-dc:Language=en", "-XMP-crs:Version=15.0",
        "-XMP-crs:Exposure2012=+0.35", "-XMP-crs:Contrast2012=+10", "-XMP-crs:Highlights2012=-40",
        "-XMP-crs:Shadows2012=+25", "-XMP-crs:Whites2012=+5", "-XMP-crs:Blacks2012=-8",
        "-XMP-crs:Clarity2012=+12", "-XMP-crs:Vibrance=+15", "-XMP-crs:Saturation=0",
        "-XMP-crs:Temperature=5600", "-XMP-crs:Tint=+4", "-XMP-crs:Sharpness=40"};
    return a;
}

QString makeTemplate(const QString& dir, int n) {
    QImage image(1600, 1200, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(n * 80, 120, 200));
    QPainter p(&image);
    p.fillRect(200, 200, 800, 500, QColor::fromHsv(n * 80 + 40, 200, 120));
    p.end();
    const QString path = QStringLiteral("%1/template%2.jpg").arg(dir).arg(n);
    image.save(path);
    QProcess tag;
    tag.start("exiftool", QStringList{"-q", "-overwrite_original"} + tagArguments(Cameras[n], n) << path);
    tag.waitForFinished(-1);
    return path;
}

// A warm ExifTool reader, as the search keeps them: one request, one report.
class WarmReader {
public:
    WarmReader() {
        m_tool.start("exiftool", {"-stay_open", "True", "-@", "-"});
        m_tool.waitForStarted();
    }
    ~WarmReader() {
        m_tool.write("-stay_open\nFalse\n");
        m_tool.closeWriteChannel();
        m_tool.waitForFinished(-1);
    }
    QString read(const QString& path) {
        m_tool.write(path.toUtf8() + "\n-execute\n");
        QByteArray out;
        while (!out.endsWith("{ready}\n")) {
            m_tool.waitForReadyRead(-1);
            out += m_tool.readAllStandardOutput();
        }
        out.chop(8);
        return QString::fromUtf8(out);
    }

private:
    QProcess m_tool;
};

// Values that differ from photo to photo: names, sizes, dates, serial numbers, exposure, place.
bool variesPerFile(const QString& tag) {
    static const QStringList pieces = {
        "File Name",   "File Size",     "Date",        "Time",   "GPS",          "Serial",
        "Unique",      "Exposure Time", "F Number",    "ISO",    "Aperture",     "Shutter",
        "Light Value", "Title",         "Object Name", "Rating", "Transmission", "Sub Sec"};
    for (const QString& piece : pieces) {
        if (tag.contains(piece))
            return true;
    }
    return false;
}

QString vary(const QString& tag, const QString& value, int i) {
    if (tag == "File Name")
        return QStringLiteral("IMG_%1.JPG").arg(i, 6, 10, QChar(u'0'));
    if (tag.contains("Serial Number") && !tag.contains("Lens"))
        return QStringLiteral("SN%1").arg(i, 7, 10, QChar(u'0'));
    // Other values keep their shape and take digits from the file's number and the tag.
    quint32 seed = quint32(i) * 2654435761u ^ quint32(qHash(tag));
    QString out = value;
    for (QChar& c : out) {
        if (c.isDigit()) {
            seed = seed * 1103515245u + 12345u;
            c = QChar(u'0' + (seed >> 16) % 10);
        }
    }
    return out;
}

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

// Wall and CPU seconds of the work.
struct Timing {
    double wall = 0, cpu = 0;
};

Timing measure(const std::function<void()>& work) {
    const double cpu = cpuSeconds();
    Timing t;
    t.wall = secondsOf(work);
    t.cpu = cpuSeconds() - cpu;
    return t;
}

double fileMegabytes(const QString& path) {
    return QFileInfo(path).size() / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir temporary;
    const QDir dir(argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path());
    // "repeat": only the repeat searches, over the files and the cache a former run left in FOLDER.
    const bool repeatOnly = argc > 3 && qstrcmp(argv[3], "repeat") == 0;
    QDir().mkpath(dir.path());
    const QString cacheDir = dir.filePath("cache");
    const QByteArray signature = "exiftool 12.57 | | config 0";
    QString problem;

    // The files on disk whose keys the cache holds.
    QStringList paths;
    paths.reserve(size_t(count));
    const double createSeconds = secondsOf([&] {
        for (int i = 0; i < count; ++i) {
            const QString folder =
                dir.filePath(QStringLiteral("photos/%1").arg(i / 1000, 3, 10, QChar(u'0')));
            const QString path = folder + QStringLiteral("/IMG_%1.JPG").arg(i, 6, 10, QChar(u'0'));
            paths.push_back(path);
            if (repeatOnly)
                continue;
            if (i % 1000 == 0)
                QDir().mkpath(folder);
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(QByteArray::number(i));
        }
    });
    std::printf("files: %d made in %.1f s\n", count, createSeconds);

    if (!repeatOnly) {
        QDir(cacheDir).removeRecursively();
        const QString templatesDir = dir.filePath("templates");
        QDir().mkpath(templatesDir);

        std::vector<MetadataCache::Lines> templates;
        double readSeconds = 0;
        int reads = 0;
        {
            WarmReader reader;
            for (int n = 0; n < 4; ++n) {
                const QString path = makeTemplate(templatesDir, n);
                templates.push_back(CutDumpIntoLines(reader.read(path)));
                readSeconds += secondsOf([&] {
                    for (int r = 0; r < 20; ++r, ++reads)
                        reader.read(path);
                });
            }
        }
        const double exiftoolMs = readSeconds / reads * 1e3;
        std::printf("templates: %zu, %zu, %zu, %zu lines; warm ExifTool: %.2f ms per file\n",
                    templates[0].size(), templates[1].size(), templates[2].size(), templates[3].size(),
                    exiftoolMs);

        std::vector<MetadataCache::Lines> reports;
        reports.reserve(size_t(count));
        size_t totalLines = 0;
        for (int i = 0; i < count; ++i) {
            MetadataCache::Lines lines = templates[size_t(i % 4)];
            for (MetadataLine& line : lines) {
                if (variesPerFile(line.tag))
                    line.value = vary(line.tag, line.value, i);
            }
            totalLines += lines.size();
            reports.push_back(std::move(lines));
        }
        std::printf("reports: %.0f lines per file on average\n", double(totalLines) / count);

        // First search: what the cache adds to each file read.
        std::vector<FileIdentity> ids;
        {
            auto cache = MetadataCache::open(cacheDir, &problem);
            if (!cache) {
                std::printf("no cache: %s\n", qPrintable(problem));
                return 1;
            }
            const Timing identify = measure([&] {
                for (auto& id : IdentifyFiles(paths))
                    ids.push_back(*id);
            });
            const Timing store = measure([&] {
                for (int i = 0; i < count; ++i)
                    cache->store(ids[size_t(i)], signature, ReportKind::Plain, reports[size_t(i)]);
                cache->flush();
            });
            const double perFileMs = (identify.wall + store.wall) / count * 1e3;
            std::printf(
                "first search: stat %.4f (%.4f) ms + store %.4f (%.4f) ms per file = %.2f%% of a warm "
                "ExifTool read\n",
                identify.wall / count * 1e3, identify.cpu / count * 1e3, store.wall / count * 1e3,
                store.cpu / count * 1e3, 100 * perFileMs / exiftoolMs);
            if (!cache->problem().isEmpty())
                std::printf("problem: %s\n", qPrintable(cache->problem()));
        }
        {
            // Closing checkpointed the journal into the database: its size is the cache's.
            const QString db = cacheDir + "/metadata.sqlite";
            const double mb = fileMegabytes(db) + fileMegabytes(db + "-wal");
            std::printf("disk: %.1f MB, %.0f bytes per file\n", mb, mb * 1e6 / count);
        }
    }

    struct Phrase {
        const char* what;
        QString text;
        bool compare = false;
    };
    const QString oneSerial = QStringLiteral("sn%1").arg(count * 42 / 100, 7, 10, QChar(u'0'));
    const Phrase phrases[] = {{"one file", oneSerial}, {"half the files", "HARBOUR"}};
    // A digit, found in about as many lines as the comparison without a tag finds: the same rows
    // to hand on, so that what is left between the two is the cost of comparing.
    const Phrase asManyRows = {"nearly every line", "0"};
    // Comparisons: on tags, which the cache narrows the lines to, and one without a tag, which
    // tries (and here finds) every line holding a number.
    const Phrase comparisons[] = {
        {"a tag compared", "ISO >= 800", true},
        {"two tags compared", "ISO >= 800; Date/Time Original 2019-06..2019-08", true},
        {"every line compared", "> 1/100", true},
        // Absence and either-or: every file has a Copyright (nothing found), a quarter of them
        // no "o" in the make (a row each by absence), and half are Canons or Nikons.
        {"a missing tag", "no Copyright", true},
        {"a make without an o", "not Make ~ o", true},
        {"three groups", "Make ~ Canon | Make ~ Nikon; ISO >= 100; not Software ~ Photoshop", true}};
    std::vector<Phrase> runPhrases(std::begin(phrases), std::end(phrases));
    runPhrases.push_back(asManyRows);
    const size_t textSearches = runPhrases.size();
    runPhrases.insert(runPhrases.end(), std::begin(comparisons), std::end(comparisons));
    // The search run itself, as glimmerine-find drives it: files stat'ed and looked up on the run's
    // own threads, hits fetched a slice at a time, the match rule applied and rows handed on in
    // list order through the event loop. The readers are not needed (every file is known) and not
    // started. First in the process, as in a new run of glimmerine-find. Then the cache's parts
    // alone, one after the other.
    const QString only = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
    const int runRounds = only.isEmpty() ? 2 : (argc > 5 ? std::atoi(argv[5]) : 10);
    for (int round = 0; round < runRounds; ++round) {
        std::vector<double> runCpu;
        for (const Phrase& phrase : runPhrases) {
            if (!only.isEmpty() && !QString::fromLatin1(phrase.what).contains(only))
                continue;
            std::unique_ptr<MetadataCache> cache;
            const Timing open = measure([&] { cache = MetadataCache::open(cacheDir, &problem); });
            ReaderPool readers({{}, 0, 60000, nullptr});
            SearchRun::Settings settings;
            settings.query = Query{phrase.text, {false, false, false, phrase.compare}};
            settings.cache = cache.get();
            settings.signature = signature;
            size_t rows = 0, filesMatched = 0, failed = 0;
            int shown = 0;
            SearchRun run(readers, paths, settings);
            QObject::connect(&run, &SearchRun::fileStarted,
                             [&](int index, int, const QString&) { shown = index; });
            QObject::connect(&run, &SearchRun::linesMatched,
                             [&](const QString&, const std::vector<MetadataLine>& lines) {
                                 rows += lines.size();
                                 ++filesMatched;
                             });
            QObject::connect(&run, &SearchRun::fileFailed, [&] { ++failed; });
            QEventLoop loop;
            QObject::connect(&run, &SearchRun::finished, &loop, &QEventLoop::quit);
            const Timing search = measure([&] {
                run.start();
                loop.exec();
            });
            std::printf("search run, phrase in %s: %zu rows in %zu files, %d shown, %zu failed\n"
                        "  open %.3f (%.3f) + run %.3f (%.3f) = %.3f s\n",
                        phrase.what, rows, filesMatched, shown, failed, open.wall, open.cpu, search.wall,
                        search.cpu, open.wall + search.wall);
            runCpu.push_back(open.cpu + search.cpu);
        }
        if (!only.isEmpty())
            continue;
        // What a comparison costs next to a text search, in CPU time (the wall clock on a shared
        // machine says more about the neighbours): against the phrase found in one file, the one
        // found in half, and the one found in nearly every line.
        for (size_t i = textSearches; i < runPhrases.size(); ++i)
            std::printf("  %s: %.2f times the phrase in one file, %.2f times the phrase in half, %.2f "
                        "times the phrase in nearly every line\n",
                        runPhrases[i].what, runCpu[i] / runCpu[0], runCpu[i] / runCpu[1],
                        runCpu[i] / runCpu[2]);
    }
    if (!only.isEmpty())
        return 0;
    for (int round = 0; round < 2; ++round) {
        for (const Phrase& phrase : phrases) {
            // A new object each time, as in a new run of the program.
            std::unique_ptr<MetadataCache> cache;
            const Timing open = measure([&] { cache = MetadataCache::open(cacheDir, &problem); });
            const QString folded = FoldCase(phrase.text);
            std::vector<FileIdentity> now;
            now.reserve(size_t(count));
            const Timing stat = measure([&] {
                for (auto& id : IdentifyFiles(paths))
                    now.push_back(std::move(*id));
            });
            std::vector<std::optional<MetadataCache::Lines>> answers;
            const Timing lookup = measure([&] {
                answers = cache->lookup(now, signature, ReportKind::Plain, {folded, true});
            });
            size_t rows = 0, filesMatched = 0, misses = 0;
            const Timing match = measure([&] {
                for (const auto& answer : answers) {
                    if (!answer) {
                        ++misses;
                        continue;
                    }
                    size_t before = rows;
                    for (const MetadataLine& line : *answer)
                        rows += !line.value.isEmpty() && ContainsFolded(line.value, folded);
                    filesMatched += rows > before;
                }
            });
            std::printf("repeat search, phrase in %s: %zu rows in %zu files, %zu misses\n"
                        "  open %.3f (%.3f) + stat %.3f (%.3f) + lookup %.3f (%.3f) + match %.3f (%.3f)"
                        " = %.3f s (%.3f s of CPU)\n",
                        phrase.what, rows, filesMatched, misses, open.wall, open.cpu, stat.wall, stat.cpu,
                        lookup.wall, lookup.cpu, match.wall, match.cpu,
                        open.wall + stat.wall + lookup.wall + match.wall,
                        open.cpu + stat.cpu + lookup.cpu + match.cpu);
        }
    }
    // Listing the tags (glimmerine-find --tags, the phrase box's names): counted from the keys and
    // the shared shapes, no file's own values decoded. Then the whole of what the window's worker
    // does: the stats, the count and the order.
    for (int round = 0; round < 2; ++round) {
        std::unique_ptr<MetadataCache> cache;
        const Timing open = measure([&] { cache = MetadataCache::open(cacheDir, &problem); });
        std::vector<FileIdentity> now;
        now.reserve(size_t(count));
        const Timing stat = measure([&] {
            for (auto& id : IdentifyFiles(paths))
                now.push_back(std::move(*id));
        });
        CachedTagCounts counts;
        const Timing tally = measure([&] { counts = cache->countTags(now, signature, ReportKind::Plain); });
        const size_t counted = size_t(std::count(counts.counted.begin(), counts.counted.end(), true));
        QStringList names;
        const Timing whole =
            measure([&] { names = CachedTagNames(*cache, paths, signature, ReportKind::Plain); });
        std::printf("tag count: %lld names over %zu files counted\n"
                    "  open %.3f (%.3f) + stat %.3f (%.3f) + count %.3f (%.3f) = %.3f s; "
                    "stat, count and order together %.3f (%.3f) s\n",
                    static_cast<long long>(names.size()), counted, open.wall, open.cpu, stat.wall, stat.cpu,
                    tally.wall, tally.cpu, open.wall + stat.wall + tally.wall, whole.wall, whole.cpu);
    }
    // The daily pruning, which a search's end may run: a day later, nothing to drop; a year later
    // (in a copy), everything.
    for (const int days : {1, 365}) {
        const QString folder = days == 1 ? cacheDir : dir.filePath("cache-aged");
        if (days != 1) {
            QDir(folder).removeRecursively();
            QDir().mkpath(folder);
            for (const QString name : {"metadata.sqlite", "metadata.sqlite-wal"}) {
                if (QFile::exists(cacheDir + "/" + name))
                    QFile::copy(cacheDir + "/" + name, folder + "/" + name);
            }
        }
        MetadataCache::Options later;
        later.now = [days] { return qint64(std::time(nullptr)) + qint64(days) * 86400; };
        std::unique_ptr<MetadataCache> cache = MetadataCache::open(folder, &problem, later);
        bool pruned = false;
        const Timing maintain = measure([&] { pruned = cache->maintain(); });
        std::printf("daily pruning %d day(s) later: %.3f s (%.3f s of CPU)%s\n", days, maintain.wall,
                    maintain.cpu, pruned ? "" : ", not run (done today already)");
    }
    // What the end of a run costs the thread that ends it (the window's): handing the pruning of
    // the aged copy to the writer, and, apart, the writer's own time to do it.
    {
        const QString folder = dir.filePath("cache-aged-again");
        QDir().mkpath(folder);
        for (const QString name : {"metadata.sqlite", "metadata.sqlite-wal"}) {
            if (QFile::exists(cacheDir + "/" + name))
                QFile::copy(cacheDir + "/" + name, folder + "/" + name);
        }
        MetadataCache::Options later;
        later.now = [] { return qint64(std::time(nullptr)) + 365 * 86400LL; };
        std::unique_ptr<MetadataCache> cache = MetadataCache::open(folder, &problem, later);
        const Timing handOver = measure([&] { cache->endRun(); });
        const Timing writer = measure([&] { cache->waitForWrites(); });
        std::printf("end of a run, a year later: %.6f s on the thread that ends it, %.3f s more on the "
                    "cache's writer\n",
                    handOver.wall, writer.wall);
    }
    return 0;
}
