#pragma once
// The calculation sheet: the case, its pictures, its numbers and the charts on A4 pages, painted
// by one function on any paged device, so that the PDF saved and the pages printed are the same.

#include "form/presenter.h"

#include <QByteArray>
#include <QDateTime>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QChart;
class QPagedPaintDevice;
class QPainter;

namespace sheet {

// One line of an inputs table: the caption the window shows beside a field, and its text as
// typed.
struct Entry {
    QString caption;
    QString text;
};

// A table with a line of column headings.
struct Table {
    QString title;
    QStringList header;
    std::vector<QStringList> rows;
    // The size of its text, points: a table of many columns is set smaller, so that each number
    // keeps to one line.
    double points = 9.5;
};

// A chart, drawn as vectors by `draw` into the box it is given on the page.
struct Chart {
    QString title;
    std::function<void(QPainter& painter, const QRectF& box)> draw;
    double aspect = 0.55; // height over width
};

// What another window adds: the exchanger or Explore U. Each part starts a page of its own.
struct Part {
    QString heading;
    std::vector<Entry> inputs;
    QString message; // a failure, in red; empty when there is none
    QString note;    // what the window says besides
    std::vector<Chart> charts;
    std::vector<Table> tables;
};

struct Sheet {
    // The units of every caption and result; the inputs are as typed in them.
    thermal::UnitSystem units = thermal::UnitSystem::SI;
    QString version;  // the program's
    QDateTime made;   // when the sheet was made
    QString caseName; // the case file's name; empty when there is none
    QString fluid;
    // The model's text for a refined model, which reads each stream's own fluid in place of
    // `fluid`; empty for Classic, whose sheet is as it always was.
    QString model;
    // The tube material's text where a refined model reads one other than the default; empty
    // otherwise, and the sheet is as it always was.
    QString material;
    QString configuration;         // the configuration's text
    int configurationNumber = 0;   // 1 to 4; 0 before the first form (no schematic then)
    std::vector<Entry> firstStage; // the eight first-stage fields
    std::vector<Entry> form;       // the form's fields
    // A refined model's streams, the inner one's and the annulus's: each input the model reads,
    // as typed. Empty for Classic.
    std::vector<Entry> innerStream, annulusStream;
    // The last press as the window shows it; nothing when there has been none.
    std::optional<form::Presentation> shown;
    // What stands in place of the results when they are not shown: the red line of a failure,
    // or why there is nothing yet.
    QString status;
    std::vector<Part> parts;
};

// Draws `chart` as it lies in its scene into `box`, as vectors, keeping its shape.
void drawChart(QPainter& painter, const QRectF& box, QChart& chart);

// The words the sheet uses for a result that is not there yet.
QString noPressYet();

// A4 portrait with the sheet's margins: what a new PDF writer or printer starts from.
void prepare(QPagedPaintDevice& device);

// Where the pictures were put, for a reader that checks them: page 1's picture boxes in points
// from the top-left corner of the page.
struct Painted {
    int pages = 0;
    std::vector<QRectF> pictures;
};

// Paints every page of `sheet` on `device` (its page layout as it stands), each with the footer
// "Double Pipe U" and "page N of M".
Painted paint(QPagedPaintDevice& device, const Sheet& sheet);

// The sheet as a PDF document, with its title, author and creation date.
QByteArray pdf(const Sheet& sheet, Painted* painted = nullptr);

// Writes the PDF of `sheet` to `path` whole or not at all, never in place of one of `caseFiles` or
// of what is not a regular file (cases/save.h). Returns why it could not, or nothing.
std::optional<QString> savePdf(const Sheet& sheet, const QString& path,
                               const QStringList& caseFiles = {});

// `document` (a PDF as Qt writes it) with an /Author entry in its document information, the
// cross-reference table moved to match. A document of another shape is returned as it was.
QByteArray withAuthor(const QByteArray& document, const QString& author);

} // namespace sheet
