// SPDX-License-Identifier: GPL-3.0-or-later
// Draws Glimmerine's own program files: the sample photographs (then tagged by ExifTool), the
// hand pointer and the row-moving pointer (the icon is drawn as SVG, in icons/). Everything is painted here from
// shapes and gradients, with fixed seeds, so a run gives the same pictures every time.
//   make_assets ASSETS_FOLDER
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// Paints sample photographs and two pointer images with QPainter on an offscreen platform, tags
// each photograph with ExifTool and writes everything under the folder named by the first
// argument. W and H fix every sample at 320 by 240 pixels. Each scene function paints back to
// front on one painter, so later shapes cover earlier ones, and pen and brush settings carry over
// from one helper call to the next. Random details come from seeded QRandomGenerator objects, so
// the order of draws inside a scene decides which number each shape receives. main draws, saves
// and tags each Sample, then writes the two pointers by saving an ICO and patching its header.
constexpr int W = 320;
constexpr int H = 240;

void sky(QPainter& p, QColor top, QColor bottom, int horizon) {
    // The gradient runs from y 0 to the horizon, so top is the colour at the very top and bottom
    // is reached exactly at the horizon line, where land or water takes over.
    QLinearGradient g(0, 0, 0, horizon);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(0, 0, W, horizon, g);
}

void sun(QPainter& p, QPointF at, qreal r, QColor c) {
    // The radius is 2.2 times r, and the colour stays solid up to 45% of it before fading to full
    // transparency; for r 16 the disc is solid out to about 15.8 px and glows out to 35.2 px.
    QRadialGradient g(at, r * 2.2);
    g.setColorAt(0, c);
    g.setColorAt(0.45, c);
    g.setColorAt(1, QColor(c.red(), c.green(), c.blue(), 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(at, r * 2.2, r * 2.2);
}

// Each crest point is base minus a sine swell of up to amplitude minus a random jitter of 0 to
// amplitude/3; for base 150 and amplitude 18 every y falls between 126 and 150. The polygon is
// closed down to bottom, so a caller can fill only a band, as the snow caps do when they stop at
// 125.
void ridge(QPainter& p, int base, int amplitude, QColor c, quint32 seed, int bottom = H) {
    QRandomGenerator rng(seed);
    QPainterPath path(QPointF(0, bottom));
    for (int x = 0; x <= W; x += 8) {
        const double y =
            base - amplitude * (0.5 + 0.5 * std::sin(x / 37.0 + seed)) - rng.bounded(amplitude / 3 + 1);
        path.lineTo(x, y);
    }
    path.lineTo(W, bottom);
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(path);
}

void water(QPainter& p, int top, QColor deep, QColor light) {
    QLinearGradient g(0, top, 0, H);
    g.setColorAt(0, light);
    g.setColorAt(1, deep);
    p.fillRect(0, top, W, H - top, g);
    // Ripples are translucent white 1-pixel dashes. This pen stays set on the painter after the
    // function returns.
    p.setPen(QPen(QColor(255, 255, 255, 70), 1));
    // Rows start 6 px below top and repeat every 9 px. The start x, (y*7)%23, staggers the dashes
    // from row to row; with top 150 the first row is y 156 and starts at x 11, with 14 px dashes
    // every 40 px.
    for (int y = top + 6; y < H; y += 9)
        for (int x = (y * 7) % 23; x < W; x += 40)
            p.drawLine(x, y, x + 14, y);
}

void harbourAtDawn(QPainter& p) {
    sky(p, QColor(70, 90, 160), QColor(250, 180, 120), 150);
    sun(p, {230, 140}, 16, QColor(255, 220, 150));
    // The ridge is filled only down to 160, and the water painted next from 150 hides its lower
    // part, leaving a thin far shore.
    ridge(p, 150, 18, QColor(60, 60, 90), 3, 160);
    water(p, 150, QColor(20, 40, 80), QColor(200, 140, 120));
    p.setBrush(QColor(40, 30, 30));
    p.drawRect(60, 130, 50, 14); // a hull
    p.drawRect(80, 95, 3, 35);   // the mast
    p.setBrush(QColor(240, 230, 210));
    // The sail triangle hangs from the mast, between its top near y 97 and the hull at 128.
    p.drawPolygon(QPolygon({QPoint(84, 97), QPoint(84, 128), QPoint(108, 128)}));
}

void alpineMeadow(QPainter& p) {
    sky(p, QColor(60, 130, 220), QColor(190, 220, 250), 170);
    ridge(p, 120, 60, QColor(150, 160, 190), 7);
    // Seed 7 matches the mountain ridge above, so the caps follow the same sine phase and sit over
    // the peaks.
    ridge(p, 110, 20, QColor(250, 250, 255), 7, 125); // snow caps
    ridge(p, 180, 25, QColor(90, 150, 70), 11);
    QRandomGenerator rng(42);
    // 120 flower dots of radius 2 with random hues, scattered over x 0 to 319 and y 185 to 239 in
    // the meadow.
    for (int i = 0; i < 120; ++i) {
        const QColor c = QColor::fromHsv(int(rng.bounded(360)), 160, 250);
        p.setBrush(c);
        p.drawEllipse(QPointF(rng.bounded(W), 185 + rng.bounded(55)), 2, 2);
    }
}

void lighthouse(QPainter& p) {
    sky(p, QColor(30, 40, 90), QColor(120, 100, 160), 170);
    QRandomGenerator rng(9);
    p.setBrush(QColor(255, 255, 230));
    // 40 stars, kept in the top 120 rows so they stay above the horizon at 170.
    for (int i = 0; i < 40; ++i)
        p.drawEllipse(QPointF(rng.bounded(W), rng.bounded(120)), 0.8, 0.8);
    water(p, 170, QColor(10, 20, 50), QColor(60, 60, 110));
    ridge(p, 185, 10, QColor(50, 45, 40), 5);
    // The tower narrows from 20 px wide at its foot (y 180) to 12 px at its top (y 80).
    QPolygonF tower({QPointF(150, 180), QPointF(170, 180), QPointF(166, 80), QPointF(154, 80)});
    p.setBrush(QColor(235, 235, 235));
    p.drawPolygon(tower);
    p.setBrush(QColor(200, 40, 40));
    // Three red stripes, at y 95, 125 and 155, each 10 px tall; their x moves right by 0.04 and
    // their width shrinks by 0.08 per pixel below 80, so at y 125 the stripe starts at 153.8 and
    // is 12.4 px wide.
    for (int y = 95; y < 180; y += 30)
        p.drawRect(QRectF(152 + (y - 80) * 0.04, y, 16 - (y - 80) * 0.08, 10));
    // The beam is a triangle from the lamp to the right edge, filled with a gradient centred on
    // the lamp that fades to transparent over 140 px.
    QRadialGradient beam(QPointF(160, 75), 140);
    beam.setColorAt(0, QColor(255, 250, 180, 200));
    beam.setColorAt(1, QColor(255, 250, 180, 0));
    p.setBrush(beam);
    p.drawPolygon(QPolygonF({QPointF(160, 75), QPointF(320, 40), QPointF(320, 110)}));
    p.setBrush(QColor(255, 240, 150));
    p.drawEllipse(QPointF(160, 75), 7, 7);
}

void desertDunes(QPainter& p) {
    sky(p, QColor(120, 180, 230), QColor(250, 230, 200), 140);
    sun(p, {70, 50}, 14, QColor(255, 250, 220));
    // Three dune ridges, nearer ones lower and darker, each painted over the one behind it.
    ridge(p, 150, 30, QColor(220, 170, 100), 13);
    ridge(p, 190, 35, QColor(200, 140, 80), 17);
    ridge(p, 225, 20, QColor(180, 120, 60), 19);
}

void cityNight(QPainter& p) {
    sky(p, QColor(10, 10, 40), QColor(60, 40, 90), H);
    QRandomGenerator rng(77);
    int x = 0;
    // Buildings are 18 to 43 px wide and 60 to 179 px tall, separated by 2-pixel gaps; the last
    // one can run past the right edge and is clipped. Window draws take numbers from the same
    // generator, so changing the window loop changes the size of every building after it.
    while (x < W) {
        const int w = 18 + int(rng.bounded(26));
        const int h = 60 + int(rng.bounded(120));
        p.setBrush(QColor(20, 20, 35));
        p.drawRect(x, H - h, w, h);
        p.setBrush(QColor(255, 210, 120));
        for (int wy = H - h + 6; wy < H - 6; wy += 9)
            for (int wx = x + 3; wx < x + w - 4; wx += 7)
                if (rng.bounded(3) == 0)
                    p.drawRect(wx, wy, 3, 4);
        x += w + 2;
    }
    p.setBrush(QColor(240, 240, 220));
    p.drawEllipse(QPointF(260, 40), 14, 14);
}

void autumnForest(QPainter& p) {
    sky(p, QColor(170, 200, 230), QColor(240, 230, 210), H);
    QRandomGenerator rng(23);
    // 26 trees in generator order; later trees overlap earlier ones. Trunks reach down to y 234 at
    // most, and the ground strip painted last at 225 hides their feet.
    for (int i = 0; i < 26; ++i) {
        const double x = rng.bounded(W);
        const double base = 150 + rng.bounded(80);
        p.setBrush(QColor(90, 60, 40));
        p.drawRect(QRectF(x - 3, base - 40, 6, 45));
        const QColor leaves = QColor::fromHsv(int(10 + rng.bounded(40)), 200, int(180 + rng.bounded(70)));
        p.setBrush(leaves);
        p.drawEllipse(QPointF(x, base - 55), 18 + rng.bounded(10), 24 + rng.bounded(10));
    }
    p.fillRect(0, 225, W, 15, QColor(130, 90, 50));
}

void aurora(QPainter& p) {
    sky(p, QColor(5, 10, 30), QColor(20, 40, 70), H);
    // Three sine bands at base heights 80, 100 and 120, each further band fainter (alpha 90, 70,
    // 50) and thinner (18, 14, 10 px).
    for (int band = 0; band < 3; ++band) {
        QPainterPath path;
        path.moveTo(0, 80 + band * 20);
        for (int x = 0; x <= W; x += 10)
            path.lineTo(x, 80 + band * 20 + 25 * std::sin(x / 40.0 + band));
        QPen pen(QColor(80, 255, 160, 90 - band * 20), 18 - band * 4);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    p.setPen(Qt::NoPen);
    ridge(p, 200, 25, QColor(10, 15, 20), 31);
}

void tulipField(QPainter& p) {
    sky(p, QColor(100, 170, 240), QColor(220, 235, 250), 120);
    // Six 20-pixel field rows from y 125; the last one runs past 240 and is clipped. Hues step by
    // 50 per row, and flowers grow a little in every row closer to the viewer.
    for (int row = 0; row < 6; ++row) {
        const QColor c = QColor::fromHsv((row * 50) % 360, 200, 240);
        const int y = 125 + row * 20;
        p.fillRect(0, y, W, 20, row % 2 ? QColor(80, 140, 60) : QColor(70, 125, 55));
        p.setBrush(c);
        // The start x, (row*5)%12, shifts each row: 0, 5, 10, 3, 8, 1.
        for (int x = (row * 5) % 12; x < W; x += 12)
            p.drawEllipse(QPointF(x, y + 8), 3.5 + row * 0.4, 4 + row * 0.5);
    }
    p.setBrush(QColor(150, 80, 50));
    p.drawRect(250, 70, 20, 55); // a windmill
    // Four white sails fan out from the hub at (260, 70) on top of the tower.
    p.setPen(QPen(QColor(240, 240, 240), 3));
    p.drawLine(260, 70, 230, 45);
    p.drawLine(260, 70, 290, 95);
    p.drawLine(260, 70, 285, 42);
    p.drawLine(260, 70, 235, 98);
}

void glacierLake(QPainter& p) {
    sky(p, QColor(80, 150, 220), QColor(210, 235, 250), 140);
    // Both ridges use seed 37 so the snow band follows the cliff peaks; the water painted next
    // from y 140 covers the cliffs' lowest 10 px.
    ridge(p, 110, 50, QColor(120, 130, 150), 37, 150);
    ridge(p, 100, 15, QColor(245, 250, 255), 37, 115);
    water(p, 140, QColor(20, 120, 140), QColor(90, 190, 200));
    p.fillRect(0, 215, W, 25, QColor(120, 110, 100));
}

void saltMarsh(QPainter& p) {
    sky(p, QColor(230, 140, 90), QColor(250, 220, 160), 130);
    // The sun sits at y 125, and the water painted next from 130 covers most of its lower half,
    // leaving it setting on the horizon.
    sun(p, {160, 125}, 20, QColor(255, 200, 120));
    water(p, 130, QColor(90, 80, 100), QColor(230, 170, 130));
    QRandomGenerator rng(53);
    p.setPen(QPen(QColor(60, 70, 40), 1));
    // 300 reeds rooted between y 170 and 239, each 8 to 17 px tall and leaning up to 3 px to
    // either side.
    for (int i = 0; i < 300; ++i) {
        const double x = rng.bounded(W);
        const double y = 170 + rng.bounded(70);
        p.drawLine(QPointF(x, y), QPointF(x + rng.bounded(6) - 3, y - 8 - rng.bounded(10)));
    }
}

// One sample picture: file is its name under Samples, and its extension selects the format; draw
// paints the scene; tags are passed to exiftool unchanged as assignment arguments.
struct Sample {
    const char* file;
    std::function<void(QPainter&)> draw;
    QStringList tags;
};

bool exiftool(const QStringList& args) {
    QProcess tool;
    tool.start(QStringLiteral("exiftool"), args);
    // Waits with no timeout; on a non-zero exit the tool's stderr is passed on before false is
    // returned.
    tool.waitForFinished(-1);
    if (tool.exitCode() != 0)
        std::fprintf(stderr, "%s", tool.readAllStandardError().constData());
    return tool.exitCode() == 0;
}

QImage handPointer() {
    // A pointing hand, finger tip at (9, 1).
    QImage img(32, 32, QImage::Format_ARGB32);
    // Transparent fill, so everything outside the drawn outline stays clear in the pointer.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath hand;
    hand.addRoundedRect(QRectF(6.5, 1, 5, 16), 2.5, 2.5); // the finger
    hand.addRoundedRect(QRectF(6.5, 12, 17, 14), 4, 4);   // the palm
    hand.addRoundedRect(QRectF(11.5, 9, 4.5, 8), 2, 2);   // knuckles
    hand.addRoundedRect(QRectF(15.5, 10, 4.5, 7), 2, 2);
    hand.addRoundedRect(QRectF(19.5, 11, 4, 6), 2, 2);
    hand.addRoundedRect(QRectF(2, 15, 7, 4), 2, 2); // the thumb
    // Winding fill together with simplified() merges the overlapping rounded rectangles into one
    // outline, so the pen traces only the hand's outer edge and no inner seams.
    hand.setFillRule(Qt::WindingFill);
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(Qt::white);
    p.drawPath(hand.simplified());
    return img;
}

QImage dragPointer() {
    // Up and down arrows around a row: the pointer for moving rows.
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(Qt::white);
    // Both arrows point away from y 16 and mirror each other, and the blue bar (14.5 to 17.5) is
    // centred on that line, which matches the hot spot (16, 16) that main passes.
    p.drawPolygon(QPolygonF({QPointF(16, 1), QPointF(24, 10), QPointF(19, 10), QPointF(19, 13),
                             QPointF(13, 13), QPointF(13, 10), QPointF(8, 10)}));
    p.drawPolygon(QPolygonF({QPointF(16, 31), QPointF(24, 22), QPointF(19, 22), QPointF(19, 19),
                             QPointF(13, 19), QPointF(13, 22), QPointF(8, 22)}));
    p.setBrush(QColor(40, 110, 200));
    p.drawRect(QRectF(4, 14.5, 24, 3));
    return img;
}

/// Qt writes icons; a pointer file is the same layout with type 2 and a hot spot per image.
bool saveAsPointer(const QImage& image, const QString& path, int hotX, int hotY) {
    // An ICO file begins with a 6-byte header whose bytes 2 and 3 hold the type (1 for icon, 2 for
    // cursor); the first directory entry follows at byte 6. In a cursor, that entry's planes and
    // bit-count fields at 10 to 13 hold the hot spot's x and y as 16-bit little-endian values.
    // Only this first entry is patched, and each coordinate must fit in one byte.
    if (!image.save(path, "ICO"))
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QByteArray data = f.readAll();
    data[2] = 2;
    data[10] = char(hotX), data[11] = 0;
    data[12] = char(hotY), data[13] = 0;
    // The patched bytes replace the same number of bytes, so rewriting from the start leaves the
    // file's length unchanged.
    f.seek(0);
    return f.write(data) == data.size();
}

} // namespace

int main(int argc, char** argv) {
    // Set before QGuiApplication is constructed, because that is when the platform plugin gets
    // chosen; offscreen lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString assets = app.arguments().value(1);
    if (assets.isEmpty()) {
        std::fprintf(stderr, "usage: make_assets ASSETS_FOLDER\n");
        // Exit code 2 means a usage error; 1 is returned when writing or tagging fails.
        return 2;
    }
    const QString samples = assets + QStringLiteral("/Samples");
    QDir().mkpath(samples);

    const QList<Sample> list = {
        {"harbour-at-dawn.jpg",
         harbourAtDawn,
         {"-Make=Canon", "-Model=Canon EOS 5D Mark IV", "-LensModel=EF24-105mm f/4L IS II USM",
          "-DateTimeOriginal=2019:05:01 05:42:10", "-Artist=Ann Marlowe", "-Copyright=(c) 2019 Ann Marlowe",
          "-ImageDescription=Fishing boat leaving the harbour at dawn", "-Keywords=harbour", "-Keywords=boat",
          "-Keywords=dawn", "-GPSLatitude=43.2965", "-GPSLatitudeRef=N", "-GPSLongitude=5.3698",
          "-GPSLongitudeRef=E", "-GPSAltitude=3", "-GPSAltitudeRef=0", "-SerialNumber=032024001864"}},
        {"alpine-meadow.jpg",
         alpineMeadow,
         {"-Make=NIKON CORPORATION", "-Model=NIKON D850", "-LensModel=AF-S NIKKOR 14-24mm f/2.8G ED",
          "-DateTimeOriginal=2020:07:14 11:05:33", "-Artist=Jonas Brenner", "-Copyright=Jonas Brenner",
          "-ImageDescription=Wildflowers below the glacier", "-Keywords=alps", "-Keywords=meadow",
          "-GPSLatitude=46.5586", "-GPSLatitudeRef=N", "-GPSLongitude=8.5611", "-GPSLongitudeRef=E",
          "-GPSAltitude=1864", "-GPSAltitudeRef=0"}},
        {"lighthouse.jpg",
         lighthouse,
         {"-Make=FUJIFILM", "-Model=X-T4", "-LensModel=XF16mmF1.4 R WR",
          "-DateTimeOriginal=2021:11:02 21:17:45", "-Artist=Ann Marlowe", "-Copyright=(c) 2021 Ann Marlowe",
          "-ImageDescription=Lighthouse at night, 864 steps to the lamp room", "-Keywords=lighthouse",
          "-Keywords=night", "-GPSLatitude=48.3615", "-GPSLatitudeRef=N", "-GPSLongitude=4.7714",
          "-GPSLongitudeRef=W", "-GPSAltitude=52", "-GPSAltitudeRef=0"}},
        {"desert-dunes.jpg",
         desertDunes,
         {"-Make=SONY", "-Model=ILCE-7RM3", "-LensModel=FE 70-200mm F2.8 GM OSS",
          "-DateTimeOriginal=2018:03:21 16:48:02", "-Artist=Samir Haddad", "-Copyright=Samir Haddad",
          "-ImageDescription=Dunes in the late afternoon", "-Keywords=desert", "-Keywords=sand",
          "-GPSLatitude=23.9851", "-GPSLatitudeRef=N", "-GPSLongitude=10.1246", "-GPSLongitudeRef=E",
          "-GPSAltitude=412", "-GPSAltitudeRef=0"}},
        {"city-at-night.jpg",
         cityNight,
         {"-Make=Apple", "-Model=iPhone 13 Pro", "-LensModel=iPhone 13 Pro back triple camera 5.7mm f/1.5",
          "-DateTimeOriginal=2022:01:15 22:31:09", "-Artist=Mei Tanaka",
          "-ImageDescription=Office towers at night", "-Keywords=city", "-Keywords=night",
          "-ImageUniqueID=5c1f0e864a2b4d0f9e3a7b6c8d1e2f30", "-GPSLatitude=35.6895", "-GPSLatitudeRef=N",
          "-GPSLongitude=139.6917", "-GPSLongitudeRef=E", "-GPSAltitude=40", "-GPSAltitudeRef=0"}},
        {"autumn-forest.jpg",
         autumnForest,
         {"-Make=OLYMPUS CORPORATION", "-Model=E-M1MarkII", "-LensModel=OLYMPUS M.12-40mm F2.8",
          "-DateTimeOriginal=2020:10:18 14:12:40", "-Artist=Jonas Brenner", "-Copyright=Jonas Brenner",
          "-ImageDescription=Beech trees turning", "-Keywords=forest", "-Keywords=autumn",
          "-Keywords=trail 864", "-GPSLatitude=49.0134", "-GPSLatitudeRef=N", "-GPSLongitude=8.4044",
          "-GPSLongitudeRef=E", "-GPSAltitude=318", "-GPSAltitudeRef=0"}},
        {"aurora.png",
         aurora,
         {"-Make=Canon", "-Model=Canon EOS R6", "-LensModel=RF15-35mm F2.8 L IS USM",
          "-DateTimeOriginal=2023:02:27 23:48:15", "-Artist=Ingrid Solberg", "-Copyright=Ingrid Solberg",
          "-ImageDescription=Northern lights over the fjord", "-Keywords=aurora", "-Keywords=winter",
          "-GPSLatitude=69.6496", "-GPSLatitudeRef=N", "-GPSLongitude=18.9560", "-GPSLongitudeRef=E",
          "-GPSAltitude=12", "-GPSAltitudeRef=0"}},
        {"tulip-field.png",
         tulipField,
         {"-Make=Panasonic", "-Model=DC-G9", "-LensModel=LEICA DG 12-60/F2.8-4.0",
          "-DateTimeOriginal=2019:04:19 09:26:51", "-Artist=Mei Tanaka", "-Copyright=(c) 2019 Mei Tanaka",
          "-ImageDescription=Tulips and a windmill", "-Keywords=tulips", "-Keywords=spring",
          "-GPSLatitude=52.2697", "-GPSLatitudeRef=N", "-GPSLongitude=4.5460", "-GPSLongitudeRef=E",
          "-GPSAltitude=2", "-GPSAltitudeRef=1"}},
        {"glacier-lake.jpg",
         glacierLake,
         {"-Make=Canon", "-Model=Canon EOS 5D", "-LensModel=EF17-40mm f/4L USM",
          "-DateTimeOriginal=2017:08:09 07:58:24", "-Artist=Ann Marlowe", "-Copyright=(c) 2017 Ann Marlowe",
          "-ImageDescription=Still water under the ice field", "-Keywords=lake", "-Keywords=glacier",
          "-GPSLatitude=51.4254", "-GPSLatitudeRef=N", "-GPSLongitude=116.1773", "-GPSLongitudeRef=W",
          "-GPSAltitude=1731", "-GPSAltitudeRef=0", "-ExposureTime=1/864"}},
        {"salt-marsh.jpg",
         saltMarsh,
         {"-Make=RICOH IMAGING COMPANY, LTD.", "-Model=RICOH GR III", "-DateTimeOriginal=2022:09:30 19:02:11",
          "-Artist=Samir Haddad", "-Copyright=Samir Haddad",
          "-ImageDescription=Reeds in the salt marsh at sunset", "-Keywords=marsh", "-Keywords=sunset",
          "-GPSLatitude=53.5511", "-GPSLatitudeRef=N", "-GPSLongitude=8.1500", "-GPSLongitudeRef=E",
          "-GPSAltitude=1", "-GPSAltitudeRef=0"}},
    };

    for (const Sample& sample : list) {
        // Each sample is painted onto a fresh opaque black canvas of W by H pixels.
        QImage image(W, H, QImage::Format_RGB32);
        image.fill(Qt::black);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            // The painter lives in its own scope, so painting is finished before the image is
            // converted and saved.
            sample.draw(p);
        }
        const QString path = samples + u'/' + QString::fromLatin1(sample.file);
        const bool png = path.endsWith(QStringLiteral(".png"));
        // PNG samples carry fewer colours so that they stay small.
        const QImage out = png ? image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither) : image;
        // JPEG samples are written at quality 82, and PNGs keep the writer's default (-1).
        if (!out.save(path, nullptr, png ? -1 : 82)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
            return 1;
        }
        // -q suppresses ExifTool's messages, -overwrite_original edits the file in place without
        // keeping a backup copy, and "--" ends the option list so the path is never read as an
        // option. The first failure stops the whole run, and the files written before it are kept.
        if (!exiftool(QStringList{QStringLiteral("-q"), QStringLiteral("-overwrite_original")} + sample.tags +
                      QStringList{QStringLiteral("--"), path}))
            return 1;
    }

    // The hand's hot spot (9, 1) is the finger tip: the finger spans x 6.5 to 11.5 and starts at y
    // 1. Because of short-circuiting, drag.ico is not written if the hand pointer fails.
    if (!saveAsPointer(handPointer(), assets + QStringLiteral("/HAND-M.CUR"), 9, 1) ||
        !saveAsPointer(dragPointer(), assets + QStringLiteral("/drag.ico"), 16, 16))
        return 1;
    std::printf("assets written to %s\n", qPrintable(assets));
    return 0;
}
