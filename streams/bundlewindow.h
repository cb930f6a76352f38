#pragma once
// The "Tubes and fins" window: how many inner tubes the shell holds and the longitudinal fins on
// each (thermal/bundle.h), which the refined and Textbook models read; with "Classic" the controls
// stand disabled under a line that says why. As the Streams window, it holds no inputs of its
// own: it shows the texts it is given and reports each edit.

#include "thermal/bundle.h"
#include "thermal/streams.h"

#include <QWidget>

class QFormLayout;

class QLabel;
class QLineEdit;
class QSpinBox;

namespace streams {

class BundleWindow : public QWidget {
    Q_OBJECT
  public:
    // A top-level window of `root`, closed with it, showing `texts` for `model`.
    BundleWindow(QWidget* root, const thermal::BundleTexts& texts, thermal::Model model,
                 thermal::UnitSystem units = thermal::UnitSystem::SI);

    const thermal::BundleTexts& texts() const { return texts_; }
    // Shows `texts` (a case opened): no textsEdited() follows.
    void setTexts(const thermal::BundleTexts& texts);
    void setModel(thermal::Model model);
    // The fins' captions and tooltips in `units`; the texts follow by setTexts().
    void setUnits(thermal::UnitSystem units);
    // Outlines in red the controls of the inputs `fields` marks (thermal::bit(BundleInput)), and
    // clears the others.
    void mark(thermal::Marks fields);

  signals:
    void textsEdited();

  private:
    void showTexts();
    void refresh();
    void edited();

    thermal::BundleTexts texts_;
    thermal::Model model_ = thermal::Model::Classic;
    QSpinBox* tubes_;
    QSpinBox* fins_;
    QLineEdit* height_;
    QLineEdit* thickness_;
    QLabel* classicLine_;
    QFormLayout* rows_;
    bool showing_ = false;
};

// The main window's line beside "Tubes and fins…": thermal::summary, or with Classic
// "Classic: one bare tube".
QString bundleSummary(thermal::Model model, const thermal::BundleTexts& texts,
                      thermal::UnitSystem units = thermal::UnitSystem::SI);

} // namespace streams
