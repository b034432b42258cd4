/*
 * Fills the records that the companion's exports answer. Single answers overwrite the one static
 * PropertyRecord, and texts also overwrite the static text buffer, so an answer holds only until
 * the next call. Text is decoded from UTF-8 one code point at a time and written as counted
 * Latin-1 bytes, with any code point above 0xFF replaced. An array answer is built in one heap
 * block (head, cells, then the cells' texts) and marked so the host returns it to
 * releaseArrayRecord.
 */
#include "companion/property_record.h"

#include <algorithm>
#include <new>

#include "companion/outcome_errors.h"

namespace korva {

XLOPER PropertyRecord{};

namespace {

// One count byte followed by at most maxHostTextLength characters.
unsigned char recordText[maxHostTextLength + 1];

XLOPER* setErrorRecord(std::uint16_t error) {
    // Resetting the whole record first clears what the previous answer left in the union.
    PropertyRecord = XLOPER{};
    PropertyRecord.val.err = error;
    PropertyRecord.xltype = xltypeErr;
    return &PropertyRecord;
}

// The code point at `text[k]` (UTF-8), advancing k past it; a byte that
// starts no well-formed sequence stands for itself as unknown.
char32_t nextCodePoint(std::string_view text, std::size_t& k) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(k);
    // The length comes from the lead byte: 0xxxxxxx gives 1, 110xxxxx 2, 1110xxxx 3, 11110xxx 4,
    // and a continuation byte or 0xF8 and above gives 0. For 0xC3, 0xC3 >> 5 is 6, giving 2.
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // A sequence cut short by the end of the text is treated like a bad lead byte.
    if (length == 0 || k + length > text.size()) {
        ++k;
        return 0xFFFD;
    }
    // 0x7F >> length keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t n = 1; n < length; ++n) {
        if ((byte(k + n) & 0xC0) != 0x80) {
            // Only the lead byte is consumed, so the bytes after it are decoded afresh.
            ++k;
            return 0xFFFD;
        }
        code = (code << 6) | (byte(k + n) & 0x3F);
    }
    k += length;
    return code;
}

}  // namespace

XLOPER* setPropertyRecord(PropertyResult result) {
    PropertyRecord = XLOPER{};
    if (hasNumber(result.outcome)) {
        PropertyRecord.val.num = result.value;
        PropertyRecord.xltype = xltypeNum;
    } else {
        PropertyRecord.val.err = errorValueOf(result.outcome);
        PropertyRecord.xltype = xltypeErr;
    }
    return &PropertyRecord;
}

std::size_t writeHostText(std::string_view text, unsigned char* out) {
    std::size_t length = 0;
    bool cut = false;
    for (std::size_t k = 0; k < text.size();) {
        const char32_t code = nextCodePoint(text, k);
        // The check comes after the next code point is decoded, so only text that goes beyond
        // maxHostTextLength characters is cut; text of exactly that length is kept whole.
        if (length == maxHostTextLength) {
            cut = true;
            break;
        }
        // Code points up to 0xFF are their own Latin-1 bytes.
        out[1 + length++] = code <= 0xFF ? static_cast<unsigned char>(code) : hostTextReplacement;
    }
    if (cut) {
        // The last three of the maxHostTextLength characters become "...".
        std::fill_n(out + 1 + maxHostTextLength - 3, 3, static_cast<unsigned char>('.'));
    }
    out[0] = static_cast<unsigned char>(length);
    // Bytes written, the count byte included.
    return length + 1;
}

XLOPER* setTextRecord(std::string_view text) {
    writeHostText(text, recordText);
    PropertyRecord = XLOPER{};
    PropertyRecord.val.str = recordText;
    PropertyRecord.xltype = xltypeStr;
    return &PropertyRecord;
}

XLOPER* newArrayRecord(const ArrayAnswer& answer) {
    if (answer.cells.empty()) {
        // With no cells, the answer's own error value goes through the static record, or #NUM! if
        // it has none.
        return setErrorRecord(answer.error != 0 ? answer.error : xlerrNum);
    }
    if (answer.rows > maxArrayRows || answer.columns > maxArrayColumns ||
        answer.rows * answer.columns != answer.cells.size()) {
        return setErrorRecord(xlerrNum);
    }
    // The head, the cells, then the cells' texts, each at most a count byte
    // and as many bytes as its UTF-8 (no character grows in Latin-1).
    std::size_t bytes = (1 + answer.cells.size()) * sizeof(XLOPER);
    for (const ArrayCell& cell : answer.cells) {
        if (cell.kind == ArrayCell::Kind::text) {
            bytes += 1 + std::min(cell.text.size(), maxHostTextLength);
        }
    }
    void* block = ::operator new(bytes, std::nothrow);
    if (block == nullptr) {
        return setErrorRecord(xlerrNum);
    }
    // Each record is value-initialised in place, so the union bytes a cell does not set are zero.
    auto* head = new (block) XLOPER{};
    XLOPER* cells = head + 1;
    for (std::size_t k = 0; k < answer.cells.size(); ++k) {
        new (cells + k) XLOPER{};
    }
    // The texts start right after the last cell; each text cell points into this area.
    auto* texts = reinterpret_cast<unsigned char*>(cells + answer.cells.size());
    for (std::size_t k = 0; k < answer.cells.size(); ++k) {
        const ArrayCell& cell = answer.cells[k];
        switch (cell.kind) {
            case ArrayCell::Kind::number:
                cells[k].val.num = cell.number;
                cells[k].xltype = xltypeNum;
                break;
            case ArrayCell::Kind::text:
                cells[k].val.str = texts;
                cells[k].xltype = xltypeStr;
                // Advances by the count byte plus the characters written, which stays within the
                // room counted above.
                texts += writeHostText(cell.text, texts);
                break;
            case ArrayCell::Kind::error:
                cells[k].val.err = cell.error;
                cells[k].xltype = xltypeErr;
                break;
        }
    }
    // The head points at the cells in the same block, so releasing the head releases everything.
    head->val.arraySize.data = cells;
    head->val.arraySize.rows = static_cast<std::uint16_t>(answer.rows);
    head->val.arraySize.columns = static_cast<std::uint16_t>(answer.columns);
    head->xltype = xltypeMulti | xlbitDLLFree;
    return head;
}

void releaseArrayRecord(XLOPER* record) {
    // Only the exact type that newArrayRecord sets is released; the static record never carries
    // it.
    if (record == nullptr || record->xltype != (xltypeMulti | xlbitDLLFree)) {
        return;
    }
    // The records are trivially destructible: releasing the block is enough.
    ::operator delete(static_cast<void*>(record));
}

}  // namespace korva
