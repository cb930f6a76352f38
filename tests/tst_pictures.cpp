// The stored pictures, the display operation, and the pipe-size table's data.
#include "pictures/display.h"
#include "pictures/pipelayout.h"
#include "pictures/stored.h"
#include "thermal/pipes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>
#include <vector>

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

// ASME B36.10M (welded and seamless wrought steel pipe) and B36.19M (stainless steel pipe, the
// "S" schedules), for the sizes and schedules the pipe-size table lists. The outside diameter is
// the standard's in inches (thousandths), which the table converts itself: to two decimals for
// the small sizes, where the standard's millimetre column has one. Wall thicknesses are the
// standard's millimetres, in hundredths, with the schedule they belong to.
struct Schedule {
    const char* name;
    int wall; // mm, hundredths
};
struct StandardSize {
    int dn;
    const char* nps;
    int outsideThou; // in, thousandths
    int unit;        // the table's last printed decimal, in hundredths: 1 or 10
    std::vector<Schedule> schedules;
};

const std::vector<StandardSize>& standardSizes()
{
    static const std::vector<StandardSize> sizes{
        {15, "1/2", 840, 1, {{"5S", 165}, {"10S", 211}, {"40", 277}, {"80", 373}, {"160", 478}, {"XXS", 747}}},
        {20, "3/4", 1050, 1, {{"5S", 165}, {"10S", 211}, {"40", 287}, {"80", 391}, {"160", 556}, {"XXS", 782}}},
        {25, "1", 1315, 1, {{"5S", 165}, {"10S", 277}, {"40", 338}, {"80", 455}, {"160", 635}, {"XXS", 909}}},
        {40, "1 1/2", 1900, 10, {{"5S", 165}, {"10S", 277}, {"40", 368}, {"80", 508}, {"160", 714}, {"XXS", 1015}}},
        {50, "2", 2375, 10, {{"5S", 165}, {"10S", 277}, {"40", 391}, {"80", 554}, {"160", 874}, {"XXS", 1107}}},
        {80, "3", 3500, 10, {{"5S", 211}, {"10S", 305}, {"40", 549}, {"80", 762}, {"160", 1113}, {"XXS", 1524}}},
        {100, "4", 4500, 10,
         {{"5S", 211}, {"10S", 305}, {"40", 602}, {"80", 856}, {"120", 1113}, {"160", 1349}, {"XXS", 1712}}},
        {125, "5", 5563, 10,
         {{"5S", 277}, {"10S", 340}, {"40", 655}, {"80", 953}, {"120", 1270}, {"160", 1588}, {"XXS", 1905}}},
        {150, "6", 6625, 10,
         {{"5S", 277}, {"10S", 340}, {"40", 711}, {"80", 1097}, {"120", 1427}, {"160", 1826}, {"XXS", 2195}}},
        {200, "8", 8625, 10,
         {{"5S", 277}, {"10S", 376}, {"20", 635}, {"30", 704}, {"40", 818}, {"60", 1031}, {"80", 1270},
          {"100", 1509}, {"120", 1826}, {"140", 2062}, {"160", 2301}, {"XXS", 2223}}},
        {250, "10", 10750, 10,
         {{"5S", 340}, {"10S", 419}, {"20", 635}, {"30", 780}, {"40", 927}, {"60", 1270}, {"80", 1509},
          {"100", 1826}, {"120", 2144}, {"140", 2540}, {"160", 2858}}},
        {300, "12", 12750, 10,
         {{"5S", 396}, {"10S", 457}, {"20", 635}, {"30", 838}, {"STD", 953}, {"40", 1031}, {"XS", 1270},
          {"60", 1427}, {"80", 1748}, {"100", 2144}, {"120", 2540}, {"140", 2858}, {"160", 3332}}},
        {350, "14", 14000, 10,
         {{"5S", 396}, {"10S", 478}, {"10", 635}, {"20", 792}, {"30", 953}, {"40", 1113}, {"XS", 1270},
          {"60", 1509}, {"80", 1905}, {"100", 2383}, {"120", 2779}, {"140", 3175}, {"160", 3571}}},
        {400, "16", 16000, 10,
         {{"5S", 419}, {"10S", 478}, {"10", 635}, {"20", 792}, {"30", 953}, {"40", 1270}, {"60", 1666},
          {"80", 2144}, {"100", 2619}, {"120", 3096}, {"140", 3653}, {"160", 4049}}},
    };
    return sizes;
}

const StandardSize* standardSize(int dn)
{
    for (const StandardSize& s : standardSizes())
        if (s.dn == dn)
            return &s;
    return nullptr;
}

// A table length agrees with the standard's when the standard's rounds to it at the table's
// decimals: within half a unit of the last printed decimal, a tie either way.
bool agrees(int tableHundredths, int standardHundredths, int unit)
{
    return 2 * std::abs(tableHundredths - standardHundredths) <= unit;
}

// A size and schedule of python3-fluids's pipe tables (tests/data/pipe_reference.tsv, written by
// tools/pipe_values.py), in mm.
struct FluidsPipe {
    double outside, wall, inside;
};

// The reference rows by DN and schedule; empty when the file cannot be read.
std::map<std::pair<int, std::string>, FluidsPipe> fluidsPipes()
{
    std::map<std::pair<int, std::string>, FluidsPipe> pipes;
    std::ifstream in(PIPE_REFERENCE);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || line.starts_with("DN"))
            continue;
        std::istringstream cells(line);
        int dn = 0;
        double nps = 0;
        std::string schedule;
        FluidsPipe p{};
        if (cells >> dn >> nps >> schedule >> p.outside >> p.wall >> p.inside)
            pipes[{dn, schedule}] = p;
    }
    return pipes;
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
    void pipeTableDn20();
    void pipeTableMatchesTheStandard_data();
    void pipeTableMatchesTheStandard();
    void standardSchedulesAreInTheTable_data();
    void standardSchedulesAreInTheTable();
    void picturedRowsAreMarked();
    void addedRowsMatchFluids_data();
    void addedRowsMatchFluids();
    void everySizeOfTheRangeIsListed();
    void rowNames_data();
    void rowNames();
    void makerRedrawsTheStoredPictures();
    void pipeLayoutMatchesThePicture_data();
    void pipeLayoutMatchesThePicture();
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
    QCOMPARE(pictures::pictureNamed(pictures::pictureName(picture)), std::optional(picture));
    QVERIFY(!image.hasAlphaChannel() || image.pixelColor(0, 0).alpha() == 255);
    // White background; the pipe tables' is near-white under their grid.
    const int minimum = picture == Picture::PipeSizes || picture == Picture::PipeSizesUs ? 240 : 255;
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
    const std::vector<thermal::PipeRow> rows = thermal::picturedRows();
    QCOMPARE(rows.size(), std::size_t(118));
    for (const thermal::PipeRow& row : rows) {
        // D_i = D_o − 2t, checked on the printed numbers, each in its shortest form.
        const int Do = hundredths(thermal::formatHundredths(row.doHundredths));
        const int t = hundredths(thermal::formatHundredths(row.tHundredths));
        const int Di = hundredths(thermal::formatHundredths(row.diHundredths()));
        QVERIFY(Do > 0 && t > 0 && Di > 0);
        QCOMPARE(Di, Do - 2 * t);
    }
    const auto printed = [&](std::size_t i) {
        const thermal::PipeRow& r = rows[i];
        return QString::fromStdString(std::to_string(r.dn) + " " + thermal::formatHundredths(r.doHundredths) + " "
                                      + thermal::formatHundredths(r.tHundredths) + " "
                                      + thermal::formatHundredths(r.diHundredths()));
    };
    QCOMPARE(printed(0), QStringLiteral("15 21.34 1.65 18.04"));
    QCOMPARE(printed(5), QStringLiteral("15 21.34 7.47 6.4"));
    QCOMPARE(printed(117), QStringLiteral("400 406.4 40.5 325.4"));
}

void TestPictures::pipeTableOrder()
{
    const std::vector<thermal::PipeRow> rows = thermal::picturedRows();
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

void TestPictures::pipeTableDn20()
{
    // DN 20 has walls of its own, not DN 15's: 5S, 10S, 40, 80, 160 and XXS, and D_i = D_o − 2t.
    QStringList printed;
    for (const thermal::PipeRow& row : thermal::picturedRows())
        if (row.dn == 20)
            printed << QString::fromStdString(thermal::formatHundredths(row.doHundredths) + " "
                                              + thermal::formatHundredths(row.tHundredths) + " "
                                              + thermal::formatHundredths(row.diHundredths()));
    QCOMPARE(printed, (QStringList{"26.67 1.65 23.37", "26.67 2.11 22.45", "26.67 2.87 20.93",
                                   "26.67 3.91 18.85", "26.67 5.56 15.55", "26.67 7.82 11.03"}));
}

void TestPictures::pipeTableMatchesTheStandard_data()
{
    QTest::addColumn<int>("row");
    const std::vector<thermal::PipeRow> rows = thermal::picturedRows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        QTest::addRow("DN %d, t = %s", rows[i].dn, thermal::formatHundredths(rows[i].tHundredths).c_str())
            << int(i);
}

void TestPictures::pipeTableMatchesTheStandard()
{
    // Every row of the table is a size of the standard and one of its schedules, to the table's
    // own rounding: its D_o from the inch size, its wall from the standard's millimetres.
    QFETCH(int, row);
    const thermal::PipeRow r = thermal::picturedRows()[std::size_t(row)];
    const StandardSize* size = standardSize(r.dn);
    QVERIFY2(size, "a DN the standard has no size for");
    // In tenths of a micrometre: 1 thousandth of an inch is 254 of them, a hundredth of a
    // millimetre 100.
    QVERIFY(2 * std::abs(r.doHundredths * 100 - size->outsideThou * 254) <= size->unit * 100);
    QCOMPARE(r.doHundredths % size->unit, 0);
    QCOMPARE(r.tHundredths % size->unit, 0);
    const Schedule* nearest = nullptr;
    for (const Schedule& s : size->schedules)
        if (!nearest || std::abs(s.wall - r.tHundredths) < std::abs(nearest->wall - r.tHundredths))
            nearest = &s;
    QVERIFY2(agrees(r.tHundredths, nearest->wall, size->unit),
             qPrintable(QStringLiteral("NPS %1: the nearest schedule is %2, %3 mm")
                            .arg(QLatin1String(size->nps), QLatin1String(nearest->name),
                                 QString::number(nearest->wall / 100.0, 'f', 2))));
}

void TestPictures::standardSchedulesAreInTheTable_data()
{
    QTest::addColumn<int>("dn");
    QTest::addColumn<int>("wall");
    for (const StandardSize& size : standardSizes())
        for (const Schedule& s : size.schedules)
            QTest::addRow("NPS %s Sch %s", size.nps, s.name) << size.dn << s.wall;
}

void TestPictures::standardSchedulesAreInTheTable()
{
    // And no schedule of the standard is missing from its size, each listed once.
    QFETCH(int, dn);
    QFETCH(int, wall);
    const int unit = standardSize(dn)->unit;
    int listed = 0;
    for (const thermal::PipeRow& row : thermal::picturedRows())
        listed += row.dn == dn && agrees(row.tHundredths, wall, unit);
    QCOMPARE(listed, 1);
}

void TestPictures::picturedRowsAreMarked()
{
    // The picture's rows are the table's marked rows, in the table's order, and the rows the
    // picture lacks are of the sizes it has none of.
    const std::vector<thermal::PipeRow>& all = thermal::pipeRows();
    const std::vector<thermal::PipeRow>& pictured = thermal::picturedRows();
    QCOMPARE(all.size(), std::size_t(thermal::pipeRowCount));
    QCOMPARE(pictured.size(), std::size_t(thermal::picturedRowCount));
    std::size_t next = 0;
    std::set<int> picturedSizes, addedSizes;
    for (const thermal::PipeRow& row : all) {
        if (!row.pictured) {
            addedSizes.insert(row.dn);
            continue;
        }
        picturedSizes.insert(row.dn);
        QVERIFY(next < pictured.size());
        const thermal::PipeRow& p = pictured[next++];
        QCOMPARE(std::tuple(p.dn, p.doHundredths, p.tHundredths, p.diHundredths()),
                 std::tuple(row.dn, row.doHundredths, row.tHundredths, row.diHundredths()));
    }
    QCOMPARE(next, pictured.size());
    QCOMPARE(addedSizes, (std::set<int>{32, 65, 90}));
    for (const int dn : addedSizes)
        QVERIFY(!picturedSizes.contains(dn));
    // By DN ascending throughout.
    for (std::size_t i = 1; i < all.size(); ++i)
        QVERIFY(all[i].dn >= all[i - 1].dn);
}

void TestPictures::addedRowsMatchFluids_data()
{
    QTest::addColumn<int>("row");
    const std::vector<thermal::PipeRow>& rows = thermal::pipeRows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!rows[i].pictured)
            QTest::addRow("DN %d Sch %s", rows[i].dn, rows[i].schedule) << int(i);
}

void TestPictures::addedRowsMatchFluids()
{
    // Each added row is its size and schedule in python3-fluids's tables: the wall to its
    // hundredth; D_o and D_i, which the table takes from the standard's inches and fluids from
    // its millimetre column of one decimal, within half that decimal.
    QFETCH(int, row);
    const thermal::PipeRow& r = thermal::pipeRows()[std::size_t(row)];
    const auto reference = fluidsPipes();
    QVERIFY2(!reference.empty(), "cannot read " PIPE_REFERENCE);
    const auto found = reference.find({r.dn, r.schedule});
    QVERIFY2(found != reference.end(), "a size or schedule fluids does not have");
    const FluidsPipe& f = found->second;
    QCOMPARE(r.tHundredths, int(std::lround(f.wall * 100)));
    QVERIFY2(std::abs(r.doHundredths - f.outside * 100) <= 5, qPrintable(QString::number(f.outside)));
    QVERIFY2(std::abs(r.diHundredths() - f.inside * 100) <= 5, qPrintable(QString::number(f.inside)));
    // D_i is the inside diameter before rounding: within a hundredth of the rounded D_o − 2t.
    QVERIFY(std::abs(r.diHundredths() - (r.doHundredths - 2 * r.tHundredths)) <= 1);
}

void TestPictures::everySizeOfTheRangeIsListed()
{
    // Every size fluids has from NPS ½ to NPS 16 is in the table, and each size added has every
    // one of fluids's schedules 5S, 10, 10S, 40, 40S and 80 for it, each once.
    const auto reference = fluidsPipes();
    QVERIFY2(!reference.empty(), "cannot read " PIPE_REFERENCE);
    const std::vector<thermal::PipeRow>& rows = thermal::pipeRows();
    for (const auto& [key, pipe] : reference) {
        // Named copies for the lambdas: clang 14, which builds the sanitizer build, cannot capture
        // a structured binding.
        const auto dn = key.first;
        const auto& schedule = key.second;
        QVERIFY2(std::any_of(rows.begin(), rows.end(), [&](const thermal::PipeRow& r) { return r.dn == dn; }),
                 qPrintable(QStringLiteral("DN %1").arg(dn)));
        const bool added = std::any_of(rows.begin(), rows.end(),
                                       [&](const thermal::PipeRow& r) { return r.dn == dn && !r.pictured; });
        if (!added)
            continue;
        const auto listed = std::count_if(rows.begin(), rows.end(), [&](const thermal::PipeRow& r) {
            return r.dn == dn && r.schedule == schedule;
        });
        QVERIFY2(listed == 1, qPrintable(QStringLiteral("DN %1 Sch %2").arg(dn).arg(QString::fromStdString(schedule))));
    }
}

void TestPictures::rowNames_data()
{
    QTest::addColumn<int>("dn");
    QTest::addColumn<QString>("schedule");
    QTest::addColumn<QString>("name");
    QTest::newRow("an added row") << 32 << "40" << "DN 32 (NPS 1¼) Sch 40 — D_o 42.16, t 3.56, D_i 35.05 mm";
    QTest::newRow("a stainless one") << 65 << "10S" << "DN 65 (NPS 2½) Sch 10S — D_o 73.03, t 3.05, D_i 66.93 mm";
    QTest::newRow("the largest size added") << 90 << "80" << "DN 90 (NPS 3½) Sch 80 — D_o 101.6, t 8.08, D_i 85.45 mm";
    QTest::newRow("a pictured row, ¾") << 20 << "XXS" << "DN 20 (NPS ¾) Sch XXS — D_o 26.67, t 7.82, D_i 11.03 mm";
    QTest::newRow("a pictured row of its own schedule") << 300 << "STD"
                                                        << "DN 300 (NPS 12) Sch STD — D_o 323.9, t 9.5, D_i 304.9 mm";
}

void TestPictures::rowNames()
{
    QFETCH(int, dn);
    QFETCH(QString, schedule);
    QFETCH(QString, name);
    const std::vector<thermal::PipeRow>& rows = thermal::pipeRows();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const thermal::PipeRow& r) {
        return r.dn == dn && QLatin1String(r.schedule) == schedule;
    });
    QVERIFY(row != rows.end());
    QCOMPARE(QString::fromStdString(thermal::pipeRowName(*row)), name);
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

void TestPictures::pipeLayoutMatchesThePicture_data()
{
    QTest::addColumn<Picture>("table");
    QTest::newRow("SI") << Picture::PipeSizes;
    QTest::newRow("US customary") << Picture::PipeSizesUs;
}

void TestPictures::pipeLayoutMatchesThePicture()
{
    // The pipe-size window finds rows by the layout the maker drew with, whichever of the two
    // tables it shows: in the stored picture, the cell borders lie on its rules, and the slots
    // with a row hold text in all four cells.
    QFETCH(Picture, table);
    namespace layout = pictures::pipelayout;
    const QImage picture = pictures::decode(pictures::storedText(table)).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.size(), QSize(layout::width, layout::height));
    const QColor border(160, 160, 160);
    const auto hasText = [&](const QRect& cell) {
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (qGray(picture.pixel(x, y)) < 100)
                    return true;
        return false;
    };
    int rows = 0;
    for (int g = 0; g < layout::groupCount; ++g) {
        const int* rules = layout::groupRules[g];
        for (int slot = 0; slot < layout::slotsPerGroup; ++slot) {
            const int top = layout::slotBottomRule(slot - 1);
            const int bottom = layout::slotBottomRule(slot);
            const int row = layout::groupStart[g] + slot;
            const bool holdsARow = row < layout::groupStart[g + 1];
            for (int c = 0; c < 4; ++c) {
                const QString where = QStringLiteral("group %1, slot %2, column %3").arg(g).arg(slot).arg(c);
                const int middle = (rules[c] + rules[c + 1]) / 2;
                QVERIFY2(picture.pixelColor(rules[c], top + 8) == border, qPrintable(where));
                QVERIFY2(picture.pixelColor(rules[c] + 1, top + 8) != border, qPrintable(where));
                QVERIFY2(picture.pixelColor(middle, bottom) == border, qPrintable(where));
                QVERIFY2(picture.pixelColor(middle, bottom - 1) != border, qPrintable(where));
                QVERIFY2(hasText(QRect(QPoint(rules[c] + 1, top + 1), QPoint(rules[c + 1] - 1, bottom - 1)))
                             == holdsARow,
                         qPrintable(where));
            }
            QVERIFY(picture.pixelColor(rules[4], top + 8) == border);
            if (!holdsARow) {
                QCOMPARE(layout::rowAt(rules[0], bottom), -1);
                continue;
            }
            ++rows;
            // Every pixel of the row's box but its top rule goes to the row.
            const layout::Box box = layout::rowBox(row);
            QCOMPARE(QRect(QPoint(box.left, box.top), QPoint(box.right, box.bottom)),
                     QRect(QPoint(rules[0], top), QPoint(rules[4], bottom)));
            for (const QPoint p : {QPoint(box.left, box.top + 1), QPoint(box.right, box.bottom)})
                QCOMPARE(layout::rowAt(p.x(), p.y()), row);
            QCOMPARE(layout::rowAt(box.left - 1, box.bottom), -1);
            QCOMPARE(layout::rowAt(box.right + 1, box.bottom), -1);
        }
    }
    QCOMPARE(rows, int(thermal::picturedRows().size()));
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
