/*
 * Turns one spreadsheet-style function call into a name, numeric arguments and optional quoted
 * texts, and splits a file of such calls into numbered lines stripped of blanks and '#' comments.
 * parseCall drops a leading '=' and reads the name. It finds the matching ')' with
 * closingParenthesis, then walks the comma-separated arguments: quoted texts through quotedTextAt,
 * TRUE and FALSE as 1 and 0, and anything else checked by numberLength before from_chars converts
 * it. Every failure returns a CallParse that carries only a message built by joined and shortened
 * by openingOf. callLinesOf splits text already in memory, while callLinesFrom reads a stream with
 * a cap on line length; both pass each line through addCallLine.
 */
#include "command_line/call_parser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace korva {

namespace {

// isBlank matches the six whitespace characters of the C locale without depending on the current
// locale; isLetter also accepts '_', so a name may start with an underscore.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Length of the decimal number at the start of `text`: sign, digits with an
// optional point, optional exponent. 0 when there is none.
std::size_t numberLength(std::string_view text) {
    // Example: "-1.5e3K" gives 6, so the caller sees the trailing 'K'; "1e" gives 1, because an
    // exponent with no digits is left out; "." and "-" give 0, because no digits were seen.
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        ++at;
    }
    std::size_t digits = 0;
    while (at < text.size() && isDigit(text[at])) {
        ++at;
        ++digits;
    }
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && isDigit(text[at])) {
            ++at;
            ++digits;
        }
    }
    // The digit count covers both sides of the point, so ".5" and "5." are numbers but a bare
    // point is not.
    if (digits == 0) {
        return 0;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
            ++exponent;
        }
        const std::size_t exponentDigits = exponent;
        while (exponent < text.size() && isDigit(text[exponent])) {
            ++exponent;
        }
        // The exponent counts only when at least one digit follows 'e' and its sign.
        if (exponent > exponentDigits) {
            at = exponent;
        }
    }
    return at;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    // Folds only ASCII letters, which is enough for the ASCII words TRUE and FALSE.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// TRUE and FALSE as a spreadsheet hands them to a number argument.
std::optional<double> booleanValue(std::string_view piece) {
    // Tried before the number check, so "true" becomes 1.0 rather than being refused as not a
    // number.
    if (equalIgnoringCase(piece, "TRUE")) {
        return 1.0;
    }
    if (equalIgnoringCase(piece, "FALSE")) {
        return 0.0;
    }
    return std::nullopt;
}

CallParse failed(std::string error) {
    // Only the error is set; the call, notNumberAt and notNumberText keep their defaults.
    CallParse parse;
    parse.error = std::move(error);
    return parse;
}

// Where a line's comment starts: at its first '#' outside double quotes.
std::size_t commentStart(std::string_view line) {
    // Each quote flips the state, so a doubled quote inside a text flips it twice and leaves it
    // unchanged; a '#' in "a#b" is therefore kept.
    bool quoted = false;
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (line[at] == '"') {
            quoted = !quoted;
        } else if (line[at] == '#' && !quoted) {
            return at;
        }
    }
    return std::string_view::npos;
}

// The UTF-8 byte order mark, which some editors put at the start of a text file.
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// One line of a call file, added to `lines` unless it is blank or a comment.
void addCallLine(std::vector<CallLine>& lines, int lineNumber, std::string_view line) {
    // Only the first line of a file can carry the mark.
    if (lineNumber == 1 && line.starts_with(byteOrderMark)) {
        line.remove_prefix(byteOrderMark.size());
    }
    // The comment is cut off before trimming, so "HofTP(25, 10, 1)   # note" becomes "HofTP(25,
    // 10, 1)".
    line = trimmed(line.substr(0, commentStart(line)));
    if (!line.empty()) {
        lines.push_back({lineNumber, std::string(line)});
    }
}

// The text in double quotes at the start of `text` (which begins with the
// opening quote), a quote inside written twice. Answers the text and sets
// `length` to the characters it took, quotes included; nothing when the
// closing quote is missing.
std::optional<std::string> quotedTextAt(std::string_view text, std::size_t& length) {
    // Example: for the input "a""b",1 (the quotes included) the answer is a"b and length is 6,
    // both outer quotes counted.
    std::string inside;
    for (std::size_t at = 1; at < text.size(); ++at) {
        if (text[at] != '"') {
            inside += text[at];
        } else if (at + 1 < text.size() && text[at + 1] == '"') {
            inside += '"';
            ++at;
        } else {
            length = at + 1;
            return inside;
        }
    }
    return std::nullopt;
}

// The first characters of a text, for a message.
// A message from its parts, built in one string.
std::string joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts) {
        text += part;
    }
    return text;
}

// Keeps 20 characters, so a 25-character name appears as its first 20 followed by "...".
std::string openingOf(std::string_view text) {
    constexpr std::size_t shown = 20;
    return text.size() <= shown ? std::string(text) : std::string(text.substr(0, shown)) + "...";
}

// Where the parenthesis that opens `text` closes, quotes and nested
// parentheses skipped; npos when it never does.
std::size_t closingParenthesis(std::string_view text) {
    // The '(' at text[0] raises depth to 1; for "(a,(b))" the answer is 6. Parentheses inside
    // quotes are ignored, so an unclosed quote hides every later ')'.
    int depth = 0;
    bool quoted = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == '(') {
            ++depth;
        } else if (!quoted && c == ')' && --depth == 0) {
            return at;
        }
    }
    return std::string_view::npos;
}

}  // namespace

// A 100-character text appears as its first 60 characters followed by "... (100 characters)".
std::string shownText(std::string_view text) {
    constexpr std::size_t shown = 60;
    if (text.size() <= shown) {
        return std::string(text);
    }
    return std::string(text.substr(0, shown)) + "... (" + std::to_string(text.size()) + " characters)";
}

std::string cellTextOf(std::string_view bare) {
    // The typographic markers are several bytes each, so the size check compares the byte lengths
    // of both markers, not character counts.
    static constexpr std::pair<std::string_view, std::string_view> wrappers[] = {
        {"'", "'"}, {"\u2018", "\u2019"}, {"\u201C", "\u201D"}};
    // At most one wrapping pair is removed, and only when it both opens and closes the text.
    for (const auto& [open, close] : wrappers) {
        if (bare.size() >= open.size() + close.size() && bare.starts_with(open) && bare.ends_with(close)) {
            bare = bare.substr(open.size(), bare.size() - open.size() - close.size());
            break;
        }
    }
    std::string text = "\"";
    // Doubling each inner quote makes the result readable by quotedTextAt: 'a"b' becomes "a""b",
    // which reads back as a"b.
    for (const char c : bare) {
        text += c;
        if (c == '"') {
            text += '"';
        }
    }
    return text + "\"";
}

CallParse parseCall(std::string_view text) {
    text = trimmed(text);
    // Accepts the call as it is typed into a cell, with a leading '='.
    if (!text.empty() && text.front() == '=') {
        text = trimmed(text.substr(1));
    }
    if (text.empty()) {
        return failed("empty call; write it as in a cell, e.g. HofTP(25, 10, 1)");
    }
    std::size_t at = 0;
    // Digits may follow the first letter, as in HofTP2, but may not lead the name.
    if (!isLetter(text[0])) {
        return failed("a call starts with a function name, e.g. HofTP(25, 10, 1)");
    }
    while (at < text.size() && (isLetter(text[at]) || isDigit(text[at]))) {
        ++at;
    }
    CallParse parse;
    parse.call.name = std::string(text.substr(0, at));
    // The shortened name is used in every later message, so a very long name cannot swamp the
    // error text.
    const std::string name = openingOf(parse.call.name);
    std::string_view rest = trimmed(text.substr(at));
    if (rest.empty() || rest.front() != '(') {
        return failed("missing '(' after " + name);
    }
    // A text left open swallows the parentheses after it: the call then ends
    // at its last one, and the argument says which quote is missing.
    std::size_t close = closingParenthesis(rest);
    // Example: in F("a) the quote is never closed, so closingParenthesis finds nothing; because
    // the text ends in ')', that ')' closes the call and the argument loop then reports the
    // missing quote.
    if (close == std::string_view::npos && rest.back() == ')') {
        close = rest.size() - 1;
    }
    if (close == std::string_view::npos) {
        return failed("missing ')' at the end of the call to " + name);
    }
    // Anything after the closing ')', such as "*2" in HofTP(25, 10, 1)*2, is refused.
    if (const std::string_view after = trimmed(rest.substr(close + 1)); !after.empty()) {
        return failed("one call per line, no arithmetic: '" + openingOf(after) + "' follows the call to " + name +
                      "; write the call alone, e.g. HofTP(25, 10, 1), and work with its result");
    }
    std::string_view inside = trimmed(rest.substr(1, close - 1));
    // F() is a valid call with no arguments.
    if (inside.empty()) {
        parse.ok = true;
        return parse;
    }
    while (true) {
        // The position is 1-based for messages; the count is checked before each argument is read,
        // so at most maxCallArguments are accepted.
        const std::string position = std::to_string(parse.call.arguments.size() + 1);
        if (parse.call.arguments.size() == maxCallArguments) {
            return failed("too many arguments in the call to " + name);
        }
        inside = trimmed(inside);
        std::size_t comma = 0;
        if (!inside.empty() && inside.front() == '"') {
            std::size_t length = 0;
            std::optional<std::string> quoted = quotedTextAt(inside, length);
            if (!quoted) {
                return failed(joined({"argument ", position, " of ", name, ": the text ", openingOf(inside),
                                      R"( has no closing double quote; end it with " (and write a quote inside it twice, ""))"}));
            }
            if (quoted->size() > maxHostTextLength) {
                return failed(joined({"argument ", position, " of ", name, " is a text of ",
                                      std::to_string(quoted->size()), " bytes; a text argument holds at most ",
                                      std::to_string(maxHostTextLength), ": shorten it"}));
            }
            const std::string_view after = trimmed(inside.substr(length));
            if (!after.empty() && after.front() != ',') {
                return failed(joined({"argument ", position, " of ", name, ": '", openingOf(after),
                                      "' follows the text ", openingOf(inside.substr(0, length)),
                                      "; separate the arguments with commas"}));
            }
            // texts is kept parallel to arguments. For F(1, "a") it becomes {nullopt, "a"} and
            // arguments becomes {1, 0}: the 0 is a placeholder so that the indices line up.
            parse.call.texts.resize(parse.call.arguments.size());
            parse.call.texts.push_back(std::move(quoted));
            parse.call.arguments.push_back(0.0);
            inside = after;
            // after is either empty or starts with ',', so position 0 makes the substr below skip
            // the comma.
            comma = after.empty() ? std::string_view::npos : 0;
        } else {
            // An unquoted piece runs up to the next comma; a quote inside it has no special
            // meaning and fails the number check.
            comma = inside.find(',');
            const std::string_view piece = trimmed(inside.substr(0, comma));
            if (piece.empty()) {
                return failed(joined({"argument ", position, " of ", name, " is empty"}));
            }
            if (const std::optional<double> boolean = booleanValue(piece)) {
                parse.call.arguments.push_back(*boolean);
            } else {
                // The whole piece must be a number, so "25C" and "1e" are refused here.
                if (numberLength(piece) != piece.size()) {
                    // Whether it should have been a text in quotes is for the
                    // caller to say, who knows the argument's type.
                    CallParse notNumber = failed(
                        joined({"argument ", position, " of ", name, ", '", openingOf(piece), "', is not a number"}));
                    notNumber.call.name = parse.call.name;
                    // notNumberAt is the 0-based index of the argument; the name is kept so the
                    // caller can report the failure or read the argument as text.
                    notNumber.notNumberAt = parse.call.arguments.size();
                    notNumber.notNumberText = std::string(piece);
                    return notNumber;
                }
                // from_chars takes no '+'; the number has been checked to be one.
                const std::string_view digits = piece.front() == '+' ? piece.substr(1) : piece;
                double value = 0;
                const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
                // from_chars reports an out-of-range input such as "1e999"; the isfinite check
                // also refuses any infinite or NaN value.
                if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value)) {
                    return failed(joined({"argument ", position, " of ", name, ", '", openingOf(piece),
                                          "', is out of the range of a double"}));
                }
                parse.call.arguments.push_back(value);
            }
        }
        // The last argument has no comma after it. A trailing comma, as in F(1,), leaves an empty
        // piece and fails with "argument 2 is empty".
        if (comma == std::string_view::npos) {
            break;
        }
        inside = inside.substr(comma + 1);
    }
    // texts is padded to the length of arguments only when some argument was a text; otherwise it
    // stays empty.
    if (!parse.call.texts.empty()) {
        parse.call.texts.resize(parse.call.arguments.size());
    }
    parse.ok = true;
    return parse;
}

std::vector<CallLine> callLinesOf(std::string_view fileText) {
    std::vector<CallLine> lines;
    int lineNumber = 0;
    while (!fileText.empty()) {
        ++lineNumber;
        const std::size_t end = fileText.find('\n');
        addCallLine(lines, lineNumber, fileText.substr(0, end));
        fileText = end == std::string_view::npos ? std::string_view() : fileText.substr(end + 1);
    }
    return lines;
}

// Reads bytes straight from the stream buffer. With no buffer it returns an empty file and no
// error.
CallFile callLinesFrom(std::istream& in) {
    CallFile file;
    std::streambuf* const buffer = in.rdbuf();
    if (buffer == nullptr) {
        return file;
    }
    std::string line;
    for (int lineNumber = 1;; ++lineNumber) {
        line.clear();
        int c = buffer->sbumpc();
        // End of input at the start of a line ends the file, so a trailing newline adds no line.
        if (c == std::char_traits<char>::eof()) {
            return file;
        }
        for (; c != std::char_traits<char>::eof() && c != '\n'; c = buffer->sbumpc()) {
            // The check comes before each byte is appended, so a line of exactly maxCallLineLength
            // bytes is accepted. On the error, the lines already read stay in file.lines.
            if (line.size() == maxCallLineLength) {
                file.error = "line " + std::to_string(lineNumber) + " is longer than " +
                             std::to_string(maxCallLineLength) +
                             " bytes; a call file holds one call a line: is it a text file of calls?";
                return file;
            }
            line += static_cast<char>(c);
        }
        addCallLine(file.lines, lineNumber, line);
        // A last line without a newline is still added before returning.
        if (c == std::char_traits<char>::eof()) {
            return file;
        }
    }
}

}  // namespace korva
