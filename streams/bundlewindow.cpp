#include "streams/bundlewindow.h"

#include "form/style.h"
#include "form/tooltips.h"
#include "pictures/display.h"
#include "windowfit/windowfit.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace streams {
namespace {

QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

QString nameOf(thermal::BundleInput i) { return fromUtf8(thermal::nameOf(thermal::inputId(i))); }
QString captionOf(thermal::BundleInput i) { return fromUtf8(thermal::captionOf(thermal::inputId(i))); }

const char* const markStyle = "QLineEdit[failed=\"true\"], QSpinBox[failed=\"true\"]"
                              " { border: 2px solid #d00000; }";

} // namespace

QString bundleSummary(thermal::Model model, const thermal::BundleTexts& texts, thermal::UnitSystem units)
{
    if (model == thermal::Model::Classic)
        return QStringLiteral("Classic: one bare tube");
    return QString::fromStdString(thermal::summary(texts, units));
}

BundleWindow::BundleWindow(QWidget* root, const thermal::BundleTexts& texts, thermal::Model model,
                           thermal::UnitSystem units)
    : QWidget(root, Qt::Window), texts_(texts), model_(model)
{
    using thermal::BundleInput;
    setObjectName(QStringLiteral("bundle"));
    setWindowTitle(QStringLiteral("Tubes and fins"));
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet(QString::fromLatin1(markStyle));

    auto* layout = new QVBoxLayout(this);
    classicLine_ = new QLabel(QStringLiteral("The Classic model takes one bare tube: it reads none of these. Choose "
                                             "a refined model in the main window's Model menu to use them."),
                              this);
    classicLine_->setObjectName(QStringLiteral("bundle_classic_line"));
    classicLine_->setWordWrap(true);
    layout->addWidget(classicLine_);
    auto* rows = new QFormLayout;
    rows_ = rows;
    layout->addLayout(rows);
    const auto spin = [&](BundleInput i, int low, int high) {
        auto* box = new QSpinBox(this);
        box->setRange(low, high);
        box->setObjectName(nameOf(i));
        box->setAccessibleName(captionOf(i));
        connect(box, &QSpinBox::valueChanged, this, [this] { edited(); });
        rows->addRow(captionOf(i), box);
        return box;
    };
    const auto field = [&](BundleInput i) {
        auto* line = new QLineEdit(this);
        line->setObjectName(nameOf(i));
        line->setAccessibleName(captionOf(i));
        connect(line, &QLineEdit::textChanged, this, [this] { edited(); });
        rows->addRow(captionOf(i), line);
        return line;
    };
    tubes_ = spin(BundleInput::Tubes, 1, thermal::maxTubes);
    fins_ = spin(BundleInput::Fins, 0, thermal::maxFins);
    height_ = field(BundleInput::FinHeight);
    thickness_ = field(BundleInput::FinThickness);
    auto* note = new QLabel(QStringLiteral("Each tube is the form's inner tube; the inner stream splits equally over "
                                           "them. The fins stand on each tube's outside, of its material; the "
                                           "height from the tube's outside."),
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);
    // What the two kinds of annulus look like, drawn to scale: the window is laid out around it.
    auto* sections = new pictures::Canvas(this, pictures::pictureSize(pictures::Picture::BundleSections));
    sections->setObjectName(QStringLiteral("bundle_sections"));
    sections->setPicture(pictures::decode(pictures::storedText(pictures::Picture::BundleSections)), QPoint(0, 0));
    sections->setToolTip(QStringLiteral("A tube with 20 fins, and seven bare tubes, each in its shell, to scale."));
    layout->addWidget(sections);
    layout->addStretch();
    showTexts();
    setUnits(units);
    form::describe(this);
    adjustSize();
    windowfit::fit(this, root);
}

void BundleWindow::setTexts(const thermal::BundleTexts& texts)
{
    if (texts == texts_)
        return;
    texts_ = texts;
    showTexts();
}

void BundleWindow::setUnits(thermal::UnitSystem units)
{
    for (QLineEdit* field : {height_, thickness_}) {
        const thermal::InputId id = thermal::inputId(field == height_ ? thermal::BundleInput::FinHeight
                                                                      : thermal::BundleInput::FinThickness);
        const QString caption = fromUtf8(thermal::captionIn(thermal::captionOf(id), thermal::quantityOf(id), units));
        if (auto* label = qobject_cast<QLabel*>(rows_->labelForField(field)))
            label->setText(caption);
        field->setAccessibleName(caption);
        field->setToolTip(form::toolTip(field->objectName(), 0, units));
    }
}

void BundleWindow::setModel(thermal::Model model)
{
    model_ = model;
    refresh();
}

void BundleWindow::showTexts()
{
    showing_ = true;
    // A count that is not one the box takes (a case file's) shows as the box's nearest.
    tubes_->setValue(QString::fromStdString(texts_.tubes).toInt());
    fins_->setValue(QString::fromStdString(texts_.fins).toInt());
    if (height_->text() != QString::fromStdString(texts_.fin_height))
        height_->setText(QString::fromStdString(texts_.fin_height));
    if (thickness_->text() != QString::fromStdString(texts_.fin_thickness))
        thickness_->setText(QString::fromStdString(texts_.fin_thickness));
    showing_ = false;
    refresh();
}

void BundleWindow::edited()
{
    if (showing_)
        return;
    texts_.tubes = std::to_string(tubes_->value());
    texts_.fins = std::to_string(fins_->value());
    texts_.fin_height = height_->text().toStdString();
    texts_.fin_thickness = thickness_->text().toStdString();
    refresh();
    emit textsEdited();
}

void BundleWindow::refresh()
{
    const bool refined = model_ != thermal::Model::Classic;
    classicLine_->setVisible(!refined);
    tubes_->setEnabled(refined);
    fins_->setEnabled(refined);
    // The fins' size is read only where there are fins.
    height_->setEnabled(refined && fins_->value() > 0);
    thickness_->setEnabled(refined && fins_->value() > 0);
}

void BundleWindow::mark(thermal::Marks fields)
{
    using thermal::BundleInput;
    const std::pair<QWidget*, BundleInput> controls[] = {{tubes_, BundleInput::Tubes},
                                                         {fins_, BundleInput::Fins},
                                                         {height_, BundleInput::FinHeight},
                                                         {thickness_, BundleInput::FinThickness}};
    for (const auto& [control, input] : controls)
        form::markField(control, fields.test(thermal::inputId(input)));
}

} // namespace streams
