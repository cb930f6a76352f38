#pragma once
// What a press of "Calculate Properties" shows, decided without any widget: the results area
// only draws it. Everything here is a plain value, so that it can be checked on its own.

#include "form/details.h"
#include "pictures/stored.h"
#include "thermal/overall.h"
#include "thermal/refined.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace form {

// A label's object name, text and place in the main window.
struct PlacedText {
    QString objectName;
    QString text;
    QPoint at;
};

struct Presentation {
    bool failed = false;

    // After a calculation: the Ui caption, Ui value, Uo caption and Uo value, in the order they
    // are made; the configuration's formula picture; the details panel's rows; the notes on
    // correlations used outside their range; what "Copy results" copies.
    std::array<PlacedText, 4> results;
    bool unitInCaptions = false; // the captions name the unit (configuration 1 with air)
    // The units shown: in US customary a caption's unit may be longer than the room before its
    // value, which then stands clear of it (SI's stand where they are placed), and the buttons'
    // tooltips name them.
    thermal::UnitSystem units = thermal::UnitSystem::SI;
    pictures::Picture formula = pictures::Picture::Formula1;
    std::vector<DetailRow> details;
    QStringList notes;
    QString copyText;
    // The refined models' details carry headings too long for the column: they wrap.
    bool wrapHeadings = false;

    // After a failure: the red line, the report for the standard error stream, and the fields to
    // mark (thermal::bit(Field)).
    QString failureLine;
    QString report;
    thermal::Marks marked;
};

// Calculates `inputs` and decides what to show: present(inputs, calculation) of the press's
// calculation (thermal::calculateWhole), or failed() of its failure.
// `inputs` are in SI; what is shown is in `units`, and a failure's message names the numbers of
// `typed` (the texts as typed in `units`) as typed.
Presentation present(const thermal::InputTexts& inputs, thermal::UnitSystem units = thermal::UnitSystem::SI,
                     const std::vector<thermal::TypedNumber>& typed = {});

// What a press shows of `calculation`, the calculation of `inputs`, as present(inputs) shows it:
// what the command line prints of a calculation it has made itself. The notes name the numbers of
// `typed` as typed.
Presentation present(const thermal::InputTexts& inputs, const thermal::Calculation& calculation,
                     thermal::UnitSystem units = thermal::UnitSystem::SI,
                     const std::vector<thermal::TypedNumber>& typed = {});

// What a press that fails with `failure` shows.
Presentation failed(const thermal::Failure& failure);

// The formula picture of `configuration` (1 to 4).
pictures::Picture formulaPicture(int configuration);

} // namespace form
