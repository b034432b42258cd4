/*
 * Flattens the registration table into the per-function texts of the register calls. A first pass
 * counts entries so the list is reserved once. A second pass writes name, type letters,
 * comma-joined argument names, help and the capped argument helps, closing each group with an
 * empty entry.
 */
#include "addin/registration_strings.h"

#include <algorithm>
#include <new>

namespace korva {

namespace {

bool isEmptyRow(std::span<const RegistrationEntry> table, std::size_t row) {
    // Past the end counts as empty, so a table without closing rows still ends.
    return row >= table.size() || table[row].type == 0;
}

std::string textOf(const char* text) { return text == nullptr ? std::string() : std::string(text); }

// Number of argument rows of the function whose head row is `head`.
std::size_t argumentRowsAfter(std::span<const RegistrationEntry> table, std::size_t head) {
    std::size_t n = 0;
    while (!isEmptyRow(table, head + 1 + n)) {
        ++n;
    }
    return n;
}

}  // namespace

std::optional<RegistrationStrings> buildRegistrationStrings(
    std::span<const RegistrationEntry> table, int argumentHelpLimit) {
    // A negative limit keeps no helps.
    const auto helpLimit = static_cast<std::size_t>(std::max(argumentHelpLimit, 0));
    try {
        std::size_t count = 0;
        for (std::size_t head = 0; !isEmptyRow(table, head);
             head += argumentRowsAfter(table, head) + 2) {
            count += std::min(argumentRowsAfter(table, head), helpLimit) + 5;
        }
        RegistrationStrings strings;
        strings.reserve(count + 1);

        for (std::size_t head = 0; !isEmptyRow(table, head);) {
            const std::size_t n = argumentRowsAfter(table, head);
            strings.emplace_back(textOf(table[head].name));
            std::string typeText(1, table[head].type);
            std::string argumentText;
            // For head R and rows B, B, J named a, b, units: type text RBBJ, argument text
            // a,b,units.
            for (std::size_t k = 0; k < n; ++k) {
                typeText += table[head + 1 + k].type;
                if (k > 0) {
                    argumentText += ',';
                }
                argumentText += textOf(table[head + 1 + k].name);
            }
            // Checked after the texts are built; too many arguments drop the whole list.
            if (n > static_cast<std::size_t>(maxArgumentsPerFunction)) {
                return std::nullopt;
            }
            strings.emplace_back(std::move(typeText));
            strings.emplace_back(std::move(argumentText));
            strings.emplace_back(textOf(table[head].help));
            const std::size_t helps = std::min(n, helpLimit);
            for (std::size_t k = 0; k < helps; ++k) {
                std::string help = textOf(table[head + 1 + k].help);
                // With 25 arguments and limit 20, helps 0 to 19 are kept and the twentieth gets ",
                // etc.".
                if (helps < n && k + 1 == helps) {
                    help += ", etc.";
                }
                strings.emplace_back(std::move(help));
            }
            strings.emplace_back(std::nullopt);
            head += n + 2;
        }
        strings.emplace_back(std::nullopt);
        return strings;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace korva
