#include "design/designmodel.h"

#include "thermal/pipes.h"

#include <QApplication>
#include <QFont>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace design {
namespace {

enum Column {
    InnerDn, InnerNps, InnerT, OuterDn, OuterNps, OuterT, V_i, V_o, Ui, Uo, L, Hairpins, Branches, OverDesign, DP_i, DP_o,
    Power,
    Steel, Front, Why,
    // Shown after Branches where fins were tried, else not at all.
    Fins,
    ColumnCount
};
static_assert(Front == DesignModel::frontColumn);
constexpr int finsSection = Branches + 1;

const thermal::PipeRow& row(int index) { return thermal::pipeRows()[std::size_t(index)]; }

QString utf(const std::string& t) { return QString::fromStdString(t); }

// The header of the copied table of a result with fins tried or not.
QStringList header(thermal::UnitSystem units, bool fins)
{
    thermal::DesignResult empty;
    empty.fins = fins;
    const std::string table = thermal::designTable(empty, units);
    return utf(table.substr(0, table.find('\n'))).split(QLatin1Char('\t'));
}

} // namespace

QString pairingName(const thermal::DesignPairing& p)
{
    const auto pipe = [](const thermal::PipeRow& r) {
        return QStringLiteral("DN %1 × %2").arg(r.dn).arg(utf(thermal::formatHundredths(r.tHundredths)));
    };
    const QString name = pipe(row(p.inner)) + QStringLiteral(" in ") + pipe(row(p.outer));
    return p.bundle.bare() ? name : name + QStringLiteral(", ") + utf(thermal::summary(p.bundle));
}

QString shownNumber(double x)
{
    if (x == 0)
        return QStringLiteral("0");
    const int magnitude = int(std::floor(std::log10(std::fabs(x))));
    if (magnitude < -3 || magnitude >= 7)
        return QString::number(x, 'g', 3);
    return QString::number(x, 'f', std::max(0, 3 - magnitude));
}

DesignModel::DesignModel(QObject* parent) : QAbstractTableModel(parent) {}

const QStringList& DesignModel::columns()
{
    // The header of the copied table, so that the two never name a column differently.
    static const QStringList titles = header(thermal::UnitSystem::SI, false);
    return titles;
}

QStringList DesignModel::columns(thermal::UnitSystem units)
{
    if (units == thermal::UnitSystem::SI)
        return columns();
    return header(units, false);
}

bool DesignModel::fins() const
{
    return result_ && result_->fins;
}

int DesignModel::columnAt(int section) const
{
    if (!fins() || section < finsSection)
        return section;
    return section == finsSection ? Fins : section - 1;
}

int DesignModel::sortSection() const
{
    if (sortColumn_ == Fins)
        return fins() ? finsSection : -1;
    return !fins() || sortColumn_ < finsSection ? sortColumn_ : sortColumn_ + 1;
}

void DesignModel::setUnits(thermal::UnitSystem units)
{
    if (units == units_)
        return;
    units_ = units;
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void DesignModel::setResult(std::shared_ptr<const thermal::DesignResult> result)
{
    beginResetModel();
    result_ = std::move(result);
    arrange();
    endResetModel();
}

void DesignModel::setGreyed(bool greyed)
{
    if (greyed == greyed_)
        return;
    greyed_ = greyed;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::ForegroundRole});
}

int DesignModel::rowOf(int pairing) const
{
    return pairing >= 0 && std::size_t(pairing) < rowOf_.size() ? rowOf_[std::size_t(pairing)] : -1;
}

int DesignModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !result_ ? 0 : int(result_->pairings.size());
}

int DesignModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : fins() ? ColumnCount : ColumnCount - 1;
}

std::optional<double> DesignModel::key(const thermal::DesignPairing& p, int column) const
{
    const auto maybe = [](const thermal::Maybe& m) { return m ? std::optional<double>(*m) : std::nullopt; };
    switch (column) {
    case InnerDn: return row(p.inner).dn;
    // NPS sorts as its size: the DN, then the wall within one DN.
    case InnerNps: return row(p.inner).dn + row(p.inner).tHundredths / 1e6;
    case OuterNps: return row(p.outer).dn + row(p.outer).tHundredths / 1e6;
    case InnerT: return thermal::fromSI(thermal::Quantity::SmallLength, units_, row(p.inner).tHundredths / 100.0);
    case OuterDn: return row(p.outer).dn;
    case OuterT: return thermal::fromSI(thermal::Quantity::SmallLength, units_, row(p.outer).tHundredths / 100.0);
    case V_i: return maybe(p.v_i);
    case V_o: return maybe(p.v_o);
    case Ui: return maybe(p.Ui);
    case Uo: return maybe(p.Uo);
    case L: return maybe(p.L);
    case Hairpins: return maybe(p.hairpins);
    // The inner stream's branches, then the annulus's.
    case Branches: return p.hairpins ? std::optional<double>(p.inner_branches * 10 + p.annulus_branches) : std::nullopt;
    case OverDesign: return p.overDesign ? std::optional<double>(*p.overDesign * 100) : std::nullopt;
    case DP_i: return maybe(p.dP_i);
    case DP_o: return maybe(p.dP_o);
    case Power: return maybe(p.power);
    case Steel: return maybe(p.steel);
    case Front: return p.front ? 0 : 1; // the front first, as the search lists it
    // By the fins a tube, then their height (under a metre).
    case Fins: return p.bundle.fins + p.bundle.height;
    default: return std::nullopt;
    }
}

QVariant DesignModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !result_)
        return {};
    const thermal::DesignPairing& p = result_->pairings[std::size_t(pairingAt(index.row()))];
    const int column = columnAt(index.column());
    switch (role) {
    case Qt::DisplayRole: {
        if (column == Why)
            return utf(p.why);
        if (column == Fins)
            return utf(thermal::finsText(p, units_));
        if (column == Front)
            return p.front ? QStringLiteral("yes") : QString();
        if (column == InnerNps || column == OuterNps)
            return utf(thermal::npsName(row(column == InnerNps ? p.inner : p.outer)));
        if ((column == InnerT || column == OuterT) && units_ == thermal::UnitSystem::SI)
            return utf(thermal::formatHundredths(row(column == InnerT ? p.inner : p.outer).tHundredths));
        const std::optional<double> x = key(p, column);
        if (!x)
            return QString();
        if (column == Branches)
            return utf(thermal::branchesText(p));
        if (column == InnerDn || column == OuterDn || column == Hairpins)
            return QString::number(*x, 'f', 0);
        if (column == OverDesign)
            return QString::number(*x, 'f', 1);
        return shownNumber(*x);
    }
    case Qt::ToolTipRole:
        if (column == Why && !p.why.empty())
            return utf(p.why);
        return {};
    case Qt::TextAlignmentRole:
        return column == Why || column == Front || column == InnerNps || column == OuterNps || column == Fins
                   ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                   : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        if (greyed_)
            return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
        return {};
    case Qt::FontRole:
        if (p.front) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

QVariant DesignModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount()) {
        const QString caption = !fins() ? (units_ == thermal::UnitSystem::SI ? columns()[section] : columns(units_)[section])
                                        : header(units_, true)[section];
        // The mass is of the tube's material: "metal (kg)" where it is not a steel.
        if (columnAt(section) == Steel && result_)
            return QString(caption).replace(QStringLiteral("steel"),
                                            QString::fromUtf8(thermal::entry(result_->material).word.data()));
        return caption;
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

void DesignModel::sort(int section, Qt::SortOrder order)
{
    if (section < 0 || section >= columnCount())
        return;
    sortColumn_ = columnAt(section);
    sortOrder_ = order;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList persistent = persistentIndexList();
    std::vector<int> pairings;
    pairings.reserve(std::size_t(persistent.size()));
    for (const QModelIndex& i : persistent)
        pairings.push_back(pairingAt(i.row()));
    arrange();
    for (qsizetype k = 0; k < persistent.size(); ++k)
        changePersistentIndex(persistent[k], index(rowOf(pairings[std::size_t(k)]), persistent[k].column()));
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void DesignModel::arrange()
{
    const std::size_t n = result_ ? result_->pairings.size() : 0;
    order_.resize(n);
    std::iota(order_.begin(), order_.end(), 0);
    if (n > 0) {
        const std::vector<thermal::DesignPairing>& pairings = result_->pairings;
        const bool ascending = sortOrder_ == Qt::AscendingOrder;
        // Stable over the search's order, with empty cells last whichever way.
        if (sortColumn_ == Why) {
            std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
                const std::string& x = pairings[std::size_t(a)].why;
                const std::string& y = pairings[std::size_t(b)].why;
                if (x.empty() || y.empty())
                    return !x.empty() && y.empty();
                return ascending ? x < y : y < x;
            });
        } else {
            std::vector<std::optional<double>> keys(n);
            for (std::size_t i = 0; i < n; ++i)
                keys[i] = key(pairings[i], sortColumn_);
            std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
                const std::optional<double>& x = keys[std::size_t(a)];
                const std::optional<double>& y = keys[std::size_t(b)];
                if (!x || !y)
                    return x && !y;
                return ascending ? *x < *y : *y < *x;
            });
        }
    }
    rowOf_.assign(n, -1);
    for (std::size_t r = 0; r < n; ++r)
        rowOf_[std::size_t(order_[r])] = int(r);
}

} // namespace design
