#include "thermal/fluids/table.h"

#include "thermal/failure.h"
#include "thermal/number.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace thermal::fluids {
namespace {

// A table's cells as text: the header row and the rows after the comment block.
struct Cells {
    std::vector<std::string_view> header;
    std::vector<std::vector<std::string_view>> rows;
};

std::vector<std::string_view> split(std::string_view line) {
    std::vector<std::string_view> cells;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        cells.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) return cells;
        start = tab + 1;
    }
}

[[noreturn]] void malformed(std::string_view tsv, const std::string& what) {
    // The comment block's first line names the file.
    const std::string_view first = tsv.substr(0, tsv.find('\n'));
    throw Failure("the fluid table \"" + std::string(first.substr(first.find_first_not_of("# "))) +
                  "\" does not read: " + what);
}

Cells read(std::string_view tsv) {
    Cells cells;
    for (std::size_t start = 0; start < tsv.size();) {
        std::size_t end = tsv.find('\n', start);
        if (end == std::string_view::npos) end = tsv.size();
        const std::string_view line = tsv.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line.front() == '#') continue;
        if (cells.header.empty())
            cells.header = split(line);
        else
            cells.rows.push_back(split(line));
    }
    if (cells.header.empty() || cells.rows.empty()) malformed(tsv, "no rows");
    for (const auto& row : cells.rows)
        if (row.size() != cells.header.size()) malformed(tsv, "a row of another length");
    return cells;
}

double number(std::string_view tsv, std::string_view cell) {
    try {
        return readNumber(cell);
    } catch (const Failure&) {
        malformed(tsv, "\"" + std::string(cell) + "\" is not a number");
    }
}

void ascending(std::string_view tsv, const std::vector<double>& axis) {
    if (!std::is_sorted(axis.begin(), axis.end()) ||
        std::adjacent_find(axis.begin(), axis.end()) != axis.end())
        malformed(tsv, "an axis that does not ascend");
}

constexpr double kelvin = 273.15;

// ln μ beside μ: the viscosity is interpolated in its logarithm.
std::vector<double> logarithms(const std::vector<double>& values) {
    std::vector<double> logs(values.size());
    std::transform(values.begin(), values.end(), logs.begin(), [](double v) { return std::log(v); });
    return logs;
}

// locate() on an axis whose points lie `step` apart: at a point (v − front)/step is a whole
// number, and t is 0 there as well.
Bracket evenly(const std::vector<double>& axis, double step, double v) {
    const double u = (v - axis.front()) / step;
    const auto i = static_cast<std::size_t>(u);
    if (i + 1 >= axis.size()) return {axis.size() - 1, 0};
    return {i, u - static_cast<double>(i)};
}

} // namespace

Bracket locate(const std::vector<double>& axis, double v) {
    // The first point above v, less one: at a point, that point with t = 0.
    const auto above = std::upper_bound(axis.begin(), axis.end(), v);
    const auto i = static_cast<std::size_t>(above - axis.begin()) - 1;
    if (i + 1 == axis.size()) return {i, 0};
    return {i, (v - axis[i]) / (axis[i + 1] - axis[i])};
}

TemperatureTable::TemperatureTable(std::string_view tsv) {
    const Cells cells = read(tsv);
    const auto column = [&](std::string_view name) {
        const auto at = std::find(cells.header.begin(), cells.header.end(), name);
        if (at == cells.header.end()) malformed(tsv, "no column " + std::string(name));
        std::vector<double> values;
        for (const auto& row : cells.rows) {
            const double v = number(tsv, row[static_cast<std::size_t>(at - cells.header.begin())]);
            if (!(v > 0 && std::isfinite(v))) malformed(tsv, "a value that is not positive");
            values.push_back(v);
        }
        return values;
    };
    T_ = column("T_K");
    for (double& T : T_) T -= kelvin;
    ascending(tsv, T_);
    // The ends as shown (to the hundredth) and as the rows hold them, whichever lies outside.
    low_ = std::fmin(std::round(T_.front() * 100) / 100, T_.front());
    high_ = std::fmax(std::round(T_.back() * 100) / 100, T_.back());
    density_ = column("rho_kg_m3");
    specificHeat_ = column("cp_J_kgK");
    viscosity_ = column("mu_Pa_s");
    logViscosity_ = logarithms(viscosity_);
    conductivity_ = column("k_W_mK");
}

State TemperatureTable::at(double T) const {
    const Bracket b = locate(T_, std::clamp(T, T_.front(), T_.back()));
    const std::size_t i = b.i;
    const double t = b.t;
    if (t == 0) return {T, density_[i], viscosity_[i], specificHeat_[i], conductivity_[i], 0};
    const auto line = [&](const std::vector<double>& v) { return (1 - t) * v[i] + t * v[i + 1]; };
    return {T, line(density_), std::exp(line(logViscosity_)), line(specificHeat_), line(conductivity_),
            0};
}

SolutionTable::SolutionTable(const Files& files) {
    // Every property file has the same grid; the density's is read first and the others must match.
    const auto grid = [&](std::string_view tsv, double unit, std::vector<double>& cells) {
        const Cells c = read(tsv);
        std::vector<double> x, T;
        for (std::size_t j = 1; j < c.header.size(); ++j) x.push_back(number(tsv, c.header[j]));
        for (const auto& row : c.rows) {
            T.push_back(number(tsv, row[0]));
            for (std::size_t j = 1; j < row.size(); ++j) {
                const double v = number(tsv, row[j]);
                if (v == -1)
                    cells.push_back(std::numeric_limits<double>::quiet_NaN());
                else if (v > 0 && std::isfinite(v))
                    cells.push_back(v * unit);
                else
                    malformed(tsv, "a value that is not positive");
            }
        }
        ascending(tsv, x);
        ascending(tsv, T);
        if (x_.empty()) {
            x_ = x;
            T_ = T;
        } else if (x != x_ || T != T_) {
            malformed(tsv, "a grid unlike the density's");
        }
    };
    grid(files.density, 1, density_);
    grid(files.specificHeat, 1, specificHeat_);
    grid(files.conductivity, 1, conductivity_);
    grid(files.viscosity, files.viscosityUnit, viscosity_);
    logViscosity_ = logarithms(viscosity_);

    // Each column's cells run unbroken from its first up to the last row, alike in every file.
    const std::size_t columns = x_.size();
    for (std::size_t j = 0; j < columns; ++j) {
        std::size_t first = 0;
        while (first < T_.size() && std::isnan(density_[first * columns + j])) ++first;
        if (first == T_.size()) malformed(files.density, "a column without cells");
        for (std::size_t i = 0; i < T_.size(); ++i)
            for (const auto* v : {&density_, &specificHeat_, &conductivity_, &viscosity_})
                if (std::isnan((*v)[i * columns + j]) != (i < first))
                    malformed(files.density, "a gap among the cells");
        firstValid_.push_back(T_[first]);
    }

    // Rows 1 K apart are found by arithmetic rather than by search.
    step_ = T_.size() > 1 ? T_[1] - T_[0] : 0;
    for (std::size_t i = 0; i < T_.size(); ++i)
        if (T_[i] != T_[0] + static_cast<double>(i) * step_) step_ = 0;

    const Cells f = read(files.freezing);
    for (const auto& row : f.rows) {
        freezingX_.push_back(number(files.freezing, row[0]));
        freezingT_.push_back(number(files.freezing, row[1]));
    }
    ascending(files.freezing, freezingX_);
    if (freezingX_.front() != x_.front() || freezingX_.back() != x_.back())
        malformed(files.freezing, "fractions unlike the properties'");
}

SolutionTable::Mixture SolutionTable::mixture(double x) const {
    const Bracket c = locate(x_, x), f = locate(freezingX_, x);
    return {c,
            f.t == 0 ? freezingT_[f.i] : (1 - f.t) * freezingT_[f.i] + f.t * freezingT_[f.i + 1],
            c.t == 0 ? firstValid_[c.i] : std::max(firstValid_[c.i], firstValid_[c.i + 1])};
}

State SolutionTable::at(const Mixture& m, double T) const {
    const Bracket column = m.column, row = step_ != 0 ? evenly(T_, step_, T) : locate(T_, T);
    const double s = column.t, t = row.t;
    const std::size_t columns = x_.size();
    const std::size_t cell = row.i * columns + column.i;
    if (s == 0 && t == 0)
        return {T, density_[cell], viscosity_[cell], specificHeat_[cell], conductivity_[cell], 0};
    // The cells of weight 0 are not read: at the last row or column there is no next one.
    const auto plane = [&](const std::vector<double>& v) {
        double sum = (1 - t) * (1 - s) * v[cell];
        if (s != 0) sum += (1 - t) * s * v[cell + 1];
        if (t != 0) {
            sum += t * (1 - s) * v[cell + columns];
            if (s != 0) sum += t * s * v[cell + columns + 1];
        }
        return sum;
    };
    return {T, plane(density_), std::exp(plane(logViscosity_)), plane(specificHeat_),
            plane(conductivity_), 0};
}

} // namespace thermal::fluids
