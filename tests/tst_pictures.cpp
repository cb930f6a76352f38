// The stored pictures, the display operation, and the pipe-size table's data.
#include "pictures/display.h"
#include "pictures/stored.h"
#include "tools/picturemaker/pipetable.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using pictures::Picture;

namespace {

// What a GIF file's blocks say about its layout.
struct GifLayout {
    QByteArray version;
    int width = 0, height = 0;
    bool globalTable = false;
    int globalEntries = 0;
    int images = 0;
    int imageX = -1, imageY = -1, imageW = 0, imageH = 0;
    bool localTable = false, interlaced = false, transparent = false;
    bool trailer = false;
};

// Walks the GIF block structure (header, screen descriptor, extensions, image descriptors,
// trailer) without decoding the image data.
GifLayout readLayout(const QByteArray& gif)
{
    GifLayout g;
    const auto u8 = [&](qsizetype i) { return i < gif.size() ? static_cast<unsigned char>(gif[i]) : 0; };
    const auto u16 = [&](qsizetype i) { return u8(i) | u8(i + 1) << 8; };
    g.version = gif.left(6);
    g.width = u16(6);
    g.height = u16(8);
    const int flags = u8(10);
    g.globalTable = flags & 0x80;
    g.globalEntries = g.globalTable ? 2 << (flags & 7) : 0;
    qsizetype i = 13 + 3 * g.globalEntries;
    const auto skipSubBlocks = [&] {
        while (i < gif.size() && u8(i) != 0)
            i += u8(i) + 1;
        ++i;
    };
    while (i < gif.size()) {
        const int block = u8(i);
        if (block == 0x3B) {
            g.trailer = true;
            break;
        }
        if (block == 0x21) {
            // Graphic control extension: bit 0 of its packed byte is the transparency flag.
            if (u8(i + 1) == 0xF9 && (u8(i + 3) & 1))
                g.transparent = true;
            i += 2;
            skipSubBlocks();
        } else if (block == 0x2C) {
            ++g.images;
            g.imageX = u16(i + 1);
            g.imageY = u16(i + 3);
            g.imageW = u16(i + 5);
            g.imageH = u16(i + 7);
            const int imageFlags = u8(i + 9);
            g.localTable = imageFlags & 0x80;
            g.interlaced = imageFlags & 0x40;
            i += 10;
            if (g.localTable)
                i += 3 * (2 << (imageFlags & 7));
            ++i; // LZW minimum code size
            skipSubBlocks();
        } else {
            break; // not a GIF block: the trailer check below fails
        }
    }
    return g;
}

QByteArray storedBytes(Picture p)
{
    const std::string_view text = pictures::storedText(p);
    return QByteArray::fromBase64(QByteArray(text.data(), static_cast<qsizetype>(text.size())),
                                  QByteArray::AbortOnBase64DecodingErrors);
}

// A decimal number of the table, in hundredths, parsed from its printed text.
int hundredths(const std::string& text)
{
    const auto point = text.find('.');
    const int whole = std::stoi(text.substr(0, point));
    if (point == std::string::npos)
        return whole * 100;
    std::string fraction = text.substr(point + 1);
    if (fraction.empty() || fraction.size() > 2 || fraction.back() == '0')
        return -1; // not the shortest form
    fraction.resize(2, '0');
    return whole * 100 + std::stoi(fraction);
}

} // namespace

Q_DECLARE_METATYPE(Picture)

class TestPictures : public QObject {
    Q_OBJECT
private slots:
    void stored_data();
    void stored();
    void blanksInTheTextCarryNoData();
    void display_data();
    void display();
    void displayMakesANewCanvasEachTime();
    void pipeTableRows();
    void pipeTableOrder();
    void makerRedrawsTheStoredPictures();
};

void TestPictures::stored_data()
{
    QTest::addColumn<Picture>("picture");
    for (Picture p : pictures::allPictures)
        QTest::newRow(pictures::pictureName(p)) << p;
}

void TestPictures::stored()
{
    QFETCH(Picture, picture);
    const std::string_view text = pictures::storedText(picture);
    // One line of the basic alphabet, "=" only as trailing fill.
    const QByteArray raw(text.data(), static_cast<qsizetype>(text.size()));
    QCOMPARE(raw.size() % 4, 0);
    QVERIFY(!raw.contains('\n') && !raw.contains(' '));
    const QByteArray body = raw.left(raw.indexOf('=') < 0 ? raw.size() : raw.indexOf('='));
    for (char c : body)
        QVERIFY2(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/', "outside the alphabet");
    QVERIFY(raw.size() - body.size() <= 2);

    const QSize size = pictures::pictureSize(picture);
    const GifLayout g = readLayout(storedBytes(picture));
    QCOMPARE(g.version, QByteArray("GIF89a"));
    QCOMPARE(QSize(g.width, g.height), size);
    QVERIFY(g.globalTable);
    QCOMPARE(g.globalEntries, 256);
    QCOMPARE(g.images, 1);
    QCOMPARE(QRect(g.imageX, g.imageY, g.imageW, g.imageH), QRect(QPoint(0, 0), size));
    QVERIFY(!g.localTable);
    QVERIFY(!g.interlaced);
    QVERIFY(!g.transparent);
    QVERIFY(g.trailer);

    const QImage image = pictures::decode(text);
    QCOMPARE(image.size(), size);
    QVERIFY(!image.hasAlphaChannel() || image.pixelColor(0, 0).alpha() == 255);
    // White background; the pipe table's is near-white under its grid.
    const int minimum = picture == Picture::PipeSizes ? 240 : 255;
    for (QPoint corner : {QPoint(0, 0), QPoint(size.width() - 1, 0), QPoint(0, size.height() - 1),
                          QPoint(size.width() - 1, size.height() - 1)}) {
        const QColor c = image.pixelColor(corner);
        QVERIFY2(c.red() >= minimum && c.green() >= minimum && c.blue() >= minimum,
                 qPrintable(QStringLiteral("corner %1,%2 is %3").arg(corner.x()).arg(corner.y()).arg(c.name())));
    }
}

void TestPictures::blanksInTheTextCarryNoData()
{
    const std::string_view text = pictures::storedText(Picture::FoulingFactors);
    std::string spaced;
    for (std::size_t i = 0; i < text.size(); ++i) {
        spaced += text[i];
        if (i % 57 == 0)
            spaced += i % 2 ? " " : " \n\t ";
    }
    QCOMPARE(pictures::decode(spaced), pictures::decode(text));
    QVERIFY(pictures::decode("not a picture").isNull());
}

void TestPictures::display_data()
{
    QTest::addColumn<Picture>("picture");
    QTest::addColumn<QSize>("canvasSize");
    QTest::addColumn<QPoint>("offset");
    QTest::newRow("banner on C7") << Picture::Banner << QSize(400, 80) << QPoint(5, 8);
    QTest::newRow("thick schematic on C10") << Picture::ThickSchematic << QSize(500, 370) << QPoint(5, 8);
    QTest::newRow("formula 1 on a narrow canvas") << Picture::Formula1 << QSize(300, 220) << QPoint(5, 8);
    QTest::newRow("pipe sizes raised by 13") << Picture::PipeSizes << QSize(1400, 900) << QPoint(0, -13);
    QTest::newRow("fouling factors lowered by 20") << Picture::FoulingFactors << QSize(1000, 900) << QPoint(0, 20);
}

void TestPictures::display()
{
    QFETCH(Picture, picture);
    QFETCH(QSize, canvasSize);
    QFETCH(QPoint, offset);
    QWidget window;
    window.resize(1500, 1000);
    pictures::Canvas* canvas = pictures::display(&window, canvasSize, QPoint(30, 40), picture, offset);
    QCOMPARE(canvas->parentWidget(), &window);
    QCOMPARE(canvas->geometry(), QRect(QPoint(30, 40), canvasSize));
    QCOMPARE(canvas->photo.size(), pictures::pictureSize(picture));
    QCOMPARE(canvas->offset, offset);

    const QImage shown = canvas->grab().toImage();
    const QImage source = pictures::decode(pictures::storedText(picture));
    QCOMPARE(shown.size(), canvasSize);
    // Every pixel of the canvas is the picture's pixel at (x, y) − offset, or white outside it.
    const QRect pictureArea = QRect(offset, source.size()) & QRect(QPoint(0, 0), canvasSize);
    for (int y = 0; y < canvasSize.height(); y += 3) {
        for (int x = 0; x < canvasSize.width(); x += 3) {
            const QRgb expected = pictureArea.contains(x, y) ? source.pixel(x - offset.x(), y - offset.y())
                                                             : qRgb(255, 255, 255);
            if (shown.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    }
}

void TestPictures::displayMakesANewCanvasEachTime()
{
    QWidget window;
    window.resize(1500, 725);
    auto* first = pictures::display(&window, QSize(500, 370), QPoint(700, 0), Picture::ThinSchematic, QPoint(5, 8));
    auto* second = pictures::display(&window, QSize(500, 370), QPoint(700, 0), Picture::ThinSchematic, QPoint(5, 8));
    QVERIFY(first != second);
    // Each holds a picture object of its own, and the newer lies on top.
    QVERIFY(first->photo.cacheKey() != second->photo.cacheKey());
    QCOMPARE(first->photo.toImage(), second->photo.toImage());
    QCOMPARE(window.childAt(750, 50), second);
}

void TestPictures::pipeTableRows()
{
    const std::vector<maker::PipeRow> rows = maker::pipeRows();
    QCOMPARE(rows.size(), std::size_t(118));
    for (const maker::PipeRow& row : rows) {
        // D_i = D_o − 2t, checked on the printed numbers, each in its shortest form.
        const int Do = hundredths(maker::formatHundredths(row.doHundredths));
        const int t = hundredths(maker::formatHundredths(row.tHundredths));
        const int Di = hundredths(maker::formatHundredths(row.diHundredths()));
        QVERIFY(Do > 0 && t > 0 && Di > 0);
        QCOMPARE(Di, Do - 2 * t);
    }
    const auto printed = [&](std::size_t i) {
        const maker::PipeRow& r = rows[i];
        return QString::fromStdString(std::to_string(r.dn) + " " + maker::formatHundredths(r.doHundredths) + " "
                                      + maker::formatHundredths(r.tHundredths) + " "
                                      + maker::formatHundredths(r.diHundredths()));
    };
    QCOMPARE(printed(0), QStringLiteral("15 21.34 1.65 18.04"));
    QCOMPARE(printed(5), QStringLiteral("15 21.34 7.47 6.4"));
    QCOMPARE(printed(117), QStringLiteral("400 406.4 40.5 325.4"));
}

void TestPictures::pipeTableOrder()
{
    const std::vector<maker::PipeRow> rows = maker::pipeRows();
    // The three column groups hold 39, 39 and 40 rows.
    QCOMPARE(rows[38].dn, 100);
    QCOMPARE(rows[38].tHundredths, 600);
    QCOMPARE(rows[77].dn, 250);
    QCOMPARE(rows[77].tHundredths, 2140);
    QCOMPARE(rows[78].tHundredths, 2540);
    QCOMPARE(rows[79].tHundredths, 2860);
    // Ascending by DN; within one DN by thickness, except DN 200's 23 before 22.2.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        QVERIFY(rows[i].dn >= rows[i - 1].dn);
        if (rows[i].dn != rows[i - 1].dn)
            continue;
        QCOMPARE(rows[i].doHundredths, rows[i - 1].doHundredths);
        if (rows[i].dn == 200 && rows[i].tHundredths == 2220)
            QCOMPARE(rows[i - 1].tHundredths, 2300);
        else
            QVERIFY(rows[i].tHundredths > rows[i - 1].tHundredths);
    }
}

void TestPictures::makerRedrawsTheStoredPictures()
{
    // The committed GIFs are exactly what the maker draws, and it draws the same bytes each run.
#ifndef PICTURE_MAKER
    QSKIP("built without the picture maker");
#else
    QTemporaryDir first, second;
    for (const QTemporaryDir* dir : {&first, &second}) {
        QProcess maker;
        maker.start(QStringLiteral(PICTURE_MAKER), {dir->path()});
        QVERIFY(maker.waitForFinished(120000));
        QCOMPARE(maker.exitCode(), 0);
    }
    for (Picture p : pictures::allPictures) {
        const QString name = QLatin1String(pictures::pictureName(p)) + QStringLiteral(".gif");
        QFile a(QDir(first.path()).filePath(name)), b(QDir(second.path()).filePath(name));
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        const QByteArray drawn = a.readAll();
        QVERIFY2(drawn == b.readAll(), qPrintable(name + QStringLiteral(" differs between two runs")));
        QVERIFY2(drawn == storedBytes(p), qPrintable(name + QStringLiteral(" is not the stored picture")));
    }
#endif
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
