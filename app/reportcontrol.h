#pragma once
// The main window's side of the calculation sheet: "Report…" with "Save as PDF…" and "Print…",
// Ctrl+P, and the sheet of what the window shows.

#include "sheet/sheet.h"
#include "thermal/design.h"
#include "thermal/exchangertexts.h"
#include "thermal/overall.h"

#include <QObject>
#include <QString>

#include <cstdio>
#include <optional>

class QPrinter;
class QPushButton;

namespace app {

class MainWindow;

// The sheet of `inputs` as a press shows them: `shown` is the press's presentation, or nothing
// when there has been no press of these inputs; `hasForm` is false before the first form.
// `inputs` are as typed in `units`, and so is `shown`.
sheet::Sheet sheetOf(const thermal::InputTexts& inputs,
                     const std::optional<form::Presentation>& shown, bool hasForm,
                     thermal::UnitSystem units = thermal::UnitSystem::SI);

// The design's page: its inputs as typed, the exchanger's question it sizes for, and a table of
// the search's pairings in its order (the front, then the sheetDesignRows pairings after it); or,
// where the design cannot be calculated, its failure in red. The search runs here, whole: a few
// hundred milliseconds at most. `exchanger` is the exchanger's inputs, or nothing where there are
// none (the exchanger window's starting ones then: inlets at the bulk temperatures, a rating).
// Every text is typed in `units`, and the page is in them.
sheet::Part designPart(const thermal::InputTexts& inputs, const std::optional<thermal::ExchangerTexts>& exchanger,
                       const thermal::DesignTexts& design, thermal::UnitSystem units = thermal::UnitSystem::SI);
// How many pairings the design's page lists after the front.
inline constexpr int sheetDesignRows = 20;

// The sheet of what `window` shows: the last press and its inputs, or the fields as they stand
// when there is none, and a page for each of the exchanger, Explore U and Design windows that is
// open.
sheet::Sheet windowSheet(const MainWindow& window, const QString& caseName = {});

// --report OUT FILE: writes the sheet of the case in FILE to OUT, as if it were opened and
// calculated, with the design's page where the case has a design. Returns the exit code: 0; 1
// when the case, its exchange or its design cannot be calculated (the sheet is written and says
// so; the failure report goes to `err`); 2 when FILE cannot be read or OUT cannot be written (the
// message goes to `err`). Needs a QApplication.
int report(const QString& output, const QString& file, std::FILE* err = stderr);

class ReportControl : public QObject {
  public:
    // Puts "Report…" [report_button] into `window` and Ctrl+P onto it.
    explicit ReportControl(MainWindow* window);

    // The file name the save dialog suggests: "<case name or double-pipe-u>-<yyyy-mm-dd>.pdf" in
    // the folder of the last sheet saved (at first the documents folder, or home without one).
    QString suggestedPath() const;

    // "Save as PDF…": a file dialog [report_dialog] that saves to the file chosen.
    void saveAsPdf();
    // "Print…": the print dialog, which prints the pages on its printer.
    void print();

    // Saves the window's sheet to `path`; a failure is said in a message box [report_error].
    // Returns false when it failed.
    bool saveTo(const QString& path);
    // Paints the window's sheet on `printer`.
    void printOn(QPrinter& printer);

  private:
    // The case file's name, for the suggestion and the sheet; empty when there is none.
    QString caseName() const;

    MainWindow* window_;
    QPushButton* button_;
};

} // namespace app
