// The vCard reader and writer. Phones and mail programs write every version
// and many dialects of it; the reader takes what they write and names, by
// its first line, any card it cannot take whole, never guessing a day.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <string_view>

#include "core/people.h"
#include "core/vcard_rest.h"

namespace velumar::core {

Person::Person() = default;
Person::Person(const Person&) = default;
Person::Person(Person&&) noexcept = default;
Person& Person::operator=(const Person&) = default;
Person& Person::operator=(Person&&) noexcept = default;
Person::~Person() = default;

namespace {

// A logical line longer than this (a photo of tens of megabytes) makes its
// card unread rather than the memory of the program its hostage.
constexpr std::size_t MaxLogicalLine = 8u * 1024 * 1024;
// An AGENT's card inside a card inside a card...: deeper than this, the
// outer card is not read.
constexpr int MaxNesting = 8;

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool Same(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    return true;
}

std::string UpperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = Upper(c);
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// ---- characters

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The length of the well-formed UTF-8 sequence at `at`, 0 when there is none.
std::size_t Utf8Length(std::string_view s, std::size_t at) {
    const auto b0 = static_cast<unsigned char>(s[at]);
    if (b0 < 0x80) return 1;
    std::size_t n;
    char32_t min;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2;
        min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3;
        min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    if (at + n > s.size()) return 0;
    char32_t c = b0 & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i) {
        const auto b = static_cast<unsigned char>(s[at + i]);
        if ((b & 0xC0) != 0x80) return 0;
        c = (c << 6) | (b & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return n;
}

bool IsUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t n = Utf8Length(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// windows-1252's 0x80-0x9F; the five bytes it leaves undefined map to the
// C1 control of the same value, as ISO-8859-1 has them.
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// windows-1252 bytes as UTF-8.
std::string FromCp1252(std::string_view s) {
    std::string out;
    out.reserve(s.size() + s.size() / 4);
    for (const char ch : s) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out += ch;
        } else if (b < 0xA0) {
            AppendUtf8(out, Cp1252High[b - 0x80]);
        } else {
            AppendUtf8(out, b);
        }
    }
    return out;
}

// ISO-8859-1 is read as windows-1252, as web browsers read it: what mail
// programs label "Latin-1" is that in practice (its quotes and euro sign),
// and its C1 controls have no place in a name.
enum class Charset { Utf8, Cp1252, Unknown };

Charset CharsetNamed(std::string_view name) {
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
    if (Same(name, "UTF-8") || Same(name, "UTF8") || Same(name, "US-ASCII") || Same(name, "ASCII")) return Charset::Utf8;
    if (Same(name, "WINDOWS-1252") || Same(name, "CP1252") || Same(name, "WIN-1252")) return Charset::Cp1252;
    if (Same(name, "ISO-8859-1") || Same(name, "ISO8859-1") || Same(name, "LATIN1") || Same(name, "ISO_8859-1"))
        return Charset::Cp1252;
    return Charset::Unknown;
}

// The value's bytes as UTF-8: as the charset says; bytes that are not
// UTF-8 where they should be (or of a charset we do not know) are taken as
// windows-1252, the one most such files were written in, so that a name is
// never a row of replacement characters or a broken string.
std::string ToUtf8(std::string_view bytes, Charset charset) {
    if (charset == Charset::Cp1252) return FromCp1252(bytes);
    if (IsUtf8(bytes)) return std::string(bytes);
    return FromCp1252(bytes);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Upper(c);
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Soft line breaks are gone already (the line was joined at them); what
// stays of a line break inside the text is a real one.
std::string DecodeQuotedPrintable(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '=' && i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Line breaks inside a value (from QUOTED-PRINTABLE) as vCard writes them.
std::string EscapeLineBreaks(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r') {
            out += "\\n";
            if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
        } else if (s[i] == '\n') {
            out += "\\n";
        } else {
            out += s[i];
        }
    }
    return out;
}

// A text value without its escapes; line breaks become spaces (a name is
// one line).
std::string Unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            const char next = s[i + 1];
            if (next == 'n' || next == 'N') {
                out += ' ';
                ++i;
                continue;
            }
            if (next == ',' || next == ';' || next == '\\' || next == ':') {
                out += next;
                ++i;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

std::string Escape(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 8);
    for (const char c : s) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case ',': out += "\\,"; break;
            case ';': out += "\\;"; break;
            case '\n': out += "\\n"; break;
            case '\r': break;
            default: out += c;
        }
    }
    return out;
}

// The components of a structured value (N), split at the semicolons that
// are not escaped, each without its escapes, its commas (several given
// names, say) as spaces.
std::vector<std::string> Components(std::string_view value) {
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\' && i + 1 < value.size()) {
            parts.back() += value[i];
            parts.back() += value[i + 1];
            ++i;
        } else if (c == ';') {
            parts.emplace_back();
        } else if (c == ',') {
            parts.back() += ' ';
        } else {
            parts.back() += c;
        }
    }
    for (auto& p : parts) p = std::string(Trim(Unescape(p)));
    return parts;
}

// A name or a label is one line of UTF-8 text: control characters (a lone CR, a
// tab) become spaces, and the ends are trimmed.
std::string OneLine(std::string_view text) {
    // UTF-8 whatever the property said of itself (a base64 "name").
    std::string out = ToUtf8(text, Charset::Unknown);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return std::string(Trim(out));
}

std::string JoinNames(std::initializer_list<std::string_view> names) {
    std::string out;
    for (std::string_view n : names) {
        n = Trim(n);
        if (n.empty()) continue;
        if (!out.empty()) out += ' ';
        out += n;
    }
    return out;
}

// ---- dates

bool Digits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int Number(std::string_view s) {
    int n = 0;
    for (const char c : s) n = n * 10 + (c - '0');
    return n;
}

// The day of a date or date-time value; nullopt where it is none of the
// shapes phones write, or a day that does not exist.
std::optional<PartialDate> ParseDate(std::string_view value, std::optional<int> omitYear) {
    value = Trim(value);
    if (const auto t = value.find_first_of("Tt "); t != std::string_view::npos) value = value.substr(0, t);
    PartialDate d;
    if (value.size() == 10 && value[4] == '-' && value[7] == '-' && Digits(value.substr(0, 4)) &&
        Digits(value.substr(5, 2)) && Digits(value.substr(8, 2))) {
        d = {Number(value.substr(0, 4)), Number(value.substr(5, 2)), Number(value.substr(8, 2))};
    } else if (value.size() == 8 && Digits(value)) {
        d = {Number(value.substr(0, 4)), Number(value.substr(4, 2)), Number(value.substr(6, 2))};
    } else if (value.size() == 7 && value.starts_with("--") && value[4] == '-' && Digits(value.substr(2, 2)) &&
               Digits(value.substr(5, 2))) {
        d = {0, Number(value.substr(2, 2)), Number(value.substr(5, 2))};
    } else if (value.size() == 6 && value.starts_with("--") && Digits(value.substr(2))) {
        d = {0, Number(value.substr(2, 2)), Number(value.substr(4, 2))};
    } else {
        return std::nullopt;
    }
    // Apple's year-less day carries a year of its own (1604, a leap year, or
    // 1900 in older exports): not the person's, so no age of 400 years.
    if (d.year != 0 && ((omitYear && (*omitYear == d.year || d.year == 1604 || d.year == 1900)) || d.year == 1604))
        d.year = 0;
    if (!IsValid(d)) return std::nullopt;
    return d;
}

std::string DateValue(const PartialDate& d) {
    char text[32];
    if (d.year > 0)
        std::snprintf(text, sizeof text, "%04d%02d%02d", d.year, d.month, d.day);
    else
        std::snprintf(text, sizeof text, "--%02d%02d", d.month, d.day);
    return text;
}

// ---- lines

// The file's physical lines, one at a time, ended by LF or CRLF; in a file
// without a single LF, by CR (old Macs).
class Lines {
public:
    explicit Lines(std::string_view bytes) : bytes_(bytes) {
        if (bytes_.starts_with("\xEF\xBB\xBF")) bytes_.remove_prefix(3);
        if (!std::memchr(bytes_.data(), '\n', bytes_.size())) end_ = '\r';
    }
    bool AtEnd() const { return at_ >= bytes_.size(); }
    // The next line without its end; its number is Number().
    std::string_view Next() {
        const char* base = bytes_.data() + at_;
        const std::size_t left = bytes_.size() - at_;
        std::size_t len = left;
        if (const void* nl = std::memchr(base, end_, left)) len = static_cast<std::size_t>(static_cast<const char*>(nl) - base);
        std::string_view line(base, len);
        at_ += len + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++number_;
        return line;
    }
    // The first byte of the next line, or 0 at the end.
    char Peek() const { return AtEnd() ? '\0' : bytes_[at_]; }
    int Number() const { return number_; }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
    int number_ = 0;
    char end_ = '\n';
};

// Whether the line's parameters say QUOTED-PRINTABLE (2.1's bare word, or
// ENCODING=), so that an "=" at its end is a soft line break. Only the
// first physical line is looked at, as writers put the parameters there.
bool IsQuotedPrintableLine(std::string_view line) {
    // The value's colon, as ParseLine finds it: one inside quotes is a
    // parameter's.
    std::size_t colon = std::string_view::npos;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        else if (line[i] == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    std::string_view head = line.substr(0, colon);
    const auto semicolon = head.find(';');
    if (semicolon == std::string_view::npos) return false;
    head.remove_prefix(semicolon + 1);
    while (!head.empty()) {
        const auto end = head.find(';');
        std::string_view param = Trim(head.substr(0, end));
        if (const auto eq = param.find('='); eq != std::string_view::npos) {
            if (Same(Trim(param.substr(0, eq)), "ENCODING")) param = Trim(param.substr(eq + 1));
            else param = {};
        }
        if (Same(param, "QUOTED-PRINTABLE")) return true;
        if (end == std::string_view::npos) break;
        head.remove_prefix(end + 1);
    }
    return false;
}

// A logical line: a physical one with its folded continuations (a space or
// tab at the start of the next) and, for QUOTED-PRINTABLE, its soft line
// breaks ("=" at the end). The text is `buffer` or a view of the file.
struct Logical {
    std::string_view text;
    int number = 0;
    bool tooLong = false;
};

Logical NextLogical(Lines& lines, std::string& buffer) {
    Logical out;
    std::string_view first = lines.Next();
    out.number = lines.Number();
    const bool qp = IsQuotedPrintableLine(first);
    const auto continues = [&](std::string_view last) {
        if (lines.AtEnd()) return false;
        if (qp && !last.empty() && last.back() == '=') return true;
        const char c = lines.Peek();
        return c == ' ' || c == '\t';
    };
    if (!continues(first)) {
        out.text = first;
        return out;
    }
    buffer.assign(first);
    std::string_view last = first;
    while (continues(last)) {
        const bool soft = qp && !last.empty() && last.back() == '=';
        std::string_view next = lines.Next();
        last = next;
        if (soft) {
            buffer.pop_back();
        } else {
            next.remove_prefix(1);
        }
        if (buffer.size() + next.size() > MaxLogicalLine) {
            out.tooLong = true;
            continue;  // the rest of the line is read and dropped
        }
        buffer.append(next);
    }
    out.text = buffer;
    return out;
}

// ---- properties

struct Parsed {
    std::string_view group, name;
    std::vector<std::pair<std::string_view, std::string_view>> params;  // bare: name empty
    std::string_view value;
};

// Splits "group.NAME;param=value;BARE:value". False where there is no colon
// or no name.
bool ParseLine(std::string_view line, Parsed& out) {
    out.params.clear();
    std::size_t i = 0;
    while (i < line.size() && line[i] != ':' && line[i] != ';') ++i;
    if (i == line.size()) return false;
    std::string_view head = Trim(line.substr(0, i));
    if (const auto dot = head.rfind('.'); dot != std::string_view::npos) {
        out.group = Trim(head.substr(0, dot));
        out.name = Trim(head.substr(dot + 1));
    } else {
        out.group = {};
        out.name = head;
    }
    if (out.name.empty()) return false;
    while (line[i] == ';') {
        const std::size_t start = ++i;
        bool quoted = false;
        while (i < line.size() && (quoted || (line[i] != ';' && line[i] != ':'))) {
            if (line[i] == '"') quoted = !quoted;
            ++i;
        }
        if (i == line.size()) return false;
        const std::string_view param = line.substr(start, i - start);
        if (param.empty()) continue;
        if (const auto eq = param.find('='); eq != std::string_view::npos)
            out.params.emplace_back(Trim(param.substr(0, eq)), Trim(param.substr(eq + 1)));
        else
            out.params.emplace_back(std::string_view{}, Trim(param));
    }
    out.value = line.substr(i + 1);
    return true;
}

// One property as the card keeps it: decoded, its parameters as vCard 4.0
// has them.
struct Decoded {
    VCardProperty property;
    bool base64 = false;
    bool valueText = false;  // VALUE=text: not a date to read
    std::optional<int> omitYear;
};

Decoded Decode(const Parsed& p) {
    Decoded d;
    d.property.group = std::string(p.group);
    d.property.name = std::string(p.name);
    bool qp = false;
    Charset charset = Charset::Unknown;
    for (const auto& [name, value] : p.params) {
        if (name.empty()) {
            // 2.1's bare parameters: an encoding, or a type.
            if (Same(value, "QUOTED-PRINTABLE")) {
                qp = true;
            } else if (Same(value, "BASE64")) {
                d.base64 = true;
                d.property.params.push_back({"ENCODING", "BASE64"});
            } else if (Same(value, "8BIT") || Same(value, "7BIT")) {
            } else {
                d.property.params.push_back({"TYPE", std::string(value)});
            }
            continue;
        }
        if (Same(name, "ENCODING")) {
            if (Same(value, "QUOTED-PRINTABLE")) {
                qp = true;
                continue;
            }
            if (Same(value, "8BIT") || Same(value, "7BIT")) continue;
            if (Same(value, "BASE64") || Same(value, "B")) d.base64 = true;
        } else if (Same(name, "CHARSET")) {
            charset = CharsetNamed(value);
            continue;
        } else if (Same(name, "VALUE")) {
            if (Same(value, "text")) d.valueText = true;
        } else if (Same(name, "X-APPLE-OMIT-YEAR")) {
            if (Digits(value) && value.size() <= 6) d.omitYear = Number(value);
            else d.omitYear = -1;
        }
        d.property.params.push_back({std::string(name), std::string(value)});
    }
    if (d.base64) {
        // Photos stay as they are; only the folding's spaces go.
        d.property.value.reserve(p.value.size());
        for (const char c : p.value)
            if (c != ' ' && c != '\t') d.property.value += c;
        return d;
    }
    if (qp)
        d.property.value = EscapeLineBreaks(ToUtf8(DecodeQuotedPrintable(p.value), charset));
    else
        d.property.value = ToUtf8(p.value, charset);
    return d;
}

// ---- cards

bool IsDateProperty(std::string_view name) {
    return Same(name, "BDAY") || Same(name, "ANNIVERSARY") || Same(name, "X-ANNIVERSARY") ||
           Same(name, "X-EVOLUTION-ANNIVERSARY") || Same(name, "X-KADDRESSBOOK-X-ANNIVERSARY");
}

bool IsAppleLabel(std::string_view label) { return label.starts_with("_$!<") && label.ends_with(">!$_"); }

class CardBuilder {
public:
    // Whether it went among the properties kept as they came (where a
    // base64 value's unindented lines may follow it).
    bool Add(Decoded&& d) {
        VCardProperty& p = d.property;
        const std::string_view name = p.name;
        if (Same(name, "VERSION") || Same(name, "BEGIN") || Same(name, "END")) return false;
        if (Same(name, "FN") && !hasFn_) {
            hasFn_ = true;
            fn_ = OneLine(Unescape(p.value));
            return false;
        }
        if (Same(name, "N") && !rest_.hasN) {
            rest_.hasN = true;
            rest_.n = std::move(p);
            return false;
        }
        if (Same(name, "UID") && !hasUid_) {
            hasUid_ = true;
            person_.uid = OneLine(p.value);
            return false;
        }
        if (IsDateProperty(name) && !d.valueText) {
            const auto date = ParseDate(p.value, d.omitYear);
            if (!date) {
                bad_ = true;
                return false;
            }
            AddDay({Same(name, "BDAY") ? DayKind::Birthday : DayKind::Wedding, *date, {}});
            return false;
        }
        if (!p.group.empty() && Same(name, "X-ABDATE") && !d.valueText) {
            abDates_.push_back({std::move(d), rest_.properties.size()});
            return false;
        }
        if (!p.group.empty() && Same(name, "X-ABLABEL")) {
            abLabels_.push_back({p.group, rest_.properties.size(), OneLine(Unescape(p.value)), p});
            return false;
        }
        if (Same(name, "ORG") && org_.empty()) {
            const auto parts = Components(p.value);
            if (!parts.empty()) org_ = OneLine(parts.front());
        }
        rest_.properties.push_back(std::move(p));
        return true;
    }

    // Appends the last property's value (2.1's base64 without its indent).
    bool AppendToLast(std::string_view text) {
        if (rest_.properties.empty() || !lastBase64_) return false;
        for (const char c : text)
            if (c != ' ' && c != '\t') rest_.properties.back().value += c;
        return true;
    }
    void SetLastBase64(bool b) { lastBase64_ = b; }
    void SetLastKept(bool b) { lastKept_ = b; }
    // A line that is no property, after one kept as it came: an exporter's
    // line break left unfolded in that value (a note of several lines), so
    // the text goes on there rather than being dropped. False where the
    // line before was no such property: the card is then not read in full.
    bool ContinueLastKept(std::string_view line) {
        if (!lastKept_ || rest_.properties.empty()) return false;
        auto& v = rest_.properties.back().value;
        v += "\\n";
        v += Escape(ToUtf8(line, Charset::Unknown));
        return true;
    }
    void AppendToAgent(std::string_view line) {
        if (rest_.properties.empty()) return;
        auto& v = rest_.properties.back().value;
        if (!v.empty()) v += "\\n";
        v += Escape(ToUtf8(line, Charset::Unknown));
    }
    bool LastIsEmptyAgent() const {
        return !rest_.properties.empty() && Same(rest_.properties.back().name, "AGENT") &&
               Trim(rest_.properties.back().value).empty();
    }
    void MarkBad() { bad_ = true; }
    bool Bad() const { return bad_; }

    Person Finish() {
        // Apple's dates and their labels, matched by group; the labels of
        // days that are ours are written anew, the others go back as they
        // came, in their places.
        std::vector<std::pair<std::size_t, VCardProperty>> back;
        std::vector<bool> labelUsed(abLabels_.size(), false);
        // The first label of each group (groups are case-insensitive), found
        // in one look each: a card of thousands of dates stays quick.
        std::unordered_map<std::string, std::size_t> firstLabel;
        for (std::size_t i = 0; i < abLabels_.size(); ++i) firstLabel.emplace(UpperAscii(abLabels_[i].group), i);
        for (auto& [date, at] : abDates_) {
            const std::string* label = nullptr;
            std::size_t labelIndex = 0;
            if (const auto found = firstLabel.find(UpperAscii(date.property.group)); found != firstLabel.end()) {
                labelIndex = found->second;
                label = &abLabels_[labelIndex].text;
            }
            const bool anniversary = label && *label == "_$!<Anniversary>!$_";
            // A label of the user's, even an empty one (we write those).
            const bool own = label && !IsAppleLabel(*label);
            if (anniversary || own) {
                const auto day = ParseDate(date.property.value, date.omitYear);
                if (!day) {
                    bad_ = true;
                    continue;
                }
                labelUsed[labelIndex] = true;
                AddDay({anniversary ? DayKind::Wedding : DayKind::Other, *day, anniversary ? std::string{} : *label});
            } else {
                back.emplace_back(at, std::move(date.property));
            }
        }
        for (std::size_t i = 0; i < abLabels_.size(); ++i)
            if (!labelUsed[i]) back.emplace_back(abLabels_[i].at, std::move(abLabels_[i].property));
        if (!back.empty()) {
            // Into their places: each `at` is the count of kept properties
            // before it.
            std::stable_sort(back.begin(), back.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            std::vector<VCardProperty> merged;
            merged.reserve(rest_.properties.size() + back.size());
            std::size_t next = 0;
            for (std::size_t i = 0; i <= rest_.properties.size(); ++i) {
                while (next < back.size() && back[next].first == i) merged.push_back(std::move(back[next++].second));
                if (i < rest_.properties.size()) merged.push_back(std::move(rest_.properties[i]));
            }
            rest_.properties = std::move(merged);
        }

        if (!fn_.empty()) {
            person_.name = fn_;
        } else if (rest_.hasN) {
            const auto parts = Components(rest_.n.value);
            auto part = [&](std::size_t i) { return i < parts.size() ? std::string_view(parts[i]) : std::string_view(); };
            person_.name = OneLine(JoinNames({part(1), part(2), part(0)}));
        }
        if (person_.name.empty()) person_.name = org_;
        rest_.nameRead = person_.name;
        person_.rest = std::make_shared<const CardRest>(std::move(rest_));
        return std::move(person_);
    }

private:
    void AddDay(PersonDay day) {
        if (std::find(person_.days.begin(), person_.days.end(), day) == person_.days.end())
            person_.days.push_back(std::move(day));
    }

    struct AbDate {
        Decoded property;
        std::size_t at;
    };
    struct AbLabel {
        std::string group;
        std::size_t at;
        std::string text;
        VCardProperty property;
    };

    Person person_;
    CardRest rest_;
    std::string fn_, org_;
    bool hasFn_ = false, hasUid_ = false, bad_ = false, lastBase64_ = false, lastKept_ = false;
    std::vector<AbDate> abDates_;
    std::vector<AbLabel> abLabels_;
};

bool IsBegin(std::string_view line) { return Same(Trim(line), "BEGIN:VCARD"); }
bool IsEnd(std::string_view line) { return Same(Trim(line), "END:VCARD"); }

// ---- writing

// Appends one content line, folded at 75 octets (never inside a UTF-8
// character), ended by CRLF.
void AppendFolded(std::string& out, std::string_view line) {
    std::size_t width = 75;
    while (line.size() > width) {
        std::size_t cut = width;
        while (cut > 1 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
        out.append(line.substr(0, cut));
        out += "\r\n ";
        line.remove_prefix(cut);
        width = 74;
    }
    out.append(line);
    out += "\r\n";
}

void AppendProperty(std::string& out, const VCardProperty& p, std::string& scratch) {
    scratch.clear();
    if (!p.group.empty()) {
        scratch += p.group;
        scratch += '.';
    }
    scratch += p.name;
    for (const auto& param : p.params) {
        scratch += ';';
        scratch += param.name;
        scratch += '=';
        scratch += param.value;
    }
    scratch += ':';
    scratch += p.value;
    AppendFolded(out, scratch);
}

// The highest N of the card's own "itemN" groups, so that ours come after.
int LastItemGroup(const CardRest* rest) {
    int last = 0;
    if (!rest) return last;
    for (const auto& p : rest->properties) {
        if (p.group.size() < 5 || !Same(p.group.substr(0, 4), "item")) continue;
        const std::string_view digits = std::string_view(p.group).substr(4);
        if (Digits(digits) && digits.size() < 9) last = std::max(last, Number(digits));
    }
    return last;
}

std::string NameAsN(std::string_view name) {
    // The last word the family name, the others the given ones: right for
    // most Brazilian names, and what a phone shows is FN anyway.
    name = Trim(name);
    const auto space = name.rfind(' ');
    if (space == std::string_view::npos) return ";" + Escape(name) + ";;;";
    return Escape(Trim(name.substr(space + 1))) + ";" + Escape(Trim(name.substr(0, space))) + ";;;";
}

}  // namespace

VCardRead ReadVCards(std::string_view bytes) {
    VCardRead result;
    Lines lines(bytes);
    std::string buffer;
    Parsed parsed;
    Logical line;
    // A BEGIN met inside a card that never ended begins the next card.
    bool beginRead = false;
    while (beginRead || !lines.AtEnd()) {
        if (!beginRead) {
            line = NextLogical(lines, buffer);
            if (!IsBegin(line.text)) continue;
        }
        beginRead = false;
        result.isVCard = true;
        ++result.cards;
        const int begin = line.number;
        CardBuilder card;
        bool ended = false;
        int nested = 0;
        while (!lines.AtEnd()) {
            line = NextLogical(lines, buffer);
            if (line.tooLong) card.MarkBad();
            if (nested > 0) {
                // An AGENT's own card, kept whole as the AGENT's value.
                if (IsBegin(line.text)) {
                    if (++nested > MaxNesting) card.MarkBad();
                } else if (IsEnd(line.text)) {
                    --nested;
                }
                card.AppendToAgent(line.text);
                continue;
            }
            if (IsEnd(line.text)) {
                ended = true;
                break;
            }
            if (IsBegin(line.text)) {
                if (card.LastIsEmptyAgent()) {
                    nested = 1;
                    card.AppendToAgent(line.text);
                    continue;
                }
                // A card without its END: that one is not read, and this
                // line begins the next.
                beginRead = true;
                break;
            }
            if (Trim(line.text).empty()) continue;
            if (!ParseLine(line.text, parsed)) {
                if (!card.AppendToLast(line.text)) {
                    card.SetLastBase64(false);
                    if (!card.ContinueLastKept(line.text)) card.MarkBad();
                }
                continue;
            }
            Decoded decoded = Decode(parsed);
            const bool base64 = decoded.base64;
            const bool kept = card.Add(std::move(decoded));
            card.SetLastKept(kept);
            card.SetLastBase64(kept && base64);
        }
        // Finish() checks the labelled days, so it comes before the verdict.
        Person person;
        if (ended && !card.Bad()) person = card.Finish();
        if (ended && !card.Bad()) {
            if (!person.days.empty()) ++result.withDates;
            result.people.push_back(std::move(person));
        } else {
            result.unreadLines.push_back(begin);
        }
    }
    return result;
}

std::string NewUid() {
    static thread_local std::mt19937_64 random{[] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }()};
    std::uint64_t hi = random(), lo = random();
    hi = (hi & 0xFFFFFFFFFFFF0FFFULL) | 0x0000000000004000ULL;  // version 4
    lo = (lo & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL;  // RFC 4122 variant
    char text[48];
    std::snprintf(text, sizeof text, "urn:uuid:%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(hi >> 32),
                  static_cast<unsigned>((hi >> 16) & 0xFFFF), static_cast<unsigned>(hi & 0xFFFF),
                  static_cast<unsigned>(lo >> 48), static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFULL));
    return text;
}

std::string WriteVCards(const std::vector<Person>& people) {
    std::string out;
    std::string scratch;
    for (const Person& person : people) {
        const CardRest* rest = person.rest.get();
        out += "BEGIN:VCARD\r\nVERSION:4.0\r\n";
        AppendFolded(out, "FN:" + Escape(person.name));
        if (rest && rest->hasN && rest->nameRead == person.name)
            AppendProperty(out, rest->n, scratch);
        else
            AppendFolded(out, "N:" + NameAsN(person.name));
        AppendFolded(out, "UID:" + (person.uid.empty() ? NewUid() : person.uid));
        int item = LastItemGroup(rest);
        for (const PersonDay& day : person.days) {
            switch (day.kind) {
                case DayKind::Birthday: AppendFolded(out, "BDAY:" + DateValue(day.date)); break;
                case DayKind::Wedding: AppendFolded(out, "ANNIVERSARY:" + DateValue(day.date)); break;
                case DayKind::Other: {
                    // Apple's shape, which phones take back with its label.
                    const std::string group = "item" + std::to_string(++item);
                    char date[64];
                    if (day.date.year > 0)
                        std::snprintf(date, sizeof date, ":%04d-%02d-%02d", day.date.year, day.date.month, day.date.day);
                    else
                        std::snprintf(date, sizeof date, ";X-APPLE-OMIT-YEAR=1604:1604-%02d-%02d", day.date.month,
                                      day.date.day);
                    AppendFolded(out, group + ".X-ABDATE" + date);
                    AppendFolded(out, group + ".X-ABLabel:" + Escape(day.label));
                    break;
                }
            }
        }
        if (rest)
            for (const auto& p : rest->properties) AppendProperty(out, p, scratch);
        out += "END:VCARD\r\n";
    }
    return out;
}

namespace {

bool SameDays(const Person& a, const Person& b) {
    for (const auto& d : a.days)
        if (std::find(b.days.begin(), b.days.end(), d) != b.days.end()) return true;
    return false;
}

// Who is there already, by UID and by name, so that each card imported is
// looked up at once rather than against everyone (an import of many
// thousands of cards would otherwise take minutes).
class Present {
public:
    explicit Present(const std::vector<Person>& people) {
        for (const Person& q : people) Note(q);
    }
    void Note(const Person& q) {
        if (!q.uid.empty()) uids_.insert(q.uid);
        byName_[q.name].push_back(q);
    }
    // By UID where both have one, else by name and a day in common.
    bool Has(const Person& p) const {
        if (!p.uid.empty() && uids_.count(p.uid)) return true;
        const auto named = byName_.find(p.name);
        if (named == byName_.end()) return false;
        for (const Person& q : named->second) {
            if (!p.uid.empty() && !q.uid.empty()) continue;
            if (SameDays(p, q)) return true;
        }
        return false;
    }

private:
    std::unordered_set<std::string> uids_;
    std::unordered_map<std::string, std::vector<Person>> byName_;
};

}  // namespace

bool HoldsMore(const Person& person) { return person.rest && !person.rest->properties.empty(); }

std::size_t MergeImport(std::vector<Person>& people, const VCardRead& found) {
    std::size_t added = 0;
    Present present(people);
    for (const Person& p : found.people) {
        if (p.days.empty() || present.Has(p)) continue;
        people.push_back(p);
        present.Note(p);
        ++added;
    }
    return added;
}

std::string ImportSummary(const VCardRead& found, std::size_t added) {
    const std::size_t read = found.people.size();
    std::string out = std::to_string(read) + (read == 1 ? " contato lido, " : " contatos lidos, ");
    out += std::to_string(found.withDates) + (found.withDates == 1 ? " com data" : " com datas");
    if (!found.unreadLines.empty()) {
        const std::size_t unread = found.unreadLines.size();
        out += ", " + std::to_string(unread) + (unread == 1 ? " n\xC3\xA3o lido: " : " n\xC3\xA3o lidos: ");
        // A file of thousands of broken cards would make a box no one reads.
        constexpr std::size_t Shown = 20;
        for (std::size_t i = 0; i < std::min(unread, Shown); ++i) {
            if (i > 0) out += ", ";
            out += "linha " + std::to_string(found.unreadLines[i]);
        }
        if (unread > Shown) out += " e mais " + std::to_string(unread - Shown);
    }
    if (added != found.withDates) {
        out += "; ";
        out += added == 0 ? "nenhum novo" : std::to_string(added) + (added == 1 ? " novo" : " novos");
    }
    return out;
}

}  // namespace velumar::core
