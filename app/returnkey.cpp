#include "app/returnkey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace app {
namespace {

class ReturnPresses : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || key->isAutoRepeat())
            return false;
        // Push and tool buttons only: Return keeps its meaning in fields, menus and check boxes.
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !button->hasFocus() || !button->isEnabled()
            || !(qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)))
            return false;
        button->click();
        return true;
    }
};

} // namespace

void pressButtonsWithReturn()
{
    // The filter goes with the application; a later application gets one of its own.
    static QPointer<QObject> filter;
    if (filter)
        return;
    filter = new ReturnPresses(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

} // namespace app
