#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

// What the spreadsheet host fixes and every side of the add-in must agree on:
// the value record, its type words, the type letters of registration, the
// limits on texts and arguments, how the host calls in and how entries are
// exported. Each fact is named here once; the rest of the code is the same on
// every target.

// How the host enters the add-in. 32-bit Windows hosts call worksheet
// functions, callbacks and the argument-array entry of the callback library
// with the callee-cleans convention; every other target has one convention.
#if defined(_WIN32) && (defined(__i386__) || defined(_M_IX86))
#define KORVA_CALL __stdcall
#else
#define KORVA_CALL
#endif

// What the add-in exports: on Windows each entry is exported under its plain
// name (the 32-bit link strips the callee-cleans @n decoration); elsewhere it
// is a symbol left visible.
#if defined(_WIN32)
#define KORVA_EXPORT __declspec(dllexport)
#else
#define KORVA_EXPORT __attribute__((visibility("default")))
#endif

// The two entries of the host's callback library. On Windows the add-in links
// them through an import library (our stand-in exports them itself).
#if defined(_WIN32) && defined(KORVA_BUILDING_CALLBACK_LIBRARY)
#define KORVA_HOST_ENTRY __declspec(dllexport)
#elif defined(_WIN32)
#define KORVA_HOST_ENTRY
#else
#define KORVA_HOST_ENTRY __attribute__((visibility("default")))
#endif

// The host's value record, laid out as the host lays it out for its own
// bitness. Only the members the add-in uses are named; the two placeholders
// give the union the size of the host's largest members.
struct XLOPER {
    union alignas(8) Value {
        double num;
        unsigned char* str;  // length-prefixed: first byte is the count that follows
        std::uint16_t err;
        std::int16_t w;
        struct {
            void* data;
            std::uint16_t rows;
            std::uint16_t columns;
        } arraySize;
        struct {
            void* refs;
            std::uintptr_t sheetId;
        } sheetRefSize;
    } val;
    std::uint16_t xltype;
};

#if UINTPTR_MAX > 0xFFFFFFFFu
static_assert(offsetof(XLOPER::Value, arraySize.rows) == 8, "64-bit hosts read an array's rows at offset 8");
static_assert(offsetof(XLOPER::Value, arraySize.columns) == 10, "64-bit hosts read an array's columns at offset 10");
static_assert(sizeof(XLOPER) == 24, "64-bit hosts use a 24-byte value record");
static_assert(offsetof(XLOPER, xltype) == 16, "64-bit hosts read the type word at offset 16");
#else
static_assert(offsetof(XLOPER::Value, arraySize.rows) == 4, "32-bit hosts read an array's rows at offset 4");
static_assert(offsetof(XLOPER::Value, arraySize.columns) == 6, "32-bit hosts read an array's columns at offset 6");
static_assert(sizeof(XLOPER) == 16, "32-bit hosts use a 16-byte value record");
static_assert(offsetof(XLOPER, xltype) == 8, "32-bit hosts read the type word at offset 8");
#endif
static_assert(offsetof(XLOPER, val) == 0, "the value comes first in the record");

// Type words of the value record.
inline constexpr std::uint16_t xltypeNum = 1;
inline constexpr std::uint16_t xltypeStr = 2;
inline constexpr std::uint16_t xltypeErr = 16;
inline constexpr std::uint16_t xltypeMulti = 64;  // rows x columns value records, row by row
inline constexpr std::uint16_t xltypeInt = 2048;
// Set beside the type word of a record the add-in allocated: the host reads
// it, then hands it back to the add-in's export xlAutoFree to release.
inline constexpr std::uint16_t xlbitDLLFree = 0x4000;
inline constexpr const char* autoFreeEntryName = "xlAutoFree";
// Most rows and columns an array record can say (its counts are 16 bits).
inline constexpr std::size_t maxArrayRows = 65535;
inline constexpr std::size_t maxArrayColumns = 65535;

// Error values of an error record: a wrong kind of argument, and a number
// the function cannot give.
inline constexpr std::uint16_t xlerrValue = 15;
inline constexpr std::uint16_t xlerrNum = 36;

// Type letters of a registration: the result, then one per argument.
inline constexpr char typeLetterRecord = 'R';   // the function answers a value record
inline constexpr char typeLetterValue = 'P';    // a value record that is never a reference: how an array is answered
inline constexpr char typeLetterDouble = 'B';   // a double passed by value
inline constexpr char typeLetterInteger = 'J';  // a signed 32-bit integer passed by value
inline constexpr char typeLetterText = 'D';     // a length-prefixed byte string passed by pointer

// What a text argument points at: the count (0-255), then that many bytes,
// with nothing promised after them.
using HostText = const unsigned char*;

// A text handed to the host carries its length in its first byte.
inline constexpr std::size_t maxHostTextLength = 255;
// A newly allocated host text: the count, then exactly that many bytes of
// `text`, cut to what the count byte can say.
inline std::unique_ptr<unsigned char[]> hostTextOf(std::string_view text) {
    const std::size_t length = std::min(text.size(), maxHostTextLength);
    auto buffer = std::make_unique<unsigned char[]>(length + 1);
    buffer[0] = static_cast<unsigned char>(length);
    std::memcpy(buffer.get() + 1, text.data(), length);
    return buffer;
}
// The host reads a text's bytes in its 8-bit Western code page, which agrees
// with Latin-1 on every character our texts use (the degree sign, the
// superscripts, the middle dot); a character outside it is shown as this.
inline constexpr unsigned char hostTextReplacement = '?';
// One result letter and at most 30 argument letters fit a type text.
inline constexpr int maxArgumentsPerFunction = 30;
// A register call of a 32-bit host carries at most 30 arguments: ten fixed
// ones and so at most 20 argument helps.
inline constexpr int maxRegisterArguments32 = 30;
inline constexpr int registerFixedArguments = 10;
inline constexpr int argumentHelpLimit32 = maxRegisterArguments32 - registerFixedArguments;
// Most arguments any host call takes.
inline constexpr int maxHostArguments = 255;

// The variants of each add-in come from one source and differ only here:
// KORVA32 and KORVAX32 serve 32-bit hosts and pass at most 20 argument helps
// per function; KORVA64 and KORVAX64 pass every help.
#if defined(KORVA_BUILD_KORVA32)
inline constexpr int argumentHelpLimit = argumentHelpLimit32;
#else
inline constexpr int argumentHelpLimit = maxHostArguments;
#endif
