/*
 * Builds the cell tables of the two range functions. stateCells solves one state for every
 * property, gathers a (name, value, unit) row per property through the callback of wholeStateOf,
 * adds a phase row, then lays the rows out three columns wide or transposes them to three rows.
 * saturationCells checks the axis name and the step range, writes a heading row, then one row per
 * step: the stepped value, the other of T and p, and each table column. A step whose row cannot be
 * solved is filled with its error value, so every row keeps the same width.
 */
#include "companion/array_functions.h"

#include <cmath>
#include <optional>

#include "companion/outcome_errors.h"
#include "properties/property_functions.h"
#include "properties/saturation_row.h"
#include "properties/saturation_table.h"
#include "properties/whole_state.h"

namespace korva {

namespace {

ArrayCell numberCell(double value) { return {ArrayCell::Kind::number, value, {}, 0}; }
ArrayCell textCell(std::string text) { return {ArrayCell::Kind::text, 0, std::move(text), 0}; }
ArrayCell errorCell(std::uint16_t error) { return {ArrayCell::Kind::error, 0, {}, error}; }

ArrayAnswer errorAnswer(std::uint16_t error) {
    ArrayAnswer answer;
    answer.error = error;
    return answer;
}

// A number of the state, or the error value of the outcome that has none
// (#NUM! should an outcome without a number ever map to no error).
ArrayCell valueCell(const PropertyResult& result) {
    if (hasNumber(result.outcome)) {
        return numberCell(result.value);
    }
    const std::uint16_t error = errorValueOf(result.outcome);
    return errorCell(error != 0 ? error : xlerrNum);
}

// Only for names propertyNamed knows, such as the one-letter "T" and "P" used below, because its
// result is dereferenced directly.
const PropertyInfo& infoNamed(const char* name) { return infoOf(*propertyNamed(name)); }

std::string headingOf(const std::string& label, const char* unit) {
    // An empty unit gives the bare label; label "T" with unit "K" gives "T (K)".
    return *unit != '\0' ? label + " (" + unit + ")" : label;
}

// A column's cell of one row: a side's property, or the vapour's less the
// liquid's (the difference latentHeatOf makes).
ArrayCell columnCell(const SaturationRow& row, const SaturationColumn& column, UnitSystem units) {
    double value = 0;
    switch (column.side) {
    // A shared property, such as the other one of T and p, is read from the liquid state.
    case SaturationSide::liquid:
    case SaturationSide::shared:
        value = propertyOfState(row.liquid, column.property, units).value;
        break;
    case SaturationSide::vapour:
        value = propertyOfState(row.vapour, column.property, units).value;
        break;
    case SaturationSide::difference:
        value = propertyOfState(row.vapour, column.property, units).value -
                propertyOfState(row.liquid, column.property, units).value;
        break;
    }
    // Only the value is checked, not the outcome: a NaN from any side, or from the difference,
    // becomes a #NUM! cell.
    return std::isnan(value) ? errorCell(xlerrNum) : numberCell(value);
}

}  // namespace

ArrayAnswer stateCells(std::string_view inputs, double a, double b, UnitSystem units, bool across) {
    // An input pair with no code answers a single error value and no cells.
    const std::optional<InputPairCode> code = inputPairCoded(inputs);
    if (!code) {
        return errorAnswer(errorValueOf(Outcome::unknownInputPair));
    }
    // The arguments in the code's order ("hp": h first), every property from one solve.
    const double first = code->reversed ? b : a;
    const double second = code->reversed ? a : b;
    const SolvedState solved = solveStateFor(code->pair, first, second, units, everyProperty);
    std::vector<std::vector<ArrayCell>> rows;
    // One row per property plus the phase row.
    rows.reserve(propertyList.size() + 1);
    const StateSummary summary = wholeStateOf(
        solved, units, everyProperty.size(), propertyAtPlace, [&](std::size_t k, const PropertyResult& result) {
            // k indexes propertyList, so the rows follow the list's order and each row takes its
            // name and unit from that entry.
            const PropertyInfo& info = propertyList[k];
            rows.push_back({textCell(info.name), valueCell(result), textCell(unitSymbolOf(info.quantity, units))});
        });
    // Every state has a temperature: without one there is no state at all.
    if (!hasNumber(summary.outcome)) {
        return errorAnswer(errorValueOf(summary.outcome));
    }
    // The phase row's empty unit cell keeps it three cells wide, as the transpose below needs.
    rows.push_back({textCell("phase"), textCell(phaseText(summary.phase)), textCell("")});

    ArrayAnswer answer;
    // With N property rows plus the phase row, across gives 3 rows by N+1 columns and cell (r, c)
    // is rows[c][r]; otherwise N+1 rows by 3 columns, copied in order.
    answer.rows = across ? 3 : rows.size();
    answer.columns = across ? rows.size() : 3;
    for (std::size_t r = 0; r < answer.rows; ++r) {
        for (std::size_t c = 0; c < answer.columns; ++c) {
            answer.cells.push_back(across ? rows[c][r] : rows[r][c]);
        }
    }
    return answer;
}

ArrayAnswer saturationCells(std::string_view along, double from, double to, double step, UnitSystem units) {
    const std::optional<SaturationAlong> by = saturationAlongNamed(along);
    if (!by) {
        // An axis that is neither temperature nor pressure answers #VALUE! with no cells.
        return errorAnswer(xlerrValue);
    }
    const SaturationTableRows table = saturationTableRowsOf(from, to, step);
    if (table.refusal != SaturationTableRows::Refusal::none) {
        // Too many rows answers #NUM!; any other refusal of the range answers #VALUE!.
        return errorAnswer(table.refusal == SaturationTableRows::Refusal::tooManyRows ? xlerrNum : xlerrValue);
    }
    // The stepped quantity and the other one, each as a one-character C string for propertyNamed
    // and for the headings.
    const char letter = *by == SaturationAlong::temperature ? 'T' : 'P';
    const char other = letter == 'T' ? 'P' : 'T';
    const char byName[] = {letter, '\0'};
    const char otherName[] = {other, '\0'};
    const auto unitOf = [&](const char* name) { return unitSymbolOf(infoNamed(name).quantity, units); };

    ArrayAnswer answer;
    // The stepped value, the other of T and p, then one column per saturation column.
    answer.columns = 2 + std::size(saturationTableColumns);
    answer.cells.push_back(textCell(headingOf(byName, unitOf(byName))));
    answer.cells.push_back(textCell(headingOf(otherName, unitOf(otherName))));
    for (const SaturationColumn& column : saturationTableColumns) {
        answer.cells.push_back(textCell(headingOf(column.heading, unitSymbolOf(infoOf(column.property).quantity, units))));
    }

    const auto rowCount = static_cast<std::size_t>(table.count);
    for (std::size_t k = 0; k < rowCount; ++k) {
        // Each x is computed from `from` and k, not by adding step repeatedly, so rounding does
        // not build up along the table.
        const double x = from + static_cast<double>(k) * step;
        answer.cells.push_back(numberCell(x));
        const SaturationRow row = saturationRowOf(*by, x, units, true);
        if (!hasNumber(row.outcome)) {
            const ArrayCell cell = errorCell(errorValueOf(row.outcome));
            // The stepped value is already in the row, so columns - 1 copies of the error fill the
            // rest of it.
            answer.cells.insert(answer.cells.end(), answer.columns - 1, cell);
            continue;
        }
        // The other of T and p is read as a shared column of that property.
        answer.cells.push_back(columnCell(row, {*propertyNamed(otherName), SaturationSide::shared, otherName}, units));
        for (const SaturationColumn& column : saturationTableColumns) {
            answer.cells.push_back(columnCell(row, column, units));
        }
    }
    // The heading row plus one row per step, so that rows times columns equals the number of
    // cells, as newArrayRecord checks.
    answer.rows = 1 + rowCount;
    return answer;
}

}  // namespace korva
