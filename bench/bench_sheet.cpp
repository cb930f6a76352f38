// The calculation sheet made from the window and written as PDF: page 1 (the pictures and the
// details) alone, with the Exchanger window's page (its results and profile chart), with Explore
// U's (the sweep chart and the sensitivities), and with both.
#include "app/mainwindow.h"
#include "app/reportcontrol.h"
#include "bench/offscreenmain.h"
#include "exchanger/exchangerwindow.h"
#include "sheet/sheet.h"
#include "thermal/overall.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using thermal::Field;

// The air example of configuration 1, calculated in a shown main window.
struct CalculatedWindow {
    app::MainWindow root;

    CalculatedWindow() {
        root.show();
        const std::pair<const char*, const char*> texts[] = {
            {"L_i", "2"},   {"L_o", "2"},     {"e_i", "0.05"}, {"e_o", "0.05"}, {"T_bi", "60"},
            {"T_bo", "20"}, {"v_i", "10"},    {"v_o", "5"},    {"e1", "20"},    {"e2", "50"},
            {"e3", "25"},   {"e7", "0.0001"}, {"e8", "0.0002"}};
        root.findChild<QComboBox*>(QStringLiteral("popupMenu1"))->setCurrentIndex(0);
        root.findChild<QPushButton*>(QStringLiteral("b"))->click();
        for (const auto& [name, text] : texts)
            root.findChild<QLineEdit*>(QLatin1String(name))->setText(QLatin1String(text));
        root.findChild<QPushButton*>(QStringLiteral("b2"))->click();
        QCoreApplication::processEvents();
    }
};

enum Open { none = 0, exchangerWindow = 1, exploreWindow = 2 };

void sheetPdf(benchmark::State& state, int open) {
    CalculatedWindow window;
    if (open & exchangerWindow) {
        window.root.exchanger();
        window.root.exchangerWindow()->setTexts(
            {"Counterflow", "80", "15", std::string(thermal::askedTexts[1]), "60"});
    }
    if (open & exploreWindow) window.root.explore();
    QCoreApplication::processEvents();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sheet.pdf"));
    sheet::Painted painted;
    long long bytes = 0;
    for (auto _ : state) {
        // As "Save as PDF…" does once a file is chosen: the sheet of the window, written whole.
        const sheet::Sheet s = app::windowSheet(window.root);
        const QByteArray document = sheet::pdf(s, &painted);
        bytes = document.size();
        QSaveFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(document);
        file.commit();
    }
    state.counters["pages"] = painted.pages;
    state.counters["kB"] = double(bytes) / 1000;
}

void pageOne(benchmark::State& state) {
    sheetPdf(state, none);
}
BENCHMARK(pageOne)->Unit(benchmark::kMillisecond);

void twoPagesExchanger(benchmark::State& state) {
    sheetPdf(state, exchangerWindow);
}
BENCHMARK(twoPagesExchanger)->Unit(benchmark::kMillisecond);

void twoPagesExplore(benchmark::State& state) {
    sheetPdf(state, exploreWindow);
}
BENCHMARK(twoPagesExplore)->Unit(benchmark::kMillisecond);

void threePages(benchmark::State& state) {
    sheetPdf(state, exchangerWindow | exploreWindow);
}
BENCHMARK(threePages)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::runOffscreen(argc, argv); }
