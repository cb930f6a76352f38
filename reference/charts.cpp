#include "reference/charts.h"

#include "pictures/display.h"
#include "thermal/overall.h"
#include "windowfit/windowfit.h"

#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace reference {
namespace {

// What a table fills, or is read for: the form's fields (the pipes' diameters and walls, the
// fouling resistances), which it must leave in view. The first stage's may go under it.
windowfit::Needs formFields(QWidget* root)
{
    return [root = QPointer<QWidget>(root)] {
        if (!root)
            return QRect();
        return windowfit::fieldsOnScreen(root, [](const QLineEdit* field) {
            for (int i = int(thermal::Field::e1); i < thermal::fieldCount; ++i)
                if (field->objectName() == QLatin1String(thermal::fieldName(thermal::Field(i)).data()))
                    return true;
            return false;
        });
    };
}

// `place` puts the table's canvas on the page.
QWidget* openWindow(QWidget* root, const char* name, const QString& title, const QString& tip,
                    const std::function<pictures::Canvas*(QWidget* page)>& place)
{
    auto* window = new windowfit::ScrollWindow(root);
    window->setObjectName(QLatin1String(name));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title);
    // The table at 1100 × 900, as it was laid out; it scrolls on a screen with less room.
    auto* page = new QWidget(window);
    page->setObjectName(QStringLiteral("page"));
    page->resize(1100, 900);
    pictures::Canvas* table = place(page);
    table->setObjectName(QStringLiteral("table"));
    table->setToolTip(tip);
    window->setWidget(page);
    window->resize(page->size());
    windowfit::fit(window, root, formFields(root));
    window->show();
    return window;
}

bool isUs(thermal::UnitSystem units) { return units == thermal::UnitSystem::US; }

pictures::Picture pipePicture(thermal::UnitSystem units)
{
    return isUs(units) ? pictures::Picture::PipeSizesUs : pictures::Picture::PipeSizes;
}

pictures::Picture foulingPicture(thermal::UnitSystem units)
{
    return isUs(units) ? pictures::Picture::FoulingFactorsUs : pictures::Picture::FoulingFactors;
}

QString pipeTip(thermal::UnitSystem units, bool picks)
{
    QString tip = isUs(units)
                      ? QStringLiteral("Standard pipe sizes, ASME B36.10M/B36.19M, in inches (the table's mm "
                                       "÷ 25.4): nominal pipe size NPS, outside diameter D_o, wall t "
                                       "(schedules 5S to XXS) and inside diameter D_i = D_o − 2t.")
                      : QStringLiteral("Standard pipe sizes, ASME B36.10M/B36.19M, in mm: nominal size DN, "
                                       "outside diameter D_o, wall t (schedules 5S to XXS) and inside "
                                       "diameter D_i = D_o − 2t.");
    if (picks)
        tip += QStringLiteral(" Click a row to use it as the inner or the outer pipe of the form.");
    return tip;
}

// The list under the pipe-size picture names its rows by NPS first in US customary units, as
// the US picture does.
QString pipeListHeading(thermal::UnitSystem units)
{
    return isUs(units) ? QStringLiteral("Every pipe of the table, by NPS, DN and schedule:")
                       : QStringLiteral("Every pipe of the table, by DN, NPS and schedule:");
}

QString foulingTip(thermal::UnitSystem units)
{
    return isUs(units) ? QStringLiteral("Typical fouling resistances, in h·ft²·°F/Btu: type one into R_fi or "
                                        "R_fo.")
                       : QStringLiteral("Typical fouling resistances, in m²K/W: type one into R_fi or "
                                        "R_fo.");
}

} // namespace

QWidget* chart(QWidget* root, UsePipe use, thermal::UnitSystem units)
{
    const bool picks = bool(use);
    return openWindow(root, "newwin", QStringLiteral("composite wall"), pipeTip(units, picks), [&](QWidget* page) {
        // The canvas is wider than the window, as the table was laid out for; the picture is
        // raised by 13 rows so that its heading band's empty top stays out of view.
        auto* table = new PipeTable(page, QSize(1400, 900), QPoint(0, -13), use, pipePicture(units));
        table->show();
        // Under the picture, whose last row ends at 713 on the page: every row of the table,
        // the sizes the picture lacks among them, named by DN, NPS and schedule.
        auto* heading = new QLabel(pipeListHeading(units), page);
        heading->setObjectName(QStringLiteral("pipe_list_heading"));
        heading->setGeometry(10, 718, 1080, 20);
        auto* list = new PipeList(page, std::move(use), units);
        list->setObjectName(QStringLiteral("pipe_list"));
        list->setGeometry(10, 740, 1080, 152);
        if (picks)
            list->setToolTip(QStringLiteral("Click a pipe to use it as the inner or the outer pipe of the form."));
        return table;
    });
}

QWidget* chart1(QWidget* root, thermal::UnitSystem units)
{
    return openWindow(root, "newwin1", QStringLiteral("fouling factors"), foulingTip(units),
                      [units](QWidget* page) {
                          return pictures::display(page, QSize(1000, 900), QPoint(0, 0), foulingPicture(units),
                                                   QPoint(0, 20));
                      });
}

void showUnits(QWidget* root, thermal::UnitSystem units)
{
    // Each table's window is a child of root's of its name, its canvas the page's "table".
    const auto tables = [root](const char* window) {
        QList<pictures::Canvas*> found;
        for (QWidget* w : root->findChildren<QWidget*>(QLatin1String(window), Qt::FindDirectChildrenOnly))
            if (auto* table = w->findChild<pictures::Canvas*>(QStringLiteral("table")))
                found.append(table);
        return found;
    };
    for (pictures::Canvas* table : tables("newwin")) {
        table->setPicture(pictures::decode(pictures::storedText(pipePicture(units))), table->offset);
        const auto* picker = dynamic_cast<PipeTable*>(table);
        table->setToolTip(pipeTip(units, picker && picker->picks()));
        QWidget* page = table->parentWidget();
        if (auto* heading = page->findChild<QLabel*>(QStringLiteral("pipe_list_heading")))
            heading->setText(pipeListHeading(units));
        if (auto* list = page->findChild<PipeList*>(QStringLiteral("pipe_list")))
            list->showUnits(units);
    }
    for (pictures::Canvas* table : tables("newwin1")) {
        table->setPicture(pictures::decode(pictures::storedText(foulingPicture(units))), table->offset);
        table->setToolTip(foulingTip(units));
    }
}

} // namespace reference
