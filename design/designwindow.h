#pragma once
// The "Design" window: these two streams and the exchanger's target, which pipes? Every pairing
// of the pipe table is sized (thermal/design.h) off the window's thread, on every core, anew on
// each edit of the window's inputs or of what it follows: the main window's fields and model, the
// Streams window's streams and the Exchanger window's question. It writes into none of them until
// "Use this design" types the selected pairing into the main window.

#include "thermal/design.h"

#include <QWidget>

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

class QComboBox;
class QElapsedTimer;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;

namespace design {

class DesignChart;
class DesignModel;

// What the window reads and asks of the main window.
struct Sources {
    // The main window's inputs as they stand: its fields, the configuration, the model and the
    // streams (the design reads the bulk temperatures, the roughness, the fluids).
    std::function<std::optional<thermal::InputTexts>()> inputs;
    // The Exchanger window's texts, or what it would start with.
    std::function<thermal::ExchangerTexts()> exchanger;
    // Types `inputs` into the main window as a user would and presses "Calculate Properties",
    // and sets the Exchanger window's texts to `exchanger` (the design's bank of hairpins).
    std::function<void(const thermal::InputTexts& inputs, const thermal::ExchangerTexts& exchanger)> use;
    // Opens the Exchanger window, where the target is asked.
    std::function<void()> openExchanger;
};

class DesignWindow : public QWidget {
    Q_OBJECT

  public:
    // A top-level window of `root`, closed with it, that starts from `texts`. With `followFlows` its
    // mass flows follow thermal::startingDesign of the main window's inputs until one is
    // typed, texts are set, or "Use this design" types the main window.
    // Its texts, and the exchanger's it is given, are typed in `units`, and its results shown in them.
    DesignWindow(QWidget* root, Sources sources, const thermal::DesignTexts& texts, bool followFlows = false,
                 thermal::UnitSystem units = thermal::UnitSystem::SI);

    // Converts the texts typed to `units` (by `memory`) and shows the result in them; a search
    // anew, where the texts read differ, at the next follow().
    void setUnits(thermal::UnitSystem units, thermal::UnitMemory& memory);
    ~DesignWindow() override;

    // Reads what the window follows and starts a search where anything the design reads has
    // changed: call it on every change of the main window's inputs or of the Exchanger's texts (its
    // bank's texts, which the design builds itself, not among them).
    void follow();

    // The window's own inputs as typed, and setting them all at once (a case opened). With
    // `followFlows` the mass flows follow the main window's again, as in a window just opened.
    thermal::DesignTexts texts() const;
    void setTexts(const thermal::DesignTexts& texts, bool followFlows = false);

    // The search shown: none before the first that finished; greyed while the inputs fail.
    const std::shared_ptr<const thermal::DesignResult>& result() const { return result_; }
    bool greyed() const { return greyed_; }
    QString message() const;
    // Whether a search is running whose result will be shown.
    bool searching() const { return searching_; }

    // The selected pairing (an index into result()->pairings); none without a selected row.
    std::optional<int> selectedPairing() const;
    // Selects the row of `pairing` in the table, as clicking its point on the chart does.
    void selectPairing(int pairing);

    // "Use this design", "Copy table" and "Copy image".
    void useDesign();
    void copyTable() const;
    void copyImage() const;

  signals:
    // One of the window's own inputs changed.
    void textsChanged();

  private:
    // What a search reads of everything it follows: equal keys search alike.
    struct Key {
        bool inputs = false; // whether the main window gave any
        thermal::Model model = thermal::Model::Classic;
        std::string fluid;
        std::string material; // the tube's: its wall's and fins' k, and the metal's density
        std::array<std::string, 4> fields; // T_bi, T_bo, e_i, e_o
        thermal::StreamsTexts streams;     // without their flows, which the design's replace
        thermal::ExchangerTexts exchanger;
        thermal::DesignTexts design;
        std::string tubes; // the Tubes and fins window's, where fins are tried
        bool operator==(const Key&) const = default;
    };
    struct Progress {
        std::atomic<int> done{0}, total{0};
    };
    struct Search {
        int generation;
        std::shared_ptr<Progress> progress;
        std::jthread thread;
    };

    Key keyOf(const std::optional<thermal::InputTexts>& in, const thermal::ExchangerTexts& exchanger) const;
    void showExchanger(const thermal::ExchangerTexts& t);
    // The bundle's menu, disabled with Classic, its tooltip saying why.
    void showBundle(const std::optional<thermal::InputTexts>& in);
    void start(thermal::Design design);
    void stopSearches();
    void finished(int generation, std::shared_ptr<const thermal::Design> design,
                  std::shared_ptr<const thermal::DesignResult> result);
    void showFailure(const QString& message);
    void showProgress();
    void updateUse();

    // The captions' units and the fields' tooltips.
    void showUnits();
    // The result in the table and the chart, in units_.
    void redraw();
    // The table's columns as wide as their titles and texts, for the result and units shown.
    void fitColumns();

    Sources sources_;
    thermal::UnitSystem units_ = thermal::UnitSystem::SI;
    std::vector<std::pair<QLabel*, thermal::Quantity>> unitLabels_;
    bool settingUp_ = false;
    bool flowsFollow_; // the mass flows follow the main window's starting ones
    std::optional<Key> key_; // of the last search started, or the last failure shown
    std::shared_ptr<const thermal::DesignResult> result_;
    std::shared_ptr<const thermal::DesignResult> shown_; // result_ in units_
    std::shared_ptr<const thermal::Design> design_; // the result's
    bool greyed_ = false;
    bool searching_ = false;
    int generation_ = 0; // of the newest search; results of any other are not shown
    std::list<Search> searches_;

    std::array<QLineEdit*, thermal::designInputCount> fields_{};
    QComboBox* bundle_;
    QLabel* exchanger_;
    QLabel* message_;
    QProgressBar* progress_;
    QTimer* progressTimer_;
    std::unique_ptr<QElapsedTimer> started_;
    DesignChart* chart_;
    QLabel* readout_;
    DesignModel* model_;
    QTableView* table_;
    // What the columns were last fitted to: whether fins were tried, and the units.
    std::pair<bool, thermal::UnitSystem> fitted_{false, thermal::UnitSystem::SI};
    QPushButton* use_;
};

} // namespace design
