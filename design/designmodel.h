#pragma once
// The design's pairings as the table shows them: the columns of the copied table
// (thermal::designTable), numbers with as many digits as one reads them by, every column sorted
// by its numbers rather than its text. The rows start in the search's order, the front first,
// and a sort is stable over that order.

#include "thermal/design.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace design {

// "DN 25 × 3.38 in DN 50 × 3.91": the inner pipe in the outer one.
QString pairingName(const thermal::DesignPairing& p);

// A number as the table and the chart show it: four significant digits without an exponent
// from 0.001 up to ten million, three with one outside that.
QString shownNumber(double x);

class DesignModel : public QAbstractTableModel {
  public:
    explicit DesignModel(QObject* parent);

    // Shows `result` (nullptr: nothing) in the order of the sort last asked for.
    void setResult(std::shared_ptr<const thermal::DesignResult> result);
    const std::shared_ptr<const thermal::DesignResult>& result() const { return result_; }
    // Grey text: the inputs have changed and fail, and the rows shown are the last search's.
    void setGreyed(bool greyed);
    bool greyed() const { return greyed_; }

    // The pairing (an index into result()->pairings) a row shows, and the row of a pairing.
    int pairingAt(int row) const { return order_[std::size_t(row)]; }
    int rowOf(int pairing) const;

    // The columns' titles: the copied table's header.
    static const QStringList& columns();
    // The same in `units`.
    static QStringList columns(thermal::UnitSystem units);
    // The result set is in `units` (thermal::shownIn); the walls and the titles follow them.
    void setUnits(thermal::UnitSystem units);
    // The "front" column, whose ascending order is the search's own (in a result with fins tried,
    // one further right: the "fins" column stands after "branches").
    static constexpr int frontColumn = 18;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int section, Qt::SortOrder order) override;
    // The section of the column the rows are sorted by, -1 where the result shown has no such
    // column (the fins of a bare result), and the order.
    int sortSection() const;
    Qt::SortOrder sortOrder() const { return sortOrder_; }

  private:
    // Whether the result shown tried fins: it has the "fins" column.
    bool fins() const;
    // The column a section of the header shows.
    int columnAt(int section) const;
    // The value sorted by in `column`: the number shown (none: an empty cell, sorted last either
    // way); the "out because" column sorts by its text.
    std::optional<double> key(const thermal::DesignPairing& p, int column) const;
    void arrange();

    std::shared_ptr<const thermal::DesignResult> result_;
    std::vector<int> order_; // the pairing of each row
    std::vector<int> rowOf_; // the row of each pairing
    int sortColumn_ = frontColumn;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    bool greyed_ = false;
    thermal::UnitSystem units_ = thermal::UnitSystem::SI;
};

} // namespace design
