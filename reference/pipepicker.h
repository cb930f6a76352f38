#pragma once
// The pipe-size window's table as a picker: a row clicked goes into the form as its inner or its
// outer pipe.

#include "pictures/display.h"
#include "thermal/units.h"

#include <QListWidget>

#include <functional>

class QMenu;

namespace thermal {
struct PipeRow;
}

namespace reference {

enum class Pipe { Inner, Outer };

// Puts a row of the pipe table into the form shown, as its inner or its outer pipe; does nothing
// when no form is shown.
using UsePipe = std::function<void(Pipe, const thermal::PipeRow&)>;

// The pipe-size picture, shown as it is stored, with the row under the pointer outlined over it.
// A click on a row offers "Use as the inner pipe" and "Use as the outer pipe" (the menu
// `pipe_menu`); a click anywhere else offers nothing. Rows are found by the layout the picture
// was drawn with.
class PipeTable : public pictures::Canvas {
public:
    // `picture` is the pipe-size picture in SI or its US customary twin, of one layout.
    PipeTable(QWidget* parent, QSize size, QPoint offset, UsePipe use,
              pictures::Picture picture = pictures::Picture::PipeSizes);

    // The row outlined, an index into thermal::picturedRows(), or -1 for none: the row under the
    // pointer, or while the menu is open the row it was opened for.
    int outlinedRow() const;
    // Whether a row clicked is offered to the form.
    bool picks() const { return bool(use_); }
    // The row of the table at `at` in this canvas, or -1.
    int rowAt(QPoint at) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void point(int row);

    UsePipe use_;
    QMenu* menu_;
    int pointed_ = -1; // the row under the pointer
    int chosen_ = -1;  // the row the menu was last opened for
    bool menuOpen_ = false;
};

// Every row of the pipe table, the sizes the picture lacks among them, one line each as
// thermal::pipeRowName names it ("DN 32 (NPS 1¼) Sch 40 — D_o 42.16, t 3.56, D_i 35.05 mm"), in
// `units`. A row clicked, or activated from the keyboard, offers the picture's two entries (the
// menu `pipe_list_menu`).
class PipeList : public QListWidget {
public:
    PipeList(QWidget* parent, UsePipe use, thermal::UnitSystem units = thermal::UnitSystem::SI);

    // Each line named again in `units`, the rows, the selection and the scroll kept.
    void showUnits(thermal::UnitSystem units);

    // The row of thermal::pipeRows() the menu was last opened for, or -1.
    int chosenRow() const { return chosen_; }

private:
    void offer(QListWidgetItem* item);

    UsePipe use_;
    QMenu* menu_;
    int chosen_ = -1;
};

} // namespace reference
