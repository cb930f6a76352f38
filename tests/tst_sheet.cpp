// The calculation sheet read back as a reader of the PDF meets it: its text (poppler's
// pdftotext), its pages, its embedded pictures (pdfimages), page 1 rendered (pdftoppm), its
// metadata (pdfinfo); and "Report…" in the main window: saving, a failed save, printing.
#include "app/casecontrol.h"
#include "app/mainwindow.h"
#include "app/reportcontrol.h"
#include "cases/case.h"
#include "exchanger/exchangerwindow.h"
#include "explore/explorewindow.h"
#include "form/detailspanel.h"
#include "pictures/stored.h"
#include "sheet/sheet.h"
#include "tests/designcase.h"
#include "tests/specialfiles.h"
#include "tests/stderrcapture.h"
#include "tests/windowtexts.h"
#include "thermal/design.h"
#include "thermal/number.h"
#include "thermal/sweep.h"
#include "thermal/unittexts.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <QtCharts/QAbstractAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>

using thermal::Field;
using thermal::UnitSystem;

namespace {

using Texts = fixture::WindowTexts;

Texts merged(Texts a, const Texts& b) {
    for (const auto& [name, text] : b)
        a[name] = text;
    return a;
}

// Runs a poppler tool on `pdf` and gives its standard output.
QByteArray tool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        qWarning() << program << arguments << process.readAllStandardError();
        return {};
    }
    return process.readAllStandardOutput();
}

// pdftotext gives a ligature the font draws as its one character ("ﬁ"); a reader's search finds
// it as the letters it stands for, and so do the tests.
QString unligated(QString text) {
    return text.replace(QChar(0xfb01), QStringLiteral("fi"))
        .replace(QChar(0xfb02), QStringLiteral("fl"));
}

// A PDF kept in a temporary file for the tools.
class Document {
  public:
    explicit Document(const QByteArray& bytes) : path_(dir_.filePath(QStringLiteral("sheet.pdf"))) {
        QFile file(path_);
        if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    }
    const QString& path() const { return path_; }

    // The text of `page` (0: every page), with every run of blanks and line ends as one space,
    // so that a wrapped line reads as it was written.
    QString text(int page = 0) const {
        QStringList args{QStringLiteral("-enc"), QStringLiteral("UTF-8")};
        if (page > 0)
            args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                 << QString::number(page);
        const QString raw = QString::fromUtf8(
            tool(QStringLiteral("pdftotext"), args << path_ << QStringLiteral("-")));
        return unligated(raw).simplified();
    }
    // The lines of every page as they stand on it (pdftotext -layout), each simplified: the
    // cells of a table row read along one line, beside what stands in the next column.
    const QStringList& lines() const {
        if (lines_) return *lines_;
        const QString raw = QString::fromUtf8(tool(
            QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                          QStringLiteral("UTF-8"), path_, QStringLiteral("-")}));
        QStringList out;
        for (const QString& line : unligated(raw).split(QLatin1Char('\n')))
            out << line.simplified();
        lines_ = out;
        return *lines_;
    }
    // Whether `cells` stand in that order along one line. Blanks are left out of the
    // comparison: pdftotext drops a narrow one ("0 %" reads "0%").
    bool hasRow(const QStringList& cells) const {
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        const QString row = cells.join(QString()).remove(blanks);
        for (const QString& line : lines())
            if (QString(line).remove(blanks).contains(row)) return true;
        return false;
    }
    // The lines of `page` as they stand on it, simplified, blank lines left out.
    QStringList pageLines(int page) const {
        const QString raw = QString::fromUtf8(
            tool(QStringLiteral("pdftotext"),
                 {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                  QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                  QString::number(page), path_, QStringLiteral("-")}));
        QStringList out;
        for (const QString& line : unligated(raw).split(QLatin1Char('\n')))
            if (!line.simplified().isEmpty()) out << line.simplified();
        return out;
    }
    // Every word with its page (from 1) and its box in points.
    struct Word {
        int page;
        QRectF box;
        QString text;
    };
    std::vector<Word> words() const {
        const QString boxes = QString::fromUtf8(tool(
            QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path_, QStringLiteral("-")}));
        static const QRegularExpression item(
            QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                           "yMax=\"([\\d.]+)\">([^<]*)</word>"));
        std::vector<Word> found;
        int page = 0;
        for (auto it = item.globalMatch(boxes); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (m.captured(0) == QLatin1String("<page ")) {
                ++page;
                continue;
            }
            found.push_back({page,
                             QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                    QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                             m.captured(5)});
        }
        return found;
    }
    QString info() const { return QString::fromUtf8(tool(QStringLiteral("pdfinfo"), {path_})); }
    int pages() const {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info());
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    // The images embedded on `page` (0: all), as pdfimages -list gives them: their pixel sizes.
    std::vector<QSize> images(int page = 0) const {
        QStringList args{QStringLiteral("-list")};
        if (page > 0)
            args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                 << QString::number(page);
        const QStringList lines =
            QString::fromUtf8(tool(QStringLiteral("pdfimages"), args << path_))
                .split(QLatin1Char('\n'));
        std::vector<QSize> sizes;
        for (const QString& line : lines.mid(2)) {
            const QStringList cells = line.simplified().split(QLatin1Char(' '));
            if (cells.size() > 4 && cells[2] == QLatin1String("image"))
                sizes.emplace_back(cells[3].toInt(), cells[4].toInt());
        }
        return sizes;
    }
    // Page `page` rendered at 72 dpi, a pixel a point.
    QImage render(int page) const {
        const QString stem = dir_.filePath(QStringLiteral("page"));
        tool(QStringLiteral("pdftoppm"),
             {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"),
              QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
              QString::number(page), QStringLiteral("-singlefile"), path_, stem});
        return QImage(stem + QStringLiteral(".png"));
    }

  private:
    QTemporaryDir dir_;
    QString path_;
    mutable std::optional<QStringList> lines_;
};

// The share of pixels in `box` of `image` that are not white.
double inked(const QImage& image, const QRectF& box) {
    const QRect r = box.toAlignedRect().intersected(image.rect()).adjusted(2, 2, -2, -2);
    long long dark = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, y)) < 200) ++dark;
    return r.isEmpty() ? 0 : double(dark) / (double(r.width()) * r.height());
}

// One main window per test, shown offscreen.
class Session {
  public:
    Session() {
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
    }
    template <class T> T* find(const QString& name) const { return root.findChild<T*>(name); }
    QLineEdit* field(const QString& name) const { return find<QLineEdit>(name); }
    void type(const Texts& texts) {
        for (const auto& [name, text] : texts) {
            QLineEdit* f = field(name);
            if (!f && name.startsWith(QLatin1Char('e')) && name.size() == 2)
                continue; // a field of another form
            QVERIFY2(f, qPrintable(name));
            f->setText(text);
        }
    }
    void choose(const char* menu, const QString& text) {
        auto* combo = find<QComboBox>(QLatin1String(menu));
        combo->setCurrentIndex(combo->findText(text));
    }
    void enter(int configuration) {
        choose("popupMenu1",
               QString::fromUtf8(thermal::configurationTexts[configuration - 1].data()));
        QTest::mouseClick(find<QPushButton>(QStringLiteral("b")), Qt::LeftButton);
    }
    void calculate() {
        fixture::StderrCapture quiet; // a failed press reports on the standard error stream
        QTest::mouseClick(find<QPushButton>(QStringLiteral("b2")), Qt::LeftButton);
    }
    QByteArray pdf(sheet::Painted* painted = nullptr) const {
        return sheet::pdf(app::windowSheet(root), painted);
    }

    app::MainWindow root;
};

// The captions beside every field of the window, and the field's text.
std::vector<std::pair<QString, QString>> fieldsShown(const Session& s) {
    std::vector<std::pair<QString, QString>> shown;
    for (int i = 0; i < thermal::fieldCount; ++i) {
        const QString name = QString::fromUtf8(thermal::fieldName(Field(i)).data());
        const QLineEdit* f = s.field(name);
        const QLabel* caption = s.find<QLabel>(name + QStringLiteral("_caption"));
        if (f && caption) shown.emplace_back(caption->text(), f->text());
    }
    return shown;
}

const Texts airForm = fixture::airForm;
const Texts thickForm{{"e1", "20"}, {"e2", "50"},  {"e3", "25"},
                      {"e4", "60"}, {"e5", "2.5"}, {"e6", "5"}};
// Water near boiling and a negative fouling resistance: two notes.
const Texts noteInputs = merged(fixture::waterInputs, {{"T_bi", "150"}, {"T_bo", "130"}});
const Texts noteForm{{"e1", "25"}, {"e2", "50"},      {"e3", "26"},
                     {"e4", "52"}, {"e7", "-0.0001"}, {"e8", "0"}};

// A case of `texts` in `configuration` with `fluid`, its form shown.
cases::Case caseOf(int configuration, const char* fluid, const Texts& texts) {
    cases::Case c;
    c.formShown = true;
    c.inputs.configuration = configuration;
    c.inputs.fluid = fluid;
    for (int i = 0; i < thermal::fieldCount; ++i)
        if (const auto it = texts.find(QString::fromUtf8(thermal::fieldName(Field(i)).data()));
            it != texts.end())
            if (i < 8 || cases::formHas(configuration, Field(i)))
                c.inputs.text[i] = it->second.toStdString();
    return c;
}

// The program run as a script would run it, with no display at all.
struct Run {
    int exitCode = -1;
    QByteArray out, err;
};
Run program(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    // A runtime folder of its own, so that Qt has no warning of a missing one to print.
    static QTemporaryDir runtime;
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(PROGRAM), arguments);
    if (!process.waitForFinished(60000)) return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

// The sheet --report writes to `out` of the case in `casePath`, and the sheet of the same case
// opened in a window with its exchanger shown; none where the report fails or has no second page,
// or the window shows no exchange.
struct BothSheets {
    std::unique_ptr<Document> fromFile, fromWindow;
};
BothSheets reportedAndShown(const QString& casePath, const QString& out) {
    const Run run = program({QStringLiteral("--report"), out, casePath});
    QFile file(out);
    if (run.exitCode != 0 || !file.open(QIODevice::ReadOnly)) {
        qWarning() << run.err;
        return {};
    }
    BothSheets r;
    r.fromFile = std::make_unique<Document>(file.readAll());
    Session s;
    if (r.fromFile->pages() != 2 || !s.root.cases()->open(casePath)) return {};
    s.root.exchanger();
    if (!s.root.exchangerWindow() || s.root.exchangerWindow()->greyed()) return {};
    r.fromWindow = std::make_unique<Document>(s.pdf());
    return r;
}

} // namespace

class TestSheet : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void everythingShownIsOnTheSheet_data();
    void everythingShownIsOnTheSheet();
    void failureAndNoPress_data();
    void failureAndNoPress();
    void lastPressNotLaterTexts();
    void pagesAndMetadata();
    void pictures_data();
    void pictures();
    void longTextsWrapAndContinue();
    void tableHeaderOnEveryPage();
    void detailsColumnsHaveTheirHeads();
    void refinedSheet_data();
    void refinedSheet();
    void refinedReport();
    void materialOnTheSheet();
    void exploreOnPageTwo();
    void exchangerOnPageTwo_data();
    void exchangerOnPageTwo();
    void exchangerOfACaseFile();
    void usCustomaryCaseFile();
    void designOfACaseFile();
    void designRows_data();
    void designRows();
    void designInUsCustomaryUnits();
    void designWithFins();
    void reportButton();
    void savingAndFailedSave();
    void printingPaintsTheSamePages();
    void commandLine_data();
    void commandLine();
    void notFiniteIsNoSuccess();
    void reportUsage();
    void reportNeverReplaces_data();
    void reportNeverReplaces();
    void saveAsPdfNeverReplaces();
};

void TestSheet::initTestCase() {
    // The last folder used lives in settings of the tests' own.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("double-pipe-u-tests"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_sheet"));
    QCoreApplication::setApplicationVersion(QStringLiteral("9.8.7"));
    QSettings().clear();
    for (const char* program : {"pdftotext", "pdfinfo", "pdfimages", "pdftoppm"})
        QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(program)).isEmpty(),
                 "poppler-utils is needed (tools/deps.sh installs it)");
}

void TestSheet::everythingShownIsOnTheSheet_data() {
    QTest::addColumn<int>("configuration");
    QTest::addColumn<QString>("fluid");
    QTest::addColumn<Texts>("texts");
    QTest::addColumn<int>("notes");
    QTest::addColumn<bool>("us"); // the texts typed in US customary units
    QTest::newRow("1, air") << 1 << "Air" << merged(fixture::airInputs, airForm) << 0 << false;
    QTest::newRow("2, water, unread fields typed")
        << 2 << "Water" << merged(fixture::waterInputs, thickForm) << 0 << false;
    QTest::newRow("3, water, two notes") << 3 << "Water" << merged(noteInputs, noteForm) << 2 << false;
    QTest::newRow("4, air") << 4 << "Air"
                            << merged(fixture::airInputs, {{"e1", "25"}, {"e2", "50"}}) << 0 << false;
    // The same in ft, in, °F and ft/s.
    const Texts usInputs{{"L_i", "6"},    {"L_o", "6"},   {"e_i", "0.002"}, {"e_o", "0.002"},
                         {"T_bi", "140"}, {"T_bo", "68"}, {"v_i", "3"},     {"v_o", "1.5"}};
    QTest::newRow("1, air, US customary")
        << 1 << "Air"
        << merged(merged(usInputs, {{"v_i", "30"}, {"v_o", "15"}}),
                  {{"e1", "0.824"}, {"e2", "2.067"}, {"e3", "1.05"}, {"e7", "0.0005"}, {"e8", "0.001"}})
        << 0 << true;
    QTest::newRow("2, water, US customary")
        << 2 << "Water"
        << merged(usInputs, {{"e1", "0.824"}, {"e2", "2.067"}, {"e3", "1.05"}, {"e4", "2.375"}, {"e5", "0.113"},
                             {"e6", "0.154"}})
        << 0 << true;
    QTest::newRow("3, water, two notes, US customary")
        << 3 << "Water"
        << merged(merged(usInputs, {{"T_bi", "302"}, {"T_bo", "266"}}),
                  {{"e1", "1"}, {"e2", "2"}, {"e3", "1.04"}, {"e4", "2.08"}, {"e7", "-0.0005"}, {"e8", "0"}})
        << 2 << true;
}

void TestSheet::everythingShownIsOnTheSheet() {
    QFETCH(int, configuration);
    QFETCH(QString, fluid);
    QFETCH(Texts, texts);
    QFETCH(int, notes);
    QFETCH(bool, us);
    Session s;
    const thermal::UnitSystem units = us ? thermal::UnitSystem::US : thermal::UnitSystem::SI;
    s.root.setUnits(units);
    s.choose("popupMenu", fluid);
    s.enter(configuration);
    s.type(texts);
    s.calculate();
    QVERIFY(s.find<QLabel>(QStringLiteral("Ui_value")));

    const Document doc(s.pdf());
    const QString text = doc.text();
    QVERIFY(text.contains(QStringLiteral("Double Pipe U — calculation sheet")));
    QVERIFY(text.contains(QStringLiteral("Version 9.8.7")));
    QVERIFY(text.contains(QStringLiteral("Fluid: ") + fluid));
    QVERIFY(
        text.contains(QString::fromUtf8(thermal::configurationTexts[configuration - 1].data())));
    // Every field of the window, its caption as shown and its text as typed, side by side.
    const auto shown = fieldsShown(s);
    QCOMPARE(int(shown.size()), 8 + int(form::formCaptions(configuration).size()) -
                                    (configuration == 3 ? 2 : 0)); // "t₁ = 0" has no field
    for (const auto& [caption, value] : shown)
        QVERIFY2(doc.hasRow({caption, value}), qPrintable(caption + " " + value));
    // In US customary units no SI unit is left: not in a caption, a result or a detail.
    if (us)
        for (const char* si : {"(m)", "(mm)", "°C", "W/(m²·K)", "W/m²k", "m²K/W", "kg/m³", "(m/s)"})
            QVERIFY2(!text.contains(QString::fromUtf8(si)), qPrintable(text.mid(text.indexOf(QString::fromUtf8(si)) - 200, 300)));
    // The fields on the form for the record say that they are not read, and are never blank.
    int unread = 0;
    for (const form::FormCaption& caption : form::formCaptions(configuration, units))
        if (caption.hasField && !thermal::reads(configuration, caption.field)) {
            const QString typed =
                s.field(QString::fromUtf8(thermal::fieldName(caption.field).data()))->text();
            const QString says = typed.isEmpty() ? QStringLiteral("not read")
                                                 : typed + QStringLiteral(" (not read)");
            QVERIFY2(doc.hasRow({caption.text, says}), qPrintable(caption.text + " " + says));
            ++unread;
        }
    // D_o₂, t₁ and t₂ with thick walls; D_o₁ and D_o₂ with thin ones.
    QCOMPARE(unread, (std::array{3, 3, 2, 0}[configuration - 1]));
    QCOMPARE(text.contains(QStringLiteral("not read")), configuration <= 3);
    // Ui and Uo as the labels show them.
    for (const char* name : {"Ui", "Uo"}) {
        const QString caption =
            s.find<QLabel>(QLatin1String(name) + QStringLiteral("_caption"))->text();
        const QString value =
            s.find<QLabel>(QLatin1String(name) + QStringLiteral("_value"))->text();
        QVERIFY2(doc.hasRow({caption, value}), qPrintable(caption + value));
    }
    // Every row of the details panel, its cells in order.
    const auto* panel = s.find<form::DetailsPanel>(QStringLiteral("details"));
    QVERIFY(panel && panel->rows().size() > 25);
    for (const QString& line : panel->text().split(QLatin1Char('\n')))
        QVERIFY2(doc.hasRow(line.split(QLatin1Char('\t'))), qPrintable(line));
    // The notes under the results.
    const QLabel* noteLabel = s.find<QLabel>(QStringLiteral("notes"));
    QCOMPARE(noteLabel ? int(noteLabel->text().split(QLatin1Char('\n')).size()) : 0, notes);
    if (noteLabel)
        for (const QString& note : noteLabel->text().split(QLatin1Char('\n')))
            QVERIFY2(text.contains(note), qPrintable(note));
    QVERIFY(!text.contains(sheet::noPressYet()));
}

void TestSheet::failureAndNoPress_data() {
    QTest::addColumn<int>("configuration"); // 0: no form yet
    QTest::addColumn<bool>("press");
    QTest::addColumn<Texts>("texts");
    QTest::addColumn<QString>("status");
    QTest::newRow("a failed press")
        << 1 << true << merged(fixture::airInputs, merged(airForm, {{"e3", "abc"}})) << QString();
    QTest::newRow("a zero length")
        << 4 << true << merged(fixture::airInputs, {{"L_o", "0"}, {"e1", "25"}, {"e2", "50"}})
        << QString();
    QTest::newRow("a form, no press yet")
        << 2 << false << merged(fixture::waterInputs, thickForm) << sheet::noPressYet();
    QTest::newRow("no form yet") << 0 << false << fixture::waterInputs << sheet::noPressYet();
}

void TestSheet::failureAndNoPress() {
    QFETCH(int, configuration);
    QFETCH(bool, press);
    QFETCH(Texts, texts);
    QFETCH(QString, status);
    Session s;
    if (configuration > 0) s.enter(configuration);
    s.type(texts);
    if (press) s.calculate();
    if (press) {
        const auto* line = s.find<QLabel>(QStringLiteral("error_line"));
        QVERIFY(line);
        status = line->text(); // the red line's message, word for word
    }
    sheet::Painted painted;
    const Document doc(s.pdf(&painted));
    const QString text = doc.text();
    QVERIFY2(text.contains(status), qPrintable(text));
    // The inputs are still there, as they stand.
    const auto shown = fieldsShown(s);
    QCOMPARE(int(shown.size()) >= 8, true);
    for (const auto& [caption, value] : shown)
        QVERIFY2(doc.hasRow({caption, value}), qPrintable(caption));
    QVERIFY(!text.contains(QStringLiteral("Calculation details")));
    // The schematic once a form is shown; never the formulas without a result.
    QCOMPARE(int(doc.images().size()), configuration > 0 ? 1 : 0);
    QCOMPARE(int(painted.pictures.size()), configuration > 0 ? 1 : 0);
    QCOMPARE(doc.pages(), 1);
}

void TestSheet::lastPressNotLaterTexts() {
    Session s;
    s.enter(1);
    s.type(merged(fixture::airInputs, airForm));
    s.calculate();
    const QString ui = s.find<QLabel>(QStringLiteral("Ui_value"))->text();
    // Typed since the press, and another fluid chosen: not what the window's results show.
    s.type({{"L_i", "7.25"}, {"e1", "21.5"}});
    s.choose("popupMenu", QStringLiteral("Water"));
    const QString text = Document(s.pdf()).text();
    QVERIFY(text.contains(QStringLiteral("Length of inner tube, L_i(m)= 2 ")));
    QVERIFY(text.contains(QStringLiteral("D_i₁(mm)= 20 ")));
    QVERIFY(!text.contains(QStringLiteral("7.25")) && !text.contains(QStringLiteral("21.5")));
    QVERIFY(text.contains(QStringLiteral("Fluid: Air")));
    QVERIFY(text.contains(ui));
    // A new form drops the press: its sheet has the texts as they stand and no result.
    s.enter(4);
    const QString fresh = Document(s.pdf()).text();
    QVERIFY(fresh.contains(sheet::noPressYet()));
    QVERIFY(fresh.contains(QStringLiteral("Length of inner tube, L_i(m)= 7.25")));
    QVERIFY(fresh.contains(QStringLiteral("Fluid: Water")));
}

void TestSheet::pagesAndMetadata() {
    Session s;
    s.enter(1);
    s.type(merged(fixture::airInputs, airForm));
    s.calculate();
    sheet::Painted painted;
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    const Document doc(s.pdf(&painted));
    // Everything of a calculation fits on page 1.
    QCOMPARE(doc.pages(), 1);
    QCOMPARE(painted.pages, 1);
    QVERIFY(doc.hasRow({QStringLiteral("Double Pipe U"), QStringLiteral("page 1 of 1")}));
    const QString info = doc.info();
    QVERIFY2(info.contains(QRegularExpression(
                 QStringLiteral("^Title:\\s+Double Pipe U — calculation sheet\n"))),
             qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("\nAuthor:\\s+Double Pipe U\n"))),
             qPrintable(info));
    QVERIFY(
        info.contains(QRegularExpression(QStringLiteral("\nCreator:\\s+Double Pipe U 9.8.7\n"))));
    QVERIFY(info.contains(QRegularExpression(
        QStringLiteral("\nPage size:\\s+595(\\.\\d+)? x 842(\\.\\d+)? pts \\(A4\\)"))));
    // The creation date is now (pdfinfo -isodates: 2026-12-16T21:24:56Z or with an offset).
    const QString iso = QString::fromUtf8(
        tool(QStringLiteral("pdfinfo"), {QStringLiteral("-isodates"), doc.path()}));
    const QRegularExpressionMatch date =
        QRegularExpression(QStringLiteral("CreationDate:\\s+(\\S+)")).match(iso);
    QVERIFY(date.hasMatch());
    const QDateTime created = QDateTime::fromString(date.captured(1), Qt::ISODate);
    QVERIFY2(created.isValid() && created >= before &&
                 created <= QDateTime::currentDateTimeUtc().addSecs(1),
             qPrintable(date.captured(1)));
    // The author is put in whole: the document still reads without repairs (a bad table would
    // make poppler warn on the standard error stream).
    QProcess check;
    check.start(QStringLiteral("pdftotext"), {doc.path(), QStringLiteral("-")});
    QVERIFY(check.waitForFinished());
    QCOMPARE(check.readAllStandardError(), QByteArray());
}

void TestSheet::pictures_data() {
    QTest::addColumn<int>("configuration");
    QTest::addColumn<Texts>("texts");
    QTest::addColumn<int>("schematic");
    QTest::addColumn<int>("formula");
    using P = pictures::Picture;
    QTest::newRow("1") << 1 << merged(fixture::airInputs, airForm) << int(P::ThickSchematic)
                       << int(P::Formula1);
    QTest::newRow("2") << 2 << merged(fixture::airInputs, thickForm) << int(P::ThickSchematic)
                       << int(P::Formula2);
    QTest::newRow("3") << 3 << merged(fixture::airInputs, noteForm) << int(P::ThinSchematic)
                       << int(P::Formula3);
    QTest::newRow("4") << 4 << merged(fixture::airInputs, {{"e1", "25"}, {"e2", "50"}})
                       << int(P::ThinSchematic) << int(P::Formula4);
}

void TestSheet::pictures() {
    QFETCH(int, configuration);
    QFETCH(Texts, texts);
    QFETCH(int, schematic);
    QFETCH(int, formula);
    Session s;
    s.enter(configuration);
    s.type(texts);
    s.calculate();
    sheet::Painted painted;
    const Document doc(s.pdf(&painted));
    // Embedded whole, at least at their own pixel size, and without a lossy encoding (JPEG
    // would blur the formulas' lines and letters).
    const std::vector<QSize> sizes = doc.images(1);
    QCOMPARE(int(sizes.size()), 2);
    const QSize wanted[2] = {pictures::pictureSize(pictures::Picture(schematic)),
                             pictures::pictureSize(pictures::Picture(formula))};
    for (int i = 0; i < 2; ++i)
        QVERIFY2(sizes[i].width() >= wanted[i].width() && sizes[i].height() >= wanted[i].height(),
                 qPrintable(QStringLiteral("%1×%2").arg(sizes[i].width()).arg(sizes[i].height())));
    const QString list =
        QString::fromUtf8(tool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), doc.path()}));
    QVERIFY2(!list.contains(QStringLiteral("jpeg")), qPrintable(list));

    // The boxes where they are drawn hold the pictures: rendered, they are not blank, and the
    // space between them is.
    QCOMPARE(int(painted.pictures.size()), 2);
    const QImage page = doc.render(1);
    QCOMPARE(page.size(), QSize(595, 842));
    for (const QRectF& box : painted.pictures) {
        QVERIFY(QRectF(page.rect()).contains(box));
        const double ink = inked(page, box);
        QVERIFY2(ink > 0.03 && ink < 0.7, qPrintable(QString::number(ink)));
    }
    const QRectF& a = painted.pictures[0];
    const QRectF& b = painted.pictures[1];
    QVERIFY(a.right() < b.left());
    QCOMPARE(inked(page, QRectF(a.right() + 1, a.top(), b.left() - a.right() - 2, a.height())),
             0.0);
}

void TestSheet::longTextsWrapAndContinue() {
    // A typed text far wider than a column, a note longer than a line, and a details table of
    // 150 rows, made straight from the inputs.
    const QString longText = QStringLiteral("1234567890").repeated(25);
    thermal::InputTexts in = caseOf(1, "Air", merged(fixture::airInputs, airForm)).inputs;
    form::Presentation shown = form::present(in);
    QVERIFY(!shown.failed);
    in[Field::e4] = longText.toStdString();
    const QString longNote =
        QStringLiteral("A note of many words that runs on and on, ").repeated(8) +
        QStringLiteral("to its end.");
    shown.notes << longNote;
    for (int k = 1; k <= 150; ++k)
        shown.details.push_back(
            {{QStringLiteral("row %1").arg(k), QStringLiteral("value %1").arg(k),
              QStringLiteral("%1 %").arg(k)}});
    sheet::Painted painted;
    const Document doc(sheet::pdf(app::sheetOf(in, shown, true), &painted));

    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QString text = doc.text();
    QVERIFY(QString(text).remove(blanks).contains(longText));
    QVERIFY(text.contains(longNote));
    for (int k = 1; k <= 150; ++k)
        QVERIFY2(doc.hasRow({QStringLiteral("row %1").arg(k), QStringLiteral("value %1").arg(k),
                             QStringLiteral("%1 %").arg(k)}),
                 qPrintable(QString::number(k)));
    // Continued over pages, each with its footer.
    QVERIFY(painted.pages >= 3);
    QCOMPARE(doc.pages(), painted.pages);
    for (int page = 1; page <= painted.pages; ++page)
        QVERIFY(
            doc.text(page).contains(QStringLiteral("page %1 of %2").arg(page).arg(painted.pages)));
    // Nothing stands outside the margins (16 mm, 45.35 pt): every word lies within them.
    const QString boxes = QString::fromUtf8(tool(
        QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), doc.path(), QStringLiteral("-")}));
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">"));
    int words = 0;
    const QRectF inside(45.35 - 0.5, 45.35 - 0.5, 595.28 - 2 * 45.35 + 1, 841.89 - 2 * 45.35 + 1);
    for (auto it = word.globalMatch(boxes); it.hasNext(); ++words) {
        const QRegularExpressionMatch m = it.next();
        const QRectF box(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                         QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
        QVERIFY2(inside.contains(box), qPrintable(m.captured(0)));
    }
    QVERIFY(words > 500);
}

void TestSheet::tableHeaderOnEveryPage() {
    // A table of a part far longer than a page: every page it continues on starts with its header.
    sheet::Sheet s;
    s.status = sheet::noPressYet();
    sheet::Part part;
    part.heading = QStringLiteral("A long part");
    sheet::Table t;
    t.title = QStringLiteral("Many quantities");
    t.header = {QStringLiteral("quantity"), QStringLiteral("value"), QStringLiteral("unit")};
    for (int k = 1; k <= 200; ++k)
        t.rows.push_back(
            {QStringLiteral("q%1").arg(k), QString::number(k * 7), QStringLiteral("W")});
    part.tables.push_back(t);
    s.parts.push_back(part);
    sheet::Painted painted;
    const Document doc(sheet::pdf(s, &painted));
    QVERIFY(painted.pages >= 4);
    QCOMPARE(doc.pages(), painted.pages);
    const QString header = QStringLiteral("quantity value unit");
    QCOMPARE(doc.pageLines(2).mid(0, 3), (QStringList{part.heading, t.title, header}));
    int rows = 0;
    for (int page = 2; page <= painted.pages; ++page) {
        const QStringList lines = doc.pageLines(page);
        if (page > 2) QCOMPARE(lines.value(0), header);
        QCOMPARE(lines.count(header), 1);
        for (const QString& line : lines)
            rows += line.startsWith(QLatin1Char('q')) && line != header;
    }
    QCOMPARE(rows, 200); // each row once, none lost at a page's foot
    QVERIFY(doc.hasRow({QStringLiteral("q200"), QStringLiteral("1400"), QStringLiteral("W")}));
}

void TestSheet::detailsColumnsHaveTheirHeads() {
    // The details flow in two columns over pages: each column that holds rows of the two streams
    // starts with the line that names their columns, and a column of other rows does not.
    thermal::InputTexts in = caseOf(1, "Air", merged(fixture::airInputs, airForm)).inputs;
    form::Presentation shown = form::present(in);
    QVERIFY(!shown.failed);
    const auto heads = std::find_if(shown.details.begin(), shown.details.end(),
                                    [](const form::DetailRow& r) { return r.heads; });
    QVERIFY(heads != shown.details.end());
    QCOMPARE(heads->cells[1], QStringLiteral("inner tube"));
    QCOMPARE(heads->cells[2], QStringLiteral("annulus"));
    std::vector<form::DetailRow> rows{shown.details.front(), *heads};
    for (int k = 1; k <= 150; ++k)
        rows.push_back({{QStringLiteral("row%1").arg(k), QStringLiteral("i%1").arg(k),
                         QStringLiteral("a%1").arg(k)}});
    rows.push_back({{QStringLiteral("other rows")}, form::DetailRow::Heading});
    for (int k = 1; k <= 150; ++k)
        rows.push_back({{QStringLiteral("other%1").arg(k), QStringLiteral("value")}});
    shown.details = rows;
    sheet::Painted painted;
    const Document doc(sheet::pdf(app::sheetOf(in, shown, true), &painted));
    QVERIFY(painted.pages >= 3);

    // Per page and column (left or right of the middle): the top of the stream rows, of the
    // other rows, and of the word "annulus" in them.
    struct Column {
        double rowsTop = 1e9, othersTop = 1e9, headTop = 1e9;
        int heads = 0;
    };
    std::map<std::pair<int, bool>, Column> columns;
    const double middle = 595.28 / 2;
    for (const Document::Word& w : doc.words()) {
        Column& c = columns[{w.page, w.box.left() > middle}];
        const double top = w.box.top();
        if (w.text.startsWith(QStringLiteral("row"))) c.rowsTop = std::min(c.rowsTop, top);
        if (w.text.startsWith(QStringLiteral("other"))) c.othersTop = std::min(c.othersTop, top);
        if (w.text == QLatin1String("annulus")) {
            c.headTop = std::min(c.headTop, top);
            ++c.heads;
        }
    }
    int withRows = 0;
    for (const auto& [where, c] : columns) {
        const QByteArray name =
            QByteArray::number(where.first) + (where.second ? " right" : " left");
        if (c.rowsTop < 1e9) {
            ++withRows;
            QVERIFY2(c.heads == 1 && c.headTop < c.rowsTop, name.constData());
        } else {
            QVERIFY2(c.heads == 0, name.constData());
        }
    }
    QVERIFY(withRows >= 4);
}

void TestSheet::refinedSheet_data() {
    QTest::addColumn<int>("configuration");
    QTest::addColumn<int>("model"); // the "Model" menu's index
    QTest::addColumn<Texts>("texts");
    QTest::addColumn<thermal::StreamsTexts>("streams");
    thermal::StreamsTexts oil = thermal::startingStreams("Water");
    oil.inner.pressure = "2_0";
    oil.inner.flow = "Mass flow";
    oil.inner.mass_flow = " 0.2";
    oil.inner.fraction = "12"; // not read for water
    oil.annulus.fluid = "Engine oil";
    oil.annulus.pressure = "7"; // not read for a liquid of the tables
    QTest::newRow("2, water by mass flow, engine oil")
        << 2 << 1 << merged(fixture::waterInputs, thickForm) << oil;
    thermal::StreamsTexts own = thermal::startingStreams("Water");
    own.inner = {"Fluid of your own", "1", "30", "Mass flow", "0.1", "870", "3e-2", "2_100", ".14"};
    own.annulus.fluid = "Propylene glycol–water";
    own.annulus.fraction = "40";
    QTest::newRow("1, own fluid and glycol, entrance effects")
        << 1 << 2 << merged(fixture::waterInputs, airForm) << own;
    QTest::newRow("1, Classic, streams of their own not read")
        << 1 << 0 << merged(fixture::waterInputs, airForm) << oil;
}

void TestSheet::refinedSheet() {
    QFETCH(int, configuration);
    QFETCH(int, model);
    QFETCH(Texts, texts);
    QFETCH(thermal::StreamsTexts, streams);
    Session s;
    s.choose("popupMenu", QStringLiteral("Water"));
    s.enter(configuration);
    s.type(texts);
    s.find<QComboBox>(QStringLiteral("model"))->setCurrentIndex(model);
    s.root.setStreams(streams);
    s.calculate();
    QVERIFY(s.find<QLabel>(QStringLiteral("Ui_value")));
    const bool refined = model != 0;

    const Document doc(s.pdf());
    const QString text = doc.text();
    // The model in place of the fluid menu's fluid, which it does not read; Classic as ever.
    QCOMPARE(text.contains(QStringLiteral("Model: ") + QString::fromUtf8(thermal::modelTexts[model].data())),
             refined);
    QCOMPARE(text.contains(QStringLiteral("Fluid: Water")), !refined);
    QCOMPARE(text.contains(QStringLiteral("Streams:")), refined);
    // Each stream's inputs the model reads, as typed, and none it does not.
    for (const thermal::Stream stream : {thermal::Stream::Inner, thermal::Stream::Annulus})
        for (int i = 0; i < thermal::streamInputCount; ++i) {
            const auto input = thermal::StreamInput(i);
            const QString caption = (stream == thermal::Stream::Inner ? QStringLiteral("Inner ") : QStringLiteral("Annulus "))
                                    + QString::fromUtf8(thermal::streamInputLabel(input).data());
            const bool read = refined && thermal::reads(streams[stream], input);
            QVERIFY2(doc.hasRow({caption, QString::fromStdString(streams[stream][input])}) == read, qPrintable(caption));
        }
    // A velocity a mass flow replaces is not read.
    for (const Field f : {Field::v_i, Field::v_o}) {
        const QString name = QString::fromUtf8(thermal::fieldName(f).data());
        const QString typed = texts.at(name);
        const bool unread = refined && (thermal::unreadFields(streams) & thermal::bit(f));
        QVERIFY(doc.hasRow({app::firstStageCaption(f), unread ? typed + QStringLiteral(" (not read)") : typed}));
    }
    // Ui and Uo, every row of the details panel, in its two columns, and the notes.
    for (const char* name : {"Ui", "Uo"})
        QVERIFY(doc.hasRow({s.find<QLabel>(QLatin1String(name) + QStringLiteral("_caption"))->text(),
                            s.find<QLabel>(QLatin1String(name) + QStringLiteral("_value"))->text()}));
    const auto* panel = s.find<form::DetailsPanel>(QStringLiteral("details"));
    QVERIFY(panel && panel->rows().size() > 25);
    // A heading across the panel may wrap in its column of the page.
    for (const QString& line : panel->text().split(QLatin1Char('\n')))
        QVERIFY2(line.contains(QLatin1Char('\t')) ? doc.hasRow(line.split(QLatin1Char('\t'))) : text.contains(line),
                 qPrintable(line));
    const form::Presentation& shown = s.root.currentForm()->lastPress()->shown;
    QCOMPARE(shown.failed, false);
    for (const QString& note : shown.notes)
        QVERIFY2(text.contains(note), qPrintable(note));
}

void TestSheet::materialOnTheSheet() {
    // A refined press of copper: the sheet names the material and shows the details' k_wall; with
    // Classic, which reads none of it, the sheet is as it always was.
    for (const bool refined : {true, false}) {
        Session s;
        s.choose("popupMenu", QStringLiteral("Water"));
        s.enter(2);
        s.type(merged(fixture::waterInputs, thickForm));
        s.find<QComboBox>(QStringLiteral("model"))->setCurrentIndex(1);
        s.choose("material", QStringLiteral("Copper"));
        if (!refined)
            s.find<QComboBox>(QStringLiteral("model"))->setCurrentIndex(0);
        s.calculate();
        QVERIFY(s.find<QLabel>(QStringLiteral("Ui_value")));
        const Document doc(s.pdf());
        const QString text = doc.text();
        QCOMPARE(text.contains(QStringLiteral("Tube material: Copper")), refined);
        const auto* panel = s.find<form::DetailsPanel>(QStringLiteral("details"));
        const QStringList lines = panel->text().split(QLatin1Char('\n'));
        const auto k = std::find_if(lines.begin(), lines.end(),
                                    [](const QString& line) { return line.startsWith(QStringLiteral("\tk")); });
        QVERIFY(k != lines.end());
        QCOMPARE(k->startsWith(QStringLiteral("\tk_wall = ")), refined);
        QVERIFY2(doc.hasRow(k->split(QLatin1Char('\t'))), qPrintable(*k));
    }
}

void TestSheet::refinedReport() {
    // --report of a refined case file: the sheet the window makes of it once opened.
    cases::Case c = caseOf(2, "Water", merged(fixture::waterInputs, thickForm));
    c.inputs.model = thermal::Model::Refined;
    c.inputs.streams = thermal::startingStreams("Water");
    c.inputs.streams.annulus.fluid = "Engine oil";
    c.inputs.streams.annulus.flow = "Mass flow";
    c.inputs.streams.annulus.mass_flow = "0.5";
    QTemporaryDir folder;
    const QString casePath = folder.filePath(QStringLiteral("oil.dpu"));
    QCOMPARE(cases::writeFile(casePath, c), QString());
    const QString out = folder.filePath(QStringLiteral("sheet.pdf"));
    const Run run = program({QStringLiteral("--report"), out, casePath});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QFile pdf(out);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const Document doc(pdf.readAll());
    const QString text = doc.text();
    QVERIFY(text.contains(QStringLiteral("Model: Refined")));
    QVERIFY(doc.hasRow({QStringLiteral("Annulus fluid"), QStringLiteral("Engine oil")}));
    QVERIFY(doc.hasRow({QStringLiteral("Annulus mass flow (kg/s)"), QStringLiteral("0.5")}));
    const form::Presentation shown = form::present(c.inputs);
    QVERIFY2(!shown.failed, qPrintable(shown.report));
    for (const form::DetailRow& row : shown.details)
        QVERIFY2(row.kind == form::DetailRow::Plain ? doc.hasRow({row.cells[0], row.cells[1], row.cells[2]})
                                                    : text.contains(row.cells[0]),
                 qPrintable(row.cells[0]));
    QVERIFY(doc.hasRow({shown.results[0].text, shown.results[1].text}));
    QVERIFY(doc.hasRow({shown.results[2].text, shown.results[3].text}));
}

void TestSheet::exploreOnPageTwo() {
    Session s;
    s.enter(1);
    s.type(merged(fixture::airInputs, airForm));
    s.calculate();
    s.root.explore();
    auto* explore = qobject_cast<explore::ExploreWindow*>(s.root.exploreWindow());
    QVERIFY(explore);
    QVERIFY(QTest::qWaitForWindowExposed(explore));
    QVERIFY(!explore->currentSensitivities().rows.empty());
    sheet::Painted painted;
    const Document doc(s.pdf(&painted));
    QCOMPARE(painted.pages, 2);
    QCOMPARE(doc.pages(), 2);
    const QString two = doc.text(2);
    QVERIFY(two.contains(QStringLiteral("Explore U")));
    QVERIFY(doc.hasRow({QStringLiteral("Double Pipe U"), QStringLiteral("page 2 of 2")}));
    // The sensitivities, a line an input, with the inputs' texts as calculated.
    for (const thermal::SensitivityRow& row : explore->currentSensitivities().rows)
        QVERIFY2(doc.hasRow({QString::fromUtf8(thermal::fieldLabel(1, row.field).data()),
                             QString::fromStdString(row.low.text),
                             QString::fromStdString(row.high.text)}),
                 qPrintable(QString::fromStdString(row.low.text)));
    // The sweep chart is drawn as vectors: its axis titles are text on the page, and the page
    // holds no image.
    auto* view = explore->findChild<QChartView*>(QStringLiteral("sweepChart"));
    QVERIFY(view);
    int titles = 0;
    for (const QAbstractAxis* axis : view->chart()->axes())
        if (axis->isVisible() && !axis->titleText().isEmpty()) {
            ++titles;
            QVERIFY2(two.contains(axis->titleText().simplified()), qPrintable(axis->titleText()));
        }
    QVERIFY(titles >= 2);
    QCOMPARE(int(doc.images(2).size()), 0);
    QCOMPARE(int(doc.images(1).size()), 2);
    // A closed window adds no page.
    explore->close();
    QTRY_VERIFY(!s.root.exploreWindow() || !s.root.exploreWindow()->isVisible());
    sheet::Painted closed;
    s.pdf(&closed);
    QCOMPARE(closed.pages, 1);
}

void TestSheet::exchangerOnPageTwo_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("explore");
    QTest::addColumn<bool>("fails");
    QTest::newRow("outlets") << QString::fromUtf8(thermal::askedTexts[0].data()) << QString()
                             << false << false;
    QTest::newRow("an inner outlet, Explore U open too")
        << QString::fromUtf8(thermal::askedTexts[1].data()) << QStringLiteral("60") << true
        << false;
    QTest::newRow("a duty") << QString::fromUtf8(thermal::askedTexts[3].data())
                            << QStringLiteral("20000") << false << false;
    QTest::newRow("out of reach") << QString::fromUtf8(thermal::askedTexts[1].data())
                                  << QStringLiteral("10") << false << true;
}

void TestSheet::exchangerOnPageTwo() {
    QFETCH(QString, mode);
    QFETCH(QString, target);
    QFETCH(bool, explore);
    QFETCH(bool, fails);
    Session s;
    s.choose("popupMenu", QStringLiteral("Water"));
    s.enter(1);
    s.type(merged(fixture::waterInputs, airForm));
    s.calculate();
    s.root.exchanger();
    exchanger::ExchangerWindow* window = s.root.exchangerWindow();
    QVERIFY(window);
    // A sizing that calculates first, so that a failure has a last exchange to grey.
    window->setTexts({"Counterflow", "80", "15", std::string(thermal::askedTexts[1]), "60"});
    QVERIFY(!window->greyed());
    window->setTexts({"Counterflow", "80", "15", mode.toStdString(), target.toStdString()});
    QCOMPARE(window->greyed(), fails);
    if (explore) s.root.explore();

    sheet::Painted painted;
    const Document doc(s.pdf(&painted));
    QCOMPARE(painted.pages, explore ? 3 : 2);
    QCOMPARE(doc.pages(), painted.pages);
    const QString two = doc.text(2);
    QVERIFY(two.startsWith(QStringLiteral("Exchanger ")));
    QVERIFY(doc.hasRow(
        {QStringLiteral("Double Pipe U"), QStringLiteral("page 2 of %1").arg(painted.pages)}));
    if (explore) QVERIFY(doc.text(3).startsWith(QStringLiteral("Explore U ")));
    // Its inputs, as typed in its window.
    QVERIFY(doc.hasRow({QStringLiteral("Arrangement"), QStringLiteral("Counterflow")}));
    QVERIFY(doc.hasRow({QStringLiteral("T_i,in (°C)"), QStringLiteral("80")}));
    QVERIFY(doc.hasRow({QStringLiteral("T_o,in (°C)"), QStringLiteral("15")}));
    QVERIFY(doc.hasRow({QStringLiteral("Asked for"), mode}));
    QCOMPARE(two.contains(QStringLiteral("Target (")), !target.isEmpty());
    if (!target.isEmpty())
        QVERIFY(doc.hasRow(
            {QStringLiteral("Target (%1)").arg(mode.contains(QStringLiteral("duty")) ? "W" : "°C"),
             target}));
    // Every row of its results as the window shows them: caption, value, unit and what is beside.
    int rows = 0;
    for (const char* name : {"exchanger_results", "exchanger_sizing"}) {
        const auto* box = window->findChild<QGroupBox*>(QLatin1String(name));
        QVERIFY(box);
        const bool shown = box->isVisibleTo(window);
        QCOMPARE(shown, QString::fromLatin1(name) == QLatin1String("exchanger_results") ||
                            !target.isEmpty());
        // Each value with the caption on its left, the unit on its right and the main
        // window's value beside it, wherever the window's grid places them.
        const auto* grid = static_cast<const QGridLayout*>(box->layout());
        const auto textAt = [grid](int row, int column) {
            const QLayoutItem* item = grid->itemAtPosition(row, column);
            const auto* label = item ? qobject_cast<const QLabel*>(item->widget()) : nullptr;
            return label ? label->text() : QString();
        };
        static const QRegularExpression valueName(QStringLiteral("^value_"));
        for (const QLabel* value : box->findChildren<const QLabel*>(valueName)) {
            if (shown && value->isHidden()) continue; // a line this exchange does not have
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(grid->indexOf(value), &row, &column, &rowSpan, &columnSpan);
            QStringList cells{textAt(row, column - 1), value->text(), textAt(row, column + 1)};
            const QString name = value->objectName().mid(6);
            if (const auto* beside = box->findChild<const QLabel*>(QStringLiteral("beside_") + name);
                beside && !beside->text().isEmpty())
                cells << beside->text();
            QVERIFY2(doc.hasRow(cells) == shown, qPrintable(cells.join(QLatin1Char('|'))));
            rows += shown;
        }
    }
    QVERIFY(rows >= 19);
    // A failure says so above the last exchange, which stays.
    QCOMPARE(window->message().isEmpty(), !fails);
    QVERIFY(!fails || two.contains(window->message().simplified()));
    QCOMPARE(two.contains(QStringLiteral("The last exchange that could be calculated")), fails);
    // The profile chart as vectors: its title and axis titles are text; no image on the page.
    QVERIFY(two.contains(QStringLiteral("Temperature profile")));
    QVERIFY(two.contains(QStringLiteral("x (m), from the inner tube's inlet")));
    QCOMPARE(int(doc.images(2).size()), 0);
    // The chart is drawn, not left blank: rendered, its box holds the curves.
    const QImage page = doc.render(2);
    const QRectF chartArea(60, 200, 475, 140); // points: the page's width under the inputs
    QVERIFY2(inked(page, chartArea) > 0.01, qPrintable(QString::number(inked(page, chartArea))));
    // Closed, the window adds no page.
    window->close();
    QTRY_VERIFY(!s.root.exchangerWindow() || !s.root.exchangerWindow()->isVisible());
    sheet::Painted closed;
    s.pdf(&closed);
    QCOMPARE(closed.pages, explore ? 2 : 1);
}

void TestSheet::exchangerOfACaseFile() {
    // --report of a case with exchanger inputs gives the page its window gives when the case is
    // opened and the window shown.
    QTemporaryDir folder;
    const QString casePath = folder.filePath(QStringLiteral("exchange.dpu"));
    cases::Case c = caseOf(1, "Water", merged(fixture::waterInputs, airForm));
    c.exchanger = thermal::ExchangerTexts{"Parallel flow", "85", "20",
                                          std::string(thermal::askedTexts[2]), "35"};
    QCOMPARE(cases::writeFile(casePath, c), QString());
    const QString out = folder.filePath(QStringLiteral("exchange.pdf"));
    const BothSheets both = reportedAndShown(casePath, out);
    QVERIFY(both.fromFile && both.fromWindow);
    const Document& fromFile = *both.fromFile;
    const Document& fromWindow = *both.fromWindow;
    const auto pageTwo = [](const Document& d) {
        QStringList lines = d.lines();
        return lines.mid(lines.indexOf(QStringLiteral("Exchanger")));
    };
    QVERIFY(pageTwo(fromFile).size() > 30);
    QCOMPARE(pageTwo(fromFile), pageTwo(fromWindow));
    QVERIFY(fromFile.hasRow(
        {QStringLiteral("Asked for"), QStringLiteral("Length for an annulus outlet")}));

    // The case as it now stands, written and reported: the run and its sheet.
    struct Reported {
        Run run;
        std::unique_ptr<Document> sheet;
    };
    const auto reported = [&] {
        Reported r;
        if (cases::writeFile(casePath, c).isEmpty())
            r.run = program({QStringLiteral("--report"), out, casePath});
        QFile written(out);
        r.sheet = std::make_unique<Document>(written.open(QIODevice::ReadOnly) ? written.readAll()
                                                                               : QByteArray());
        return r;
    };
    // Where the message of a failed exchange stands on stderr, and that it is on page 2.
    const auto saysOnPageTwo = [](const Reported& r) {
        const QString message =
            QString::fromUtf8(r.run.err).section(QStringLiteral("exchanger: "), 1).simplified();
        return !message.isEmpty() && r.sheet->text(2).contains(message);
    };

    // A target out of reach: the sheet is still written, with the failure, and the exit code is 1.
    c.exchanger->target = "95";
    const Reported failed = reported();
    QCOMPARE(failed.run.exitCode, 1);
    QVERIFY2(failed.run.err.startsWith("double-pipe-u: cannot calculate the exchanger: "),
             failed.run.err.constData());
    QVERIFY(saysOnPageTwo(failed));
    QCOMPARE(program({QStringLiteral("--calculate"), casePath}).exitCode, 1); // as --calculate

    // A typed Uo: among the inputs, and the exchange on it.
    c.exchanger->target = "35";
    c.exchanger->typed_Uo = "640";
    const Reported typed = reported();
    QVERIFY2(typed.run.exitCode == 0, typed.run.err.constData());
    const thermal::ExchangerResult r = thermal::exchange(c.inputs, *c.exchanger);
    QVERIFY(r.typedUo);
    const auto six = [](double x) { return QString::fromStdString(thermal::sixDigits(x)); };
    const QString typedCaption = QStringLiteral("Typed Uo (W/(m²·K))");
    for (const QStringList& row :
         {QStringList{typedCaption, QStringLiteral("640")},
          QStringList{QStringLiteral("Uo"), QStringLiteral("640"), QStringLiteral("W/(m²·K)")},
          QStringList{QStringLiteral("UA"), six(r.UA)},
          QStringList{QStringLiteral("A_o"), six(r.road.Ao), QStringLiteral("m²")},
          QStringList{QStringLiteral("L_i"), six(r.L_i)}})
        QVERIFY2(typed.sheet->hasRow(row), qPrintable(row.join(QLatin1Char(' '))));
    QVERIFY(!fromFile.hasRow({typedCaption}));
    // One that cannot be read fails the exchange, which the sheet says.
    c.exchanger->typed_Uo = "-640";
    const Reported negative = reported();
    QCOMPARE(negative.run.exitCode, 1);
    QVERIFY2(negative.run.err.startsWith("double-pipe-u: cannot calculate the exchanger: Typed Uo"),
             negative.run.err.constData());
    QVERIFY(negative.sheet->hasRow({typedCaption, QStringLiteral("-640")}));
    QVERIFY(saysOnPageTwo(negative));

    // Saved before the first form: the page says why there is no exchange.
    c.formShown = false;
    c.exchanger->typed_Uo.clear();
    const Reported noForm = reported();
    QCOMPARE(noForm.run.exitCode, 1);
    QVERIFY(noForm.sheet->text(2).contains(QLatin1String(cases::savedBeforeForm)));
}

void TestSheet::usCustomaryCaseFile() {
    // A case typed in US customary units: --report prints its texts as typed and every result
    // in those units, as its windows show it once opened.
    QTemporaryDir folder;
    const QString casePath = folder.filePath(QStringLiteral("us.dpu"));
    cases::Case c = caseOf(1, "Water",
                           {{"L_i", "6"}, {"L_o", "6"}, {"e_i", "0.002"}, {"e_o", "0.002"}, {"T_bi", "140"},
                            {"T_bo", "68"}, {"v_i", "3"}, {"v_o", "1.5"}, {"e1", "0.824"}, {"e2", "2.067"},
                            {"e3", "1.05"}, {"e7", "0.0005"}, {"e8", "0.001"}});
    c.units = thermal::UnitSystem::US;
    c.exchanger = thermal::ExchangerTexts{"Counterflow", "185", "68", std::string(thermal::askedTexts[2]), "95"};
    QCOMPARE(cases::writeFile(casePath, c), QString());
    const BothSheets both = reportedAndShown(casePath, folder.filePath(QStringLiteral("us.pdf")));
    QVERIFY(both.fromFile && both.fromWindow);
    const Document& fromFile = *both.fromFile;
    const Document& fromWindow = *both.fromWindow;
    // From the inputs on, past the lines of the version and the case's name.
    const auto fromInputs = [](const Document& d) {
        QStringList lines = d.lines();
        return lines.mid(lines.indexOf(QStringLiteral("Inputs:")));
    };
    QVERIFY(fromInputs(fromFile).size() > 60);
    QCOMPARE(fromInputs(fromFile), fromInputs(fromWindow));
    // The texts as typed beside their US captions.
    for (const QStringList& row : {QStringList{app::firstStageCaption(Field::L_i, thermal::UnitSystem::US), "6"},
                                   QStringList{"T_bi(°F)=", "140"}, QStringList{"D_i₁(in)=", "0.824"},
                                   QStringList{"T_i,in (°F)", "185"}, QStringList{"Target (°F)", "95"}})
        QVERIFY2(fromFile.hasRow(row), qPrintable(row.join(QLatin1Char(' '))));
    const QString text = fromFile.text();
    for (const char* si : {"(m)", "(mm)", "°C", "W/(m²·K)", "W/m²k", "m²K/W", "kg/s", " kW"})
        QVERIFY2(!text.contains(QString::fromUtf8(si)), si);
    QVERIFY(text.contains(QStringLiteral("Btu/(h·ft²·°F)")));
}

namespace {

// Water in the tube and engine oil in the annulus, sized as a design (tests/designcase.h).
cases::Case designCase() {
    cases::Case c = caseOf(2, "Water", merged(fixture::waterInputs, thickForm));
    c.inputs.model = thermal::Model::Refined;
    c.inputs.streams = thermal::startingStreams("Water");
    c.inputs.streams.annulus.fluid = "Engine oil";
    return fixture::withDesign(c);
}

// A row of the design's tables as the sheet must show pairing `k` of `r`: its number and pipes,
// then the sizing's cells (`sizing`) or the pressure drops', power's and steel's.
QStringList designRow(const thermal::DesignResult& r, int k, bool sizing) {
    const thermal::DesignPairing& p = r.pairings[std::size_t(k)];
    const auto pipe = [](int row) {
        const thermal::PipeRow& pipe = thermal::pipeRows()[std::size_t(row)];
        return QStringLiteral("%1 × %2").arg(pipe.dn).arg(QString::fromStdString(thermal::formatHundredths(pipe.tHundredths)));
    };
    const auto six = [](const thermal::Maybe& x) {
        return x ? QString::fromStdString(thermal::sixDigits(*x)) : QStringLiteral("—");
    };
    QStringList cells{QString::number(k + 1), pipe(p.inner), pipe(p.outer)};
    if (sizing)
        cells << six(p.v_i) << six(p.v_o) << six(p.Ui) << six(p.Uo) << six(p.L)
              << (p.hairpins ? QString::fromStdString(thermal::roundTripText(*p.hairpins)) : QStringLiteral("—"))
              << (p.hairpins ? QString::fromStdString(std::to_string(p.inner_branches) + " × "
                                                      + std::to_string(p.annulus_branches))
                             : QStringLiteral("—"))
              << six(p.overDesign ? thermal::Maybe(*p.overDesign * 100) : thermal::Maybe());
    else
        cells << six(p.dP_i) << six(p.dP_o) << six(p.power) << six(p.steel) << QString(p.front ? "yes" : "");
    return cells;
}

} // namespace

void TestSheet::designOfACaseFile() {
    // --report of a case with a design: a page "Design" with its inputs as typed, the front and
    // the twenty pairings after it, numbered in the search's order, and no more.
    QTemporaryDir folder;
    const QString casePath = folder.filePath(QStringLiteral("design.dpu"));
    cases::Case c = designCase();
    QCOMPARE(cases::writeFile(casePath, c), QString());
    const QString out = folder.filePath(QStringLiteral("design.pdf"));
    Run run = program({QStringLiteral("--report"), out, casePath});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const Document doc(file.readAll());
    file.close();
    QVERIFY(doc.lines().contains(QStringLiteral("Design")));
    for (const QStringList& row : {QStringList{QStringLiteral("ṁ_i (kg/s)"), QStringLiteral("0.5")},
                                   QStringList{QStringLiteral("ṁ_o (kg/s)"), QStringLiteral("0.8")},
                                   QStringList{QStringLiteral("Section length (m)"), QStringLiteral("6")},
                                   QStringList{QStringLiteral("Largest ΔP_o (kPa)"), QStringLiteral("50")},
                                   QStringList{QStringLiteral("R_fi (m²K/W)"), QStringLiteral("0")},
                                   QStringList{QStringLiteral("Outer DN to")},
                                   QStringList{QStringLiteral("Asked for"), QStringLiteral("Length for an annulus outlet")}})
        QVERIFY2(doc.hasRow(row), qPrintable(row.join(QLatin1Char(' '))));
    const thermal::DesignResult r =
        thermal::searchDesign(thermal::readDesign(c.inputs, *c.exchanger, *c.design));
    QVERIFY(r.front > 0 && r.feasible > r.front + app::sheetDesignRows);
    const int listed = r.front + app::sheetDesignRows;
    for (int k = 0; k < listed; ++k)
        for (const bool sizing : {true, false})
            QVERIFY2(doc.hasRow(designRow(r, k, sizing)), qPrintable(designRow(r, k, sizing).join(QLatin1Char(' '))));
    QVERIFY(!doc.hasRow(designRow(r, listed, true)));
    QVERIFY(doc.text().contains(QStringLiteral("%1 pairings of the pipe table sized: %2 on the front")
                                    .arg(r.pairings.size())
                                    .arg(r.front)));

    // A design that cannot be calculated: the page says why in place of the tables, exit code 1.
    c.design->m_i = "fast";
    QCOMPARE(cases::writeFile(casePath, c), QString());
    run = program({QStringLiteral("--report"), out, casePath});
    QCOMPARE(run.exitCode, 1);
    QString message;
    try {
        thermal::readDesign(c.inputs, *c.exchanger, *c.design);
    } catch (const thermal::Failure& failure) {
        message = QString::fromUtf8(failure.what());
    }
    QVERIFY(message.startsWith(QStringLiteral("ṁ_i: ")));
    QCOMPARE(QString::fromUtf8(run.err), QStringLiteral("double-pipe-u: cannot calculate the design: %1\n").arg(message));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const Document failed(file.readAll());
    file.close();
    QVERIFY(failed.text(failed.pages()).contains(message.simplified()));
    QVERIFY(!failed.text().contains(QStringLiteral("Sizing")));

    // Without a design, no page of it.
    c.design.reset();
    QCOMPARE(cases::writeFile(casePath, c), QString());
    run = program({QStringLiteral("--report"), out, casePath});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const Document without(file.readAll());
    QVERIFY(!without.lines().contains(QStringLiteral("Design")));
    QCOMPARE(without.pages(), doc.pages() - 2);
}

void TestSheet::designRows_data() {
    QTest::addColumn<QString>("inner_dn");
    QTest::addColumn<QString>("outer_dn_max");
    // A few pairings: all of them; many: the front and twenty more.
    QTest::newRow("fewer than twenty") << "15" << "40";
    QTest::newRow("the whole table") << "" << "";
    QTest::newRow("none fits") << "100" << "50";
}

void TestSheet::designRows() {
    QFETCH(QString, inner_dn);
    QFETCH(QString, outer_dn_max);
    cases::Case c = designCase();
    c.design->dp_max_o.clear();
    c.design->inner_dn_min = c.design->inner_dn_max = inner_dn.toStdString();
    c.design->outer_dn_max = outer_dn_max.toStdString();
    const sheet::Part part = app::designPart(c.inputs, c.exchanger, *c.design);
    QCOMPARE(part.heading, QStringLiteral("Design"));
    QCOMPARE(part.message, QString());
    const thermal::DesignResult r =
        thermal::searchDesign(thermal::readDesign(c.inputs, *c.exchanger, *c.design));
    const int listed = std::min(int(r.pairings.size()), r.front + app::sheetDesignRows);
    if (listed == 0) {
        QVERIFY(part.tables.empty());
        QVERIFY(part.note.startsWith(QStringLiteral("0 pairings")));
        return;
    }
    QCOMPARE(part.tables.size(), std::size_t(2));
    for (const bool sizing : {true, false}) {
        const sheet::Table& t = part.tables[sizing ? 0 : 1];
        QCOMPARE(int(t.rows.size()), listed);
        for (int k = 0; k < listed; ++k)
            QCOMPARE(t.rows[std::size_t(k)].mid(0, sizing ? 11 : 8), designRow(r, k, sizing));
        if (!sizing)
            for (int k = 0; k < listed; ++k)
                QCOMPARE(t.rows[std::size_t(k)].last(), QString::fromStdString(r.pairings[std::size_t(k)].why));
    }
}

void TestSheet::designInUsCustomaryUnits() {
    // The design's page of texts typed in US customary units: its inputs as typed beside their
    // units, every heading and number of its tables in those units, the walls in in.
    const cases::Case si = designCase();
    const UnitSystem us = UnitSystem::US;
    const thermal::InputTexts inputs = thermal::convertedTexts(si.inputs, UnitSystem::SI, us);
    const thermal::ExchangerTexts exchanger = thermal::convertedTexts(*si.exchanger, UnitSystem::SI, us);
    const thermal::DesignTexts design = thermal::convertedTexts(*si.design, UnitSystem::SI, us);
    const sheet::Part part = app::designPart(inputs, exchanger, design, us);
    QCOMPARE(part.message, QString());
    QVERIFY(std::any_of(part.inputs.begin(), part.inputs.end(), [&](const sheet::Entry& e) {
        return e.caption == QStringLiteral("Section length (ft)") && e.text == QString::fromStdString(design.section_length);
    }));
    const thermal::DesignResult r = thermal::shownIn(
        thermal::searchDesign(thermal::readDesign(thermal::inSI(inputs, us), thermal::inSI(exchanger, us),
                                                  thermal::inSI(design, us))),
        us);
    QCOMPARE(part.tables.size(), std::size_t(2));
    for (const bool sizing : {true, false}) {
        const sheet::Table& t = part.tables[sizing ? 0 : 1];
        const QString header = t.header.join(QLatin1Char('|'));
        for (const char* unit : sizing ? std::vector<const char*>{"(DN × t in in)", "v_i (ft/s)", "Ui (Btu/(h·ft²·°F))", "L needed (ft)"}
                                       : std::vector<const char*>{"ΔP_i (psi)", "ΔP_o (psi)", "pumping power (hp)", "(lb)"})
            QVERIFY2(header.contains(QString::fromUtf8(unit)), unit);
        QVERIFY(!t.rows.empty());
        for (int k = 0; k < int(t.rows.size()); ++k) {
            const QStringList row = t.rows[std::size_t(k)];
            QCOMPARE(row.mid(3, sizing ? 8 : 5), designRow(r, k, sizing).mid(3));
            const thermal::PipeRow& inner = thermal::pipeRows()[std::size_t(r.pairings[std::size_t(k)].inner)];
            QCOMPARE(row[1], QStringLiteral("%1 × %2").arg(inner.dn).arg(QString::fromStdString(thermal::convertText(
                                 thermal::Quantity::SmallLength, UnitSystem::SI, us, thermal::formatHundredths(inner.tHundredths)))));
        }
    }
}

void TestSheet::designWithFins() {
    // "Try fins": the design's inputs say so, and each row of both tables its fins after its
    // pipes, so that a pipe pairing listed with two of its fins is told apart.
    cases::Case c = designCase();
    c.design->try_fins = true;
    c.design->inner_dn_min = c.design->inner_dn_max = "25";
    c.design->outer_dn_min = c.design->outer_dn_max = "80";
    const sheet::Part part = app::designPart(c.inputs, c.exchanger, *c.design);
    QCOMPARE(part.message, QString());
    QVERIFY(std::any_of(part.inputs.begin(), part.inputs.end(), [](const sheet::Entry& e) {
        return e.caption == QStringLiteral("Bundle") && e.text == QStringLiteral("Try fins");
    }));
    const thermal::DesignResult r = thermal::searchDesign(thermal::readDesign(c.inputs, *c.exchanger, *c.design));
    QVERIFY(r.fins);
    QCOMPARE(part.tables.size(), std::size_t(2));
    for (const bool sizing : {true, false}) {
        const sheet::Table& t = part.tables[sizing ? 0 : 1];
        QCOMPARE(t.header[3], QStringLiteral("fins"));
        QVERIFY(!t.rows.empty());
        for (int k = 0; k < int(t.rows.size()); ++k) {
            QStringList row = t.rows[std::size_t(k)];
            QCOMPARE(row[3], QString::fromStdString(thermal::finsText(r.pairings[std::size_t(k)])));
            row.removeAt(3);
            QCOMPARE(row.mid(0, sizing ? 11 : 8), designRow(r, k, sizing));
        }
    }
    // A bare design's page as before: no "Bundle", no fins.
    c.design->try_fins = false;
    const sheet::Part bare = app::designPart(c.inputs, c.exchanger, *c.design);
    QVERIFY(std::none_of(bare.inputs.begin(), bare.inputs.end(),
                         [](const sheet::Entry& e) { return e.caption == QStringLiteral("Bundle"); }));
    QVERIFY(!bare.tables.empty() && !bare.tables[0].header.contains(QStringLiteral("fins")));
}

void TestSheet::reportButton() {
    Session s;
    auto* button = s.find<QPushButton>(QStringLiteral("report_button"));
    QVERIFY(button && button->isVisible());
    QCOMPARE(button->text(), QStringLiteral("Report…"));
    QCOMPARE(button->pos(), QPoint(300, 84));
    QCOMPARE(button->accessibleName(), QStringLiteral("Report"));
    QVERIFY(!button->toolTip().isEmpty());
    QVERIFY(button->menu());
    const QList<QAction*> actions = button->menu()->actions();
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions[0]->text(), QStringLiteral("Save as PDF…"));
    QCOMPARE(actions[0]->objectName(), QStringLiteral("save_pdf"));
    QCOMPARE(actions[1]->text(), QStringLiteral("Print…"));
    QCOMPARE(actions[1]->objectName(), QStringLiteral("print_sheet"));
    QCOMPARE(actions[1]->shortcut(), QKeySequence(QKeySequence::Print));
    QCOMPARE(QKeySequence(QKeySequence::Print), QKeySequence(QStringLiteral("Ctrl+P")));

    // It covers no other widget, before the first form and after a press in every configuration.
    const auto clear = [&] {
        for (const QWidget* w : s.root.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w != button && w->isVisible() && !w->isWindow() &&
                w->geometry().intersects(button->geometry()))
                return w->objectName();
        return QString();
    };
    QCOMPARE(clear(), QString());
    for (int configuration = 1; configuration <= 4; ++configuration) {
        s.enter(configuration);
        s.type(merged(fixture::airInputs, configuration <= 2 ? airForm : noteForm));
        s.calculate();
        QVERIFY(s.find<QLabel>(QStringLiteral("Ui_value")));
        QCOMPARE(clear(), QString());
        QCOMPARE(s.root.childAt(button->geometry().center()), button);
    }

    // Ctrl+P, from a field, opens the print dialog.
    s.root.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&s.root));
    s.field(QStringLiteral("L_i"))->setFocus();
    QTest::keyClick(s.field(QStringLiteral("L_i")), Qt::Key_P, Qt::ControlModifier);
    QPrintDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = s.root.findChild<QPrintDialog*>(QStringLiteral("print_dialog"))) &&
                dialog->isVisible());
    dialog->reject();
    QTRY_VERIFY(!s.root.findChild<QPrintDialog*>(QStringLiteral("print_dialog")));
    // So does "Print…" in the menu.
    actions[1]->trigger();
    QTRY_VERIFY((dialog = s.root.findChild<QPrintDialog*>(QStringLiteral("print_dialog"))) &&
                dialog->isVisible());
    dialog->reject();
}

void TestSheet::savingAndFailedSave() {
    QSettings().clear();
    Session s;
    s.enter(1);
    s.type(merged(fixture::airInputs, airForm));
    s.calculate();
    app::ReportControl* report = s.root.report();
    QVERIFY(report);
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(documents);
    QCOMPARE(report->suggestedPath(),
             QDir(documents).filePath(QStringLiteral("double-pipe-u-%1.pdf").arg(today)));

    // "Save as PDF…" suggests the name in its dialog; the file chosen there is written.
    QTemporaryDir folder;
    s.root.findChild<QAction*>(QStringLiteral("save_pdf"))->trigger();
    QFileDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = s.root.findChild<QFileDialog*>(QStringLiteral("report_dialog"))) &&
                dialog->isVisible());
    QCOMPARE(QFileInfo(dialog->selectedFiles().value(0)).fileName(),
             QStringLiteral("double-pipe-u-%1.pdf").arg(today));
    const QString chosen = folder.filePath(QStringLiteral("chosen.pdf"));
    dialog->selectFile(chosen);
    static_cast<QDialog*>(dialog)->accept(); // as the dialog's own "Save" does

    QTRY_VERIFY(QFileInfo::exists(chosen));
    QFile written(chosen);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    QVERIFY(bytes.startsWith("%PDF-"));
    QVERIFY(Document(bytes).text().contains(QStringLiteral("Double Pipe U — calculation sheet")));
    // The folder is remembered, with the case's name once there is a case.
    QCOMPARE(QFileInfo(report->suggestedPath()).absolutePath(), QFileInfo(chosen).absolutePath());
    // Once a case is open, the suggestion and the sheet carry its name.
    const QString casePath = folder.filePath(QStringLiteral("pump test.dpu"));
    QCOMPARE(cases::writeFile(casePath, caseOf(1, "Air", merged(fixture::airInputs, airForm))),
             QString());
    QVERIFY(s.root.cases()->open(casePath));
    QCOMPARE(QFileInfo(report->suggestedPath()).fileName(),
             QStringLiteral("pump test-%1.pdf").arg(today));
    QVERIFY(report->saveTo(chosen));
    QVERIFY(Document([&] {
                QFile f(chosen);
                f.open(QIODevice::ReadOnly);
                return f.readAll();
            }())
                .text()
                .contains(QStringLiteral("Case: pump test.dpu")));

    // An unwritable place: a folder that is a regular file (as root, permissions would not stop
    // the write) and a folder that does not exist. A message says why; nothing is written.
    QFile plain(folder.filePath(QStringLiteral("plain-file")));
    QVERIFY(plain.open(QIODevice::WriteOnly) && plain.write("x") == 1);
    plain.close();
    for (const QString& path : {folder.filePath(QStringLiteral("plain-file/sheet.pdf")),
                                folder.filePath(QStringLiteral("missing/sheet.pdf"))}) {
        QVERIFY(!report->saveTo(path));
        QMessageBox* box = nullptr;
        QTRY_VERIFY((box = s.root.findChild<QMessageBox*>(QStringLiteral("report_error"))) &&
                    box->isVisible());
        const QString says =
            QStringLiteral("The calculation sheet cannot be saved to %1: ").arg(path);
        QVERIFY2(box->text().startsWith(says), qPrintable(box->text()));
        QVERIFY(box->text().size() > says.size() + 1); // the reason
        box->accept();
        QTRY_VERIFY(!s.root.findChild<QMessageBox*>(QStringLiteral("report_error")));
        QVERIFY(!QFileInfo::exists(path));
    }
    QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList({QStringLiteral("chosen.pdf"), QStringLiteral("plain-file"),
                          QStringLiteral("pump test.dpu")}));
    // A failed save does not move the folder remembered.
    QCOMPARE(QFileInfo(report->suggestedPath()).absolutePath(), QFileInfo(chosen).absolutePath());
}

void TestSheet::printingPaintsTheSamePages() {
    Session s;
    s.enter(3);
    s.type(merged(noteInputs, noteForm));
    s.calculate();
    QTemporaryDir folder;
    const QString printed = folder.filePath(QStringLiteral("printed.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        sheet::prepare(printer);
        s.root.report()->printOn(printer);
    }
    QFile file(printed);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const Document fromPrinter(file.readAll());
    const Document saved(s.pdf());
    // The same lines on the same pages, but for the minute the sheet was made.
    const auto content = [](const Document& d) {
        QStringList lines = d.lines();
        lines.removeIf([](const QString& l) { return l.startsWith(QStringLiteral("Version ")); });
        return lines;
    };
    QCOMPARE(fromPrinter.pages(), saved.pages());
    QCOMPARE(content(fromPrinter), content(saved));
    QVERIFY(content(saved).size() > 40);
}

void TestSheet::commandLine_data() {
    QTest::addColumn<QByteArray>("file"); // the case file's bytes
    QTest::addColumn<bool>("writable");   // whether OUT can be written
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("says"); // on the sheet (exit 0 or 1) or on stderr (exit 2)
    const QByteArray good = cases::write(caseOf(1, "Air", merged(fixture::airInputs, airForm)));
    QTest::newRow("calculated") << good << true << 0 << QString();
    QTest::newRow("cannot be calculated")
        << cases::write(
               caseOf(4, "Water",
                      merged(fixture::waterInputs, {{"L_o", "0"}, {"e1", "25"}, {"e2", "50"}})))
        << true << 1 << QStringLiteral("Cannot calculate:");
    cases::Case noForm = caseOf(2, "Water", fixture::waterInputs);
    noForm.formShown = false;
    QTest::newRow("saved before a form")
        << cases::write(noForm) << true << 1 << sheet::noPressYet();
    QTest::newRow("not JSON") << QByteArray("{\"format\": ") << true << 2 << QString();
    QTest::newRow("another format")
        << QByteArray(R"({"format": "something else", "version": 1})") << true << 2 << QString();
    QTest::newRow("OUT under a regular file")
        << good << false << 2 << QStringLiteral("cannot write “");
}

// A Classic field typed "nan": the sheet shows what the window shows, the note that names the
// field among the notes, but --report, as --calculate, calls it no success.
void TestSheet::notFiniteIsNoSuccess() {
    QTemporaryDir folder;
    const QString casePath = folder.filePath(QStringLiteral("nan.dpu"));
    QFile caseFile(casePath);
    const QByteArray bytes =
        cases::write(caseOf(1, "Air", merged(merged(fixture::airInputs, airForm), {{"T_bi", "nan"}})));
    QVERIFY(caseFile.open(QIODevice::WriteOnly) && caseFile.write(bytes) == bytes.size());
    caseFile.close();
    const QString out = folder.filePath(QStringLiteral("sheet.pdf"));
    const Run run = program({QStringLiteral("--report"), out, casePath});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(QString::fromUtf8(run.err),
             QStringLiteral("double-pipe-u: cannot calculate: T_bi = nan °C is not a finite number\n"));
    QFile pdf(out);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QString text = Document(pdf.readAll()).text().simplified();
    QVERIFY2(text.contains(QStringLiteral("T_bi = nan °C is not a finite number")), qPrintable(text));
    const Run calculated = program({QStringLiteral("--calculate"), casePath});
    QCOMPARE(calculated.exitCode, 1);
}

void TestSheet::commandLine() {
    QFETCH(QByteArray, file);
    QFETCH(bool, writable);
    QFETCH(int, exitCode);
    QFETCH(QString, says);
    QTemporaryDir folder;
    const QString casePath = folder.filePath(QStringLiteral("the case.dpu"));
    QFile caseFile(casePath);
    QVERIFY(caseFile.open(QIODevice::WriteOnly) && caseFile.write(file) == file.size());
    caseFile.close();
    const QString out = writable ? folder.filePath(QStringLiteral("sheet.pdf"))
                                 : casePath + QStringLiteral("/sheet.pdf");

    const Run run = program({QStringLiteral("--report"), out, casePath});
    QVERIFY2(run.exitCode == exitCode, run.err.constData());
    QCOMPARE(run.out, QByteArray());
    const QString err = QString::fromUtf8(run.err);
    if (exitCode == 2) {
        QVERIFY(!QFileInfo::exists(out));
        QVERIFY2(err.startsWith(QStringLiteral("double-pipe-u: ")) && err.contains(says),
                 qPrintable(err));
        // --calculate refuses the same files the same way, but for OUT, which it has not.
        if (writable) {
            const Run calculated = program({QStringLiteral("--calculate"), casePath});
            QCOMPARE(calculated.exitCode, 2);
            QCOMPARE(calculated.err, run.err);
        }
        return;
    }
    QFile pdf(out);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const Document doc(pdf.readAll());
    const QString text = doc.text();
    QVERIFY(text.contains(QStringLiteral("Case: the case.dpu")));
    const Run calculated = program({QStringLiteral("--calculate"), casePath});
    QCOMPARE(calculated.exitCode, exitCode);
    if (exitCode == 1) {
        QVERIFY2(text.contains(says), qPrintable(text));
        QVERIFY(err.contains(QStringLiteral("cannot calculate")));
        QVERIFY(!text.contains(QStringLiteral("Calculation details")));
        return;
    }
    QCOMPARE(err, QString());
    // The values --calculate prints for the same file, as the sheet shows them.
    const QString lines = QString::fromUtf8(calculated.out);
    for (const char* name : {"Ui", "Uo"}) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("\\n%1 = (\\S+) W").arg(QLatin1String(name)))
                .match(lines);
        QVERIFY2(m.hasMatch(), qPrintable(lines));
        QVERIFY2(
            doc.hasRow({QStringLiteral("%1(W/m²k) =").arg(QLatin1String(name)), m.captured(1)}),
            name);
    }
    QVERIFY(doc.hasRow({QStringLiteral("D_i₁(mm)="), QStringLiteral("20")}));
    QCOMPARE(int(doc.images().size()), 2);
}

void TestSheet::reportUsage() {
    // --report takes one FILE and an OUT; anything else says so and writes nothing.
    QTemporaryDir folder;
    const QString out = folder.filePath(QStringLiteral("sheet.pdf"));
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("--report"), out}, QStringList{QStringLiteral("--report")},
          QStringList{QStringLiteral("--report"), out, QStringLiteral("a.dpu"),
                      QStringLiteral("b.dpu")}}) {
        const Run run = program(arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.startsWith("double-pipe-u: "), run.err.constData());
        QVERIFY(!QFileInfo::exists(out));
    }
    QVERIFY(QString::fromUtf8(program({QStringLiteral("--help")}).out)
                .contains(QStringLiteral("--report <OUT>")));
    // After "--", a case named like an option.
    const QString dashed = folder.filePath(QStringLiteral("-v"));
    QCOMPARE(cases::writeFile(dashed, caseOf(1, "Air", merged(fixture::airInputs, airForm))),
             QString());
    QProcess process;
    process.setWorkingDirectory(folder.path());
    const Run run = [&] {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(PROGRAM),
                      {QStringLiteral("--report"), QStringLiteral("sheet.pdf"),
                       QStringLiteral("--"), QStringLiteral("-v")});
        process.waitForFinished(60000);
        return Run{process.exitCode(), process.readAllStandardOutput(),
                   process.readAllStandardError()};
    }();
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QFile pdf(out);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(Document(pdf.readAll()).text().contains(QStringLiteral("Case: -v")));
}

void TestSheet::reportNeverReplaces_data() {
    QTest::addColumn<QString>("out"); // "CASE" stands for the case's path
    QTest::addColumn<int>("special"); // a fixture::Special made at OUT first, or -1
    QTest::addColumn<QString>("message");
    const QString itself = QStringLiteral("it is the case file “CASE”, which it would replace");
    QTest::newRow("the case itself") << "CASE" << -1 << itself;
    QTest::newRow("the case spelt another way") << "FOLDER/./the case.dpu" << -1 << itself;
    QTest::newRow("a symbolic link to the case") << "FOLDER/symbolic.pdf" << -1 << itself;
    QTest::newRow("a hard link to the case") << "FOLDER/hard.pdf" << -1 << itself;
    using fixture::Special;
    QTest::newRow("a folder") << "FOLDER/out" << int(Special::Folder) << "it is a folder";
    QTest::newRow("a named pipe") << "FOLDER/out" << int(Special::Fifo)
                                  << "it is a named pipe (FIFO), not a regular file";
    QTest::newRow("a socket") << "FOLDER/out" << int(Special::Socket)
                              << "it is a socket, not a regular file";
    QTest::newRow("a device") << "FOLDER/out" << int(Special::Device)
                              << "it is a device, not a regular file";
}

void TestSheet::reportNeverReplaces() {
    QFETCH(QString, out);
    QFETCH(int, special);
    QFETCH(QString, message);
    QTemporaryDir folder;
    const QString casePath = folder.filePath(QStringLiteral("the case.dpu"));
    const QByteArray bytes = cases::write(caseOf(1, "Air", merged(fixture::airInputs, airForm)));
    QFile caseFile(casePath);
    QVERIFY(caseFile.open(QIODevice::WriteOnly) && caseFile.write(bytes) == bytes.size());
    caseFile.close();
    QVERIFY(QFile::link(casePath, folder.filePath(QStringLiteral("symbolic.pdf"))));
    QCOMPARE(::link(QFile::encodeName(casePath).constData(),
                    QFile::encodeName(folder.filePath(QStringLiteral("hard.pdf"))).constData()),
             0);
    out.replace(QLatin1String("CASE"), casePath).replace(QLatin1String("FOLDER"), folder.path());
    if (special >= 0 && !fixture::makeSpecial(fixture::Special(special), out))
        QSKIP("a device node needs root");
    const mode_t type = fixture::fileType(out);
    const QStringList before =
        QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);

    const Run run = program({QStringLiteral("--report"), out, casePath});
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(QString::fromUtf8(run.err),
             QStringLiteral("double-pipe-u: cannot write “%1”: %2\n")
                 .arg(out, QString(message).replace(QLatin1String("CASE"), casePath)));
    // Nothing replaced, nothing new.
    QVERIFY(caseFile.open(QIODevice::ReadOnly));
    QCOMPARE(caseFile.readAll(), bytes);
    QCOMPARE(fixture::fileType(out), type);
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
             before);
}

void TestSheet::saveAsPdfNeverReplaces() {
    // "Save as PDF…" refuses the same: the case open in the window and what is not a regular file.
    QTemporaryDir folder;
    const QString casePath = folder.filePath(QStringLiteral("open.dpu"));
    const cases::Case c = caseOf(1, "Air", merged(fixture::airInputs, airForm));
    QCOMPARE(cases::writeFile(casePath, c), QString());
    const QString fifo = folder.filePath(QStringLiteral("pipe.pdf"));
    QVERIFY(fixture::makeSpecial(fixture::Special::Fifo, fifo));
    QVERIFY(QFile::link(casePath, folder.filePath(QStringLiteral("link.pdf"))));
    Session s;
    QVERIFY(s.root.cases()->open(casePath));
    for (const auto& [path, why] :
         {std::pair{fifo, QStringLiteral("it is a named pipe (FIFO), not a regular file")},
          std::pair{
              folder.filePath(QStringLiteral("link.pdf")),
              QStringLiteral("it is the case file “%1”, which it would replace").arg(casePath)},
          std::pair{
              casePath,
              QStringLiteral("it is the case file “%1”, which it would replace").arg(casePath)}}) {
        QVERIFY(!s.root.report()->saveTo(path));
        QMessageBox* box = nullptr;
        QTRY_VERIFY((box = s.root.findChild<QMessageBox*>(QStringLiteral("report_error"))) &&
                    box->isVisible());
        QCOMPARE(box->text(),
                 QStringLiteral("The calculation sheet cannot be saved to %1: %2.").arg(path, why));
        box->accept();
        QTRY_VERIFY(!s.root.findChild<QMessageBox*>(QStringLiteral("report_error")));
    }
    QCOMPARE(fixture::fileType(fifo), mode_t(S_IFIFO));
    QVERIFY(cases::readFile(casePath).value == c);
    // Another name beside it is written.
    QVERIFY(s.root.report()->saveTo(folder.filePath(QStringLiteral("open.pdf"))));
}

QTEST_MAIN(TestSheet)
#include "tst_sheet.moc"
