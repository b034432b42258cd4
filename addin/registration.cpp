/*
 * Turns the registration table into one register call per function. The table is first flattened
 * into texts. Each group is copied into length-prefixed buffers, wrapped in string records and
 * passed with the module's file name through the argument-array host entry. Records and pointers
 * are sized once for the largest group and reused. Every failure ends in an alert and 0.
 */
#include "addin/registration.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "addin/alerts.h"
#include "addin/host_interface.h"
#include "addin/registration_strings.h"
#include "addin/spreadsheet_abi.h"

namespace korva {

namespace {

// The host's file-name record, given back through the host's free operation
// however registration ends.
struct ModuleName {
    XLOPER record{};
    bool asked = false;

    void ask() {
        HostCall(xlGetName, &record, 0);
        asked = true;
    }
    ModuleName() = default;
    ModuleName(const ModuleName&) = delete;
    ModuleName& operator=(const ModuleName&) = delete;
    // Copies are deleted so the host's record is freed once, also on the early returns of
    // registerFunctions.
    ~ModuleName() {
        if (asked) {
            HostCall(xlFree, nullptr, 1, &record);
        }
    }
};

// Entries of the largest group before its empty entry.
std::size_t largestGroup(const RegistrationStrings& strings) {
    // A run ends at each empty entry; the list's closing empty entry finds run at 0. Groups of 6
    // and 9 entries give 9.
    std::size_t largest = 0;
    std::size_t run = 0;
    for (const auto& entry : strings) {
        if (entry) {
            ++run;
        } else {
            largest = std::max(largest, run);
            run = 0;
        }
    }
    return largest;
}

}  // namespace

int registerFunctions(std::span<const RegistrationEntry> table) {
    try {
        const std::optional<RegistrationStrings> strings =
            buildRegistrationStrings(table, argumentHelpLimit);
        if (!strings) {
            alertBuildFailed();
            return 0;
        }
        const std::size_t largest = largestGroup(*strings);
        // A group holds 4 texts plus its helps, and the call adds 5 more fixed texts, so largest +
        // 5 records fit. With 3 helps: group 7, 12 records, 13 pointers with the name at 0.
        std::vector<XLOPER> records(largest + 5);
        std::vector<XLOPER*> pointers(largest + 6);

        ModuleName moduleName;
        moduleName.ask();
        pointers[0] = &moduleName.record;

        const std::string_view category(AddInTitle + 1);
        std::size_t at = 0;
        // Stops at the closing empty entry that buildRegistrationStrings appends after the last
        // group.
        while ((*strings)[at]) {
            const std::size_t helpsAt = at + 4;
            std::size_t helps = 0;
            while ((*strings)[helpsAt + helps]) {
                ++helps;
            }
            const std::string& name = *(*strings)[at];
            // Nine fixed texts in the host's register order; the name serves as both entry name
            // and worksheet name.
            const std::string_view texts[] = {
                name, *(*strings)[at + 1], name, *(*strings)[at + 2], "1", category, "", "",
                *(*strings)[at + 3]};

            std::vector<std::unique_ptr<unsigned char[]>> buffers;
            buffers.reserve(std::size(texts) + helps);
            for (const std::string_view text : texts) {
                buffers.push_back(hostTextOf(text));
            }
            for (std::size_t k = 0; k < helps; ++k) {
                buffers.push_back(hostTextOf(*(*strings)[helpsAt + k]));
            }
            for (std::size_t k = 0; k < buffers.size(); ++k) {
                records[k] = XLOPER{};
                records[k].xltype = xltypeStr;
                records[k].val.str = buffers[k].get();
                pointers[k + 1] = &records[k];
            }

            XLOPER registered{};
            const int code = HostCallV(xlfRegister, &registered,
                                       registerFixedArguments + static_cast<int>(helps),
                                       pointers.data());
            // The buffers must outlive the call, since the records point into them.
            buffers.clear();
            if (code != xlretSuccess) {
                alertRegisterFailed();
                return 0;
            }
            // Steps past the helps and the group's empty entry to the next name.
            at = helpsAt + helps + 1;
        }
        return 1;
    } catch (const std::bad_alloc&) {
        alertBuildFailed();
        return 0;
    }
}

}  // namespace korva
