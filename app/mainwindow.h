#pragma once
// The main window: the fluid, the eight first-stage numbers, the configuration, and below them
// the second-stage form that "Enter inputs" builds.

#include "design/designwindow.h"
#include "exchanger/exchangerwindow.h"
#include "form/secondstage.h"
#include "streams/bundlewindow.h"
#include "streams/streamswindow.h"
#include "thermal/design.h"
#include "thermal/exchangertexts.h"
#include "thermal/units.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace app {

class CaseControl;
class ReportControl;

// The caption the window shows beside first-stage field `f` (L_i to v_o), as in "Length of inner
// tube, L_i(m)=".
QString firstStageCaption(thermal::Field f, thermal::UnitSystem units = thermal::UnitSystem::SI);

class MainWindow : public QWidget {
    Q_OBJECT
public:
    MainWindow();

    // Where the keyboard starts: the first field, L_i. Called again by a window that takes the
    // main window in, as the focus does not move with it.
    void focusFirstField();

    QString tkvar1() const; // the fluid: "Air" or "Water"
    QString tkvar2() const; // the configuration's text

    // "Enter inputs": replaces the form (and its results and pictures) by a new, empty form of
    // the configuration chosen now.
    void solve();

    form::SecondStageForm* currentForm() const { return form_; }
    // Takes the form (and its results and pictures) off the window, as before the first
    // "Enter inputs".
    void removeForm();
    // The first-stage fields and the fluid menu; the configuration menu.
    const form::FirstStage& firstStage() const { return firstStage_; }
    QComboBox* configurationMenu() const { return popupMenu1_; }
    // Open, save and recent cases, the title's file name and the question on closing.
    CaseControl* cases() const { return cases_; }
    // What a press of "Calculate Properties" would read now, the model and the streams with it,
    // in SI as the calculation reads them; nothing before the first form.
    std::optional<thermal::InputTexts> inputs() const;

    // The "Units" menu's system, in which every text is typed and every result shown; remembered
    // between runs. Setting it converts every text shown and held (switching back gives them back
    // as they were) and emits unitsChanged(), then inputsChanged().
    thermal::UnitSystem units() const { return units_; }
    void setUnits(thermal::UnitSystem units);
    QComboBox* unitsMenu() const { return unitsMenu_; }
    // What converts the texts on a switch, and remembers what each came from.
    thermal::UnitMemory& unitMemory() { return unitMemory_; }

    // The "Model" menu's model; setting it emits inputsChanged().
    thermal::Model model() const { return model_; }
    void setModel(thermal::Model model);
    // The tube material's menu text (thermal/materials.h); setting it emits inputsChanged(). The
    // menu is disabled with Classic, which always takes the default steel.
    QString material() const;
    void setMaterial(const QString& text);
    // The streams' own inputs, which the "Streams" window shows and edits, in units(); they start
    // as the fluid menu shows (thermal::startingStreams) and follow it until given streams of their
    // own. Setting them emits inputsChanged().
    const thermal::StreamsTexts& streams() const { return streams_; }
    void setStreams(const thermal::StreamsTexts& streams);
    // "Streams…": opens the "Streams" window, or raises it when it is open already.
    void openStreams();
    // The "Streams" window while it is open; nullptr otherwise.
    streams::StreamsWindow* streamsWindow() const { return streamsWindow_; }
    // The tubes and their fins, which the "Tubes and fins" window shows and edits; one bare tube
    // to start with. Setting them emits inputsChanged().
    const thermal::BundleTexts& bundle() const { return bundle_; }
    void setBundle(const thermal::BundleTexts& bundle);
    // "Tubes and fins…": opens its window, or raises it when it is open already.
    void openBundle();
    streams::BundleWindow* bundleWindow() const { return bundleWindow_; }

    // Opens the "Explore U" window, or raises it when it is open already.
    void explore();
    // The same for the "Exchanger" window.
    void exchanger();
    // The "Exchanger" window while it is open; nullptr otherwise.
    ::exchanger::ExchangerWindow* exchangerWindow() const { return exchanger_; }
    // Opens the help window (the "Help" button, F1), or raises it when it is open already.
    void help();
    // The help window while it is open; nullptr otherwise.
    QWidget* helpWindow() const { return help_; }
    // The "Explore U" window while it is open; nullptr otherwise.
    QWidget* exploreWindow() const { return explore_; }

    // The exchanger's inputs, in units(): those the exchanger window shows while it is open,
    // otherwise the last ones set (by a case opened); nothing when there are none.
    std::optional<thermal::ExchangerTexts> exchangerTexts() const;
    void setExchangerTexts(const std::optional<thermal::ExchangerTexts>& texts);

    // Opens the "Design" window, or raises it when it is open already.
    void design();
    // The design's inputs, in units(): those the "Design" window shows while it is open, otherwise
    // the last ones set (by a case opened, or the window's last); nothing when there are none.
    std::optional<thermal::DesignTexts> designTexts() const;
    void setDesignTexts(const std::optional<thermal::DesignTexts>& texts);
    // The "Design" window while it is open; nullptr otherwise.
    QWidget* designWindow() const { return design_; }
    // "Use this design": types `in` (SI) into the window, in its units, as a user would (the configuration menu,
    // "Enter inputs" where the form shown is of another configuration, the fields, the streams)
    // and presses "Calculate Properties"; the Exchanger window's texts then `exchanger`.
    void useDesign(const thermal::InputTexts& in, const thermal::ExchangerTexts& exchanger);

    // "Report…": the calculation sheet saved as PDF or printed.
    ReportControl* report() const { return report_; }

signals:
    // A field's text, the fluid, the configuration menu or the form shown has changed: what
    // inputs() returns, or what "Enter inputs" would show, may differ.
    void inputsChanged();
    // What exchangerTexts() returns may differ.
    void exchangerTextsChanged();
    // What designTexts() returns may differ.
    void designTextsChanged();
    // The Units menu's system has changed: every window shows its captions and results again.
    void unitsChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows the model and the streams: the summary, what the fluid menu and the velocity
    // fields read, the Streams window.
    void showStreams();
    // What the Exchanger window starts with when no case gave it texts: the main window's bulk
    // temperatures as the inlets.
    thermal::ExchangerTexts startingExchangerTexts() const;
    // What the design reads: the form's inputs, or before the first form the first stage's.
    thermal::InputTexts designInputs() const;
    // The design's inputs as the window starts them for what the main window gives, in units().
    thermal::DesignTexts startingDesignTexts();
    // The streams as they start for `fluid`, in units().
    thermal::StreamsTexts startingStreams(std::string_view fluid);
    // The first stage's captions and tooltips in units().
    void showUnits();
    void showExploreUnits();

    QComboBox* popupMenu_;
    QComboBox* popupMenu1_;
    form::FirstStage firstStage_;
    form::SecondStageForm* form_ = nullptr;
    QPointer<QWidget> explore_; // the "Explore U" window while it is open
    QPointer<::exchanger::ExchangerWindow> exchanger_;
    // The exchanger's inputs while its window is closed: set by a case, or the window's last.
    QPointer<QWidget> help_;    // the help window while it is open
    std::optional<thermal::ExchangerTexts> exchangerTexts_;
    // The same for the "Design" window and its inputs.
    QPointer<design::DesignWindow> design_;
    std::optional<thermal::DesignTexts> designTexts_;
    QComboBox* modelMenu_;
    QComboBox* materialMenu_;
    QLabel* streamsSummary_;
    thermal::Model model_ = thermal::Model::Classic;
    thermal::StreamsTexts streams_;
    QPointer<streams::StreamsWindow> streamsWindow_;
    QPushButton* bundleButton_;
    QLabel* bundleSummary_;
    thermal::BundleTexts bundle_;
    QPointer<streams::BundleWindow> bundleWindow_;
    // The streams' inputs the last press marked, marked again when the window opens.
    thermal::Marks streamMarks_;
    CaseControl* cases_;
    ReportControl* report_;
    QComboBox* unitsMenu_;
    thermal::UnitSystem units_ = thermal::UnitSystem::SI;
    thermal::UnitMemory unitMemory_;
    std::array<QLabel*, 8> captions_{}; // the first stage's, L_i to v_o
};

} // namespace app
