#pragma once
// The details of the latest calculation, drawn as three aligned columns.

#include "form/details.h"

#include <QWidget>

namespace form {

// Painted rather than laid out as rich text: a press of "Calculate Properties" stays well
// within a frame's time with some 25 lines to show.
class DetailsPanel : public QWidget {
public:
    // Headings wider than `wrapWidth` (pixels; 0: none is) run on over as many lines as they need.
    DetailsPanel(QWidget* parent, std::vector<DetailRow> rows, int wrapWidth = 0);

    const std::vector<DetailRow>& rows() const { return rows_; }
    // A line a row, its cells separated by tabs: what a screen reader or a test reads.
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<DetailRow> rows_;
    std::vector<DetailRow> lines_; // as painted: rows_ with long headings wrapped
    int columnX_[3] = {};
    int lineHeight_ = 0;
};

} // namespace form
