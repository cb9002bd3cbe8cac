/*
 * Turns raw record bytes into CSV lines. The constructor sorts each chosen field into a Kind once
 * and works out the UTF-8 text of every code-page byte. row then walks the columns and appends
 * each cell straight into the caller's buffer. Text, number and date cells stored in their usual
 * form are copied or transcoded without building a Value. For anything else, number and date
 * return false and row falls back to general, which decodes the field and prints it with
 * codec::toText. The writer keeps a reference to the schema, so the schema must outlive it.
 */
#include "DumpWriter.h"

#include "../MemoFile.h"
#include "Csv.h"

namespace xb::csv {

namespace {

// Blanks and NUL bytes both count as padding, so fields filled with zero bytes trim the same way
// as blank-filled ones.
bool padding(char c) {
    return c == ' ' || c == '\0';
}

bool digit(char c) {
    return c >= '0' && c <= '9';
}

// Whether the bytes need quoting in CSV; the characters that decide are ASCII in
// every code page we read.
bool needsQuotes(std::string_view s) {
    return s.find_first_of(",\"\r\n") != std::string_view::npos;
}

} // namespace

DumpWriter::DumpWriter(const Schema& schema, std::vector<int> columns, bool withDeleted,
                       std::shared_ptr<MemoFile> memo)
    : schema_(schema), withDeleted_(withDeleted), memo_(std::move(memo)) {
    // Decoding all 256 byte values once means decode can append a table entry for each non-ASCII
    // byte, instead of calling the code page for every cell.
    for (int b = 0; b < 256; ++b)
        utf8_[static_cast<size_t>(b)] =
            schema.codePage().decode(std::string(1, static_cast<char>(b)));
    for (int i : columns) {
        switch (schema.field(i).type) {
        case FieldType::Character:
            columns_.push_back({i, Kind::Text});
            break;
        case FieldType::Numeric:
        case FieldType::Float:
            columns_.push_back({i, Kind::Number});
            break;
        case FieldType::Date:
            // Only 8-byte date fields have the YYYYMMDD layout that date reads; any other length
            // goes to the general decoder.
            columns_.push_back({i, schema.field(i).length == 8 ? Kind::Date : Kind::Other});
            break;
        case FieldType::Logical:
            columns_.push_back({i, Kind::Logical});
            break;
        default:
            columns_.push_back({i, Kind::Other});
            break;
        }
    }
}

void DumpWriter::row(const char* record, std::string& out) const {
    bool first = true;
    for (const Column& c : columns_) {
        if (!first) out += ',';
        first = false;
        const FieldDef& f = schema_.field(c.field);
        const char* p = record + f.offset;
        switch (c.kind) {
        case Kind::Text:
            text(f, p, out);
            break;
        case Kind::Number:
            if (!number(f, p, out)) general(f, record, out);
            break;
        case Kind::Date:
            if (!date(p, out)) general(f, record, out);
            break;
        case Kind::Logical:
            // Upper- and lower-case T/Y print as T, and F/N print as F; any other byte, such as a
            // blank, leaves the cell empty.
            if (*p == 'T' || *p == 't' || *p == 'Y' || *p == 'y')
                out += 'T';
            else if (*p == 'F' || *p == 'f' || *p == 'N' || *p == 'n')
                out += 'F';
            break;
        case Kind::Other:
            general(f, record, out);
            break;
        }
    }
    // The deletion column is appended after the chosen fields. It is T when the record's first
    // byte is '*', and F otherwise.
    if (withDeleted_) {
        if (!first) out += ',';
        out += record[0] == '*' ? 'T' : 'F';
    }
    // Every line ends in CRLF, even when no columns were chosen.
    out += "\r\n";
}

void DumpWriter::text(const FieldDef& f, const char* p, std::string& out) const {
    auto n = static_cast<size_t>(f.length);
    // Only trailing blanks and NULs are dropped; leading ones stay, so " ab  " becomes " ab".
    while (n > 0 && padding(p[n - 1]))
        --n;
    std::string_view bytes(p, n);
    // Without a comma, quote or line break, the bytes are transcoded straight into out. Otherwise
    // the whole decoded string goes through quote.
    if (!needsQuotes(bytes)) return decode(bytes, out);
    out += quote(schema_.codePage().decode(bytes));
}

// Copies each run of bytes below 0x80 unchanged in one append, then adds the precomputed UTF-8 of
// the single byte that ended the run, and carries on after it.
void DumpWriter::decode(std::string_view bytes, std::string& out) const {
    size_t i = 0;
    while (i < bytes.size()) {
        // Runs of ASCII (most of any Polish text) go in one copy.
        size_t run = i;
        while (run < bytes.size() && static_cast<unsigned char>(bytes[run]) < 0x80)
            ++run;
        out.append(bytes.data() + i, run - i);
        if (run == bytes.size()) return;
        out += utf8_[static_cast<unsigned char>(bytes[run])];
        i = run + 1;
    }
}

// A number stored as the field's canonical text (optional '-', digits without a leading
// zero, exactly the field's decimals, at most 15 digits so that the double prints back
// the same) is its own dump text; false for anything else.
bool DumpWriter::number(const FieldDef& f, const char* p, std::string& out) const {
    // Example: a length-8 field with 2 decimals holding "  -12.50". Leading blanks end at b=2, the
    // sign is skipped, "12" gives two whole digits with no leading zero, and ".50" gives a
    // fraction of 2, equal to the decimals. Since 2+2 ≤ 15, "-12.50" is copied as is.
    auto n = static_cast<size_t>(f.length);
    size_t b = 0;
    while (b < n && padding(p[b]))
        ++b;
    while (n > b && padding(p[n - 1]))
        --n;
    // A field of only blanks or NULs is appended as nothing, which leaves an empty cell.
    if (b == n) return true; // blank: null, an empty cell
    size_t i = b;
    if (p[i] == '-') ++i;
    size_t whole = i;
    while (i < n && digit(p[i]))
        ++i;
    size_t wholeDigits = i - whole;
    // A lone "0" passes, but "007" or a sign with no digits fails and goes to the general decoder.
    if (wholeDigits == 0 || (wholeDigits > 1 && p[whole] == '0')) return false;
    size_t fraction = 0;
    if (i < n && p[i] == '.') {
        size_t at = ++i;
        while (i < n && digit(p[i]))
            ++i;
        fraction = i - at;
        // A point with no digits after it, as in "12.", is not canonical.
        if (fraction == 0) return false;
    }
    // Trailing characters, a fraction length other than the field's decimals, or more than 15
    // digits in all send the field to the general decoder.
    if (i != n || fraction != static_cast<size_t>(f.decimals) || wholeDigits + fraction > 15)
        return false;
    out.append(p + b, n - b);
    return true;
}

bool DumpWriter::date(const char* p, std::string& out) const {
    bool blank = true;
    for (int i = 0; i < 8; ++i)
        blank = blank && p[i] == ' ';
    // Eight blanks are a null date and give an empty cell. A mix of blanks and digits fails the
    // digit test below.
    if (blank) return true;
    for (int i = 0; i < 8; ++i)
        if (!digit(p[i])) return false;
    // The eight digits are read as a four-digit year, a two-digit month and a two-digit day, so
    // that Date::valid can check them.
    Date d{(p[0] - '0') * 1000 + (p[1] - '0') * 100 + (p[2] - '0') * 10 + (p[3] - '0'),
           (p[4] - '0') * 10 + (p[5] - '0'), (p[6] - '0') * 10 + (p[7] - '0')};
    // Any date that Date::valid rejects goes to general instead of being copied.
    if (!d.valid()) return false;
    // The stored YYYYMMDD bytes are written out as YYYY-MM-DD.
    out.append(p, 4);
    out += '-';
    out.append(p + 4, 2);
    out += '-';
    out.append(p + 6, 2);
    return true;
}

void DumpWriter::general(const FieldDef& f, const char* record, std::string& out) const {
    std::string_view raw(record + f.offset, static_cast<size_t>(f.length));
    // Memo-type fields are read through the memo file only when the writer was given one;
    // otherwise codec::decode handles them like any other field.
    Value v = memo_ && memoType(f.type) ? memo_->value(f, raw, schema_.codePage())
                                        : codec::decode(f, raw, schema_.codePage());
    out += quote(codec::toText(f, v));
}

} // namespace xb::csv
