#pragma once

#include <string>

#include <gtest/gtest.h>

#include "command_line/loaded_addin.h"
#include "command_line/spreadsheet_host.h"
#include "addin/spreadsheet_abi.h"

namespace korva {

// The add-in file of this test program's variant, opened once through our
// host; each test starts the host afresh and drives the add-in's exports.
inline const LoadedAddin& loadedAddin() {
    static const LoadedAddin addin = openAddin(KORVA_ADDIN_FILE, HostSettings{});
    return addin;
}

template <class Entry>
Entry addinEntry(const char* name) {
    const AnyEntry entry = findEntry(loadedAddin().library, name);
    EXPECT_NE(entry, nullptr) << "the add-in exports no " << name;
    return reinterpret_cast<Entry>(entry);
}

// A fresh host answering for the loaded add-in: nothing registered, no alert.
inline void restartHost(HostSettings settings = {}) {
    settings.addinPath = loadedAddin().path;
    startHost(std::move(settings));
}

// One register call of the loaded add-in against what the tables say it
// must be: the name, the type, argument and help texts, the category, and the
// ten fixed arguments beside the helps. `Expected` is either pair's table row.
template <class Expected>
void expectRegisteredAs(const RegisteredFunction& got, const Expected& f, const std::string& category) {
    EXPECT_EQ(got.module, loadedAddin().path);
    EXPECT_EQ(got.procedure, f.name);
    EXPECT_EQ(got.typeText, f.typeText);
    EXPECT_EQ(got.functionText, f.name);
    EXPECT_EQ(got.argumentText, f.argumentText);
    EXPECT_EQ(got.macroType, "1");
    EXPECT_EQ(got.category, category);
    EXPECT_EQ(got.shortcut, "");
    EXPECT_EQ(got.helpTopic, "");
    EXPECT_EQ(got.functionHelp, f.functionHelp);
    EXPECT_EQ(got.argumentHelps, f.argumentHelps);
    EXPECT_EQ(got.registerArguments, static_cast<int>(10 + f.argumentHelps.size()));
}

class AddinTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(loadedAddin().loaded) << loadedAddin().error;
    }
    void SetUp() override { restartHost(); }
};

}  // namespace korva
