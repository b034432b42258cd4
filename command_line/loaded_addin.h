#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "command_line/call_parser.h"
#include "command_line/shared_library.h"
#include "command_line/spreadsheet_host.h"

namespace korva {

// An add-in file opened the way the spreadsheet opens one: loaded, our host
// installed behind the callback library, xlAutoOpen called.
struct LoadedAddin {
    SharedLibrary library;
    std::string path;
    bool loaded = false;
    // xlAutoOpen's answer: 1 when every function was registered.
    int openResult = 0;
    // Why it could not be loaded.
    std::string error;
};

// The host starts afresh with `settings`, `settings.addinPath` filled in
// from `path` (made absolute).
LoadedAddin openAddin(const std::string& path, HostSettings settings);

// Opens the add-in at `path` in the running host, as the spreadsheet opens a
// second one: what the add-ins already open registered stays, and the
// file-name operation answers this add-in's file.
LoadedAddin openAddinBeside(const std::string& path);

// Closes an add-in as the spreadsheet does: xlAutoClose, then its functions
// leave the host and its file is unloaded. Answers xlAutoClose's answer (1
// from an add-in without one), or 0 for an add-in that is not loaded.
int closeAddin(LoadedAddin& addin);

// One value as the function answered it: a number, a text (UTF-8) or an
// error value.
struct EvaluatedCell {
    double value = 0;
    std::string text;
    bool isText = false;
    std::uint16_t errorValue = 0;
};

struct Evaluation {
    bool ok = false;
    double value = 0;
    std::string error;
    // The error value the function answered (#VALUE! 15, #NUM! 36), 0 when
    // it answered a number.
    std::uint16_t errorValue = 0;
    // A text answer (ReasonOf's), in UTF-8.
    bool isText = false;
    std::string text;
    // An array answer: rows x columns cells, row by row; 0 rows otherwise.
    std::size_t rows = 0;
    std::size_t columns = 0;
    std::vector<EvaluatedCell> cells;
};

// Calls the registered function `call` names through its entry point in
// `addin`, which must be the add-in that registered it; the
// arguments passed as its type text says: numbers by value, texts as
// length-prefixed byte strings. A number, a text, an error value or an array
// comes back; an array the add-in marked for release is copied, then handed
// to the add-in's xlAutoFree, as the spreadsheet does.
Evaluation evaluateCall(const LoadedAddin& addin, const ParsedCall& call);

}  // namespace korva
