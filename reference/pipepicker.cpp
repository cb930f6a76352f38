#include "reference/pipepicker.h"

#include "pictures/pipelayout.h"
#include "thermal/pipes.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace reference {
namespace {

// The menu `name` of a row chosen, child of `owner`: "Use as the inner pipe" and "Use as the
// outer pipe", each handing `row()` to `use` (nothing while `row()` is none).
QMenu* pipeMenu(QWidget* owner, const char* name, const UsePipe* use,
                std::function<const thermal::PipeRow*()> row)
{
    auto* menu = new QMenu(owner);
    menu->setObjectName(QLatin1String(name));
    const auto entry = [&](const char* action, const QString& text, Pipe pipe) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QLatin1String(action));
        QObject::connect(a, &QAction::triggered, owner, [use, row, pipe] {
            if (const thermal::PipeRow* r = row(); r && *use)
                (*use)(pipe, *r);
        });
    };
    entry("use_inner_pipe", QStringLiteral("Use as the inner pipe"), Pipe::Inner);
    entry("use_outer_pipe", QStringLiteral("Use as the outer pipe"), Pipe::Outer);
    return menu;
}

} // namespace

PipeTable::PipeTable(QWidget* parent, QSize size, QPoint offset, UsePipe use, pictures::Picture picture)
    : Canvas(parent, size), use_(std::move(use)), menu_(pipeMenu(this, "pipe_menu", &use_, [this] {
          return chosen_ >= 0 ? &thermal::picturedRows()[std::size_t(chosen_)] : nullptr;
      }))
{
    setPicture(pictures::decode(pictures::storedText(picture)), offset);
    setMouseTracking(true);
    // The outline stays on the row chosen while the menu is open, then follows the pointer again.
    // The menu hides before its action triggers, so the row chosen is kept until the next click.
    connect(menu_, &QMenu::aboutToHide, this, [this] {
        menuOpen_ = false;
        point(rowAt(mapFromGlobal(QCursor::pos())));
        update();
    });
}

int PipeTable::rowAt(QPoint at) const
{
    const QPoint inPicture = at - offset;
    return pictures::pipelayout::rowAt(inPicture.x(), inPicture.y());
}

int PipeTable::outlinedRow() const { return menuOpen_ ? chosen_ : pointed_; }

void PipeTable::point(int row)
{
    if (row == pointed_)
        return;
    pointed_ = row;
    setCursor(row >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void PipeTable::paintEvent(QPaintEvent* event)
{
    Canvas::paintEvent(event);
    const int row = outlinedRow();
    if (row < 0)
        return;
    // Over the row's outer rules and a pixel outside them, so that no digit of the row is covered.
    const pictures::pipelayout::Box box = pictures::pipelayout::rowBox(row);
    const QRect outer = QRect(QPoint(box.left - 1, box.top - 1), QPoint(box.right + 1, box.bottom + 1))
                            .translated(offset);
    QPainter painter(this);
    const QColor outline = palette().color(QPalette::Highlight);
    painter.fillRect(outer.left(), outer.top(), outer.width(), 2, outline);
    painter.fillRect(outer.left(), outer.bottom() - 1, outer.width(), 2, outline);
    painter.fillRect(outer.left(), outer.top(), 2, outer.height(), outline);
    painter.fillRect(outer.right() - 1, outer.top(), 2, outer.height(), outline);
}

void PipeTable::mouseMoveEvent(QMouseEvent* event)
{
    point(rowAt(event->position().toPoint()));
    Canvas::mouseMoveEvent(event);
}

void PipeTable::mousePressEvent(QMouseEvent* event)
{
    const int row = rowAt(event->position().toPoint());
    if (row < 0 || !use_ || !(event->button() & (Qt::LeftButton | Qt::RightButton))) {
        Canvas::mousePressEvent(event);
        return;
    }
    chosen_ = row;
    menuOpen_ = true;
    update();
    menu_->popup(event->globalPosition().toPoint());
}

void PipeTable::leaveEvent(QEvent* event)
{
    point(-1);
    Canvas::leaveEvent(event);
}

PipeList::PipeList(QWidget* parent, UsePipe use, thermal::UnitSystem units)
    : QListWidget(parent), use_(std::move(use)), menu_(pipeMenu(this, "pipe_list_menu", &use_, [this] {
          return chosen_ >= 0 ? &thermal::pipeRows()[std::size_t(chosen_)] : nullptr;
      }))
{
    for (const thermal::PipeRow& row : thermal::pipeRows())
        addItem(QString::fromStdString(thermal::pipeRowName(row, units)));
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { offer(item); });
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { offer(item); });
}

void PipeList::showUnits(thermal::UnitSystem units)
{
    const std::vector<thermal::PipeRow>& rows = thermal::pipeRows();
    for (int k = 0; k < count(); ++k)
        item(k)->setText(QString::fromStdString(thermal::pipeRowName(rows[std::size_t(k)], units)));
}

void PipeList::offer(QListWidgetItem* item)
{
    if (!item || !use_ || menu_->isVisible())
        return;
    chosen_ = row(item);
    const QRect box = visualItemRect(item);
    menu_->popup(viewport()->mapToGlobal(box.bottomLeft()));
}

} // namespace reference
