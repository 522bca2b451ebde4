// The reminder's first look at the file: most days nobody has a day, and it
// must find that out for a file of thousands of cards before anything else
// is made, at a few instructions a byte. It looks closely only at the lines
// of the date properties, one memchr to the next line at a time, and
// answers yes whenever it is unsure.
#include <cstdint>
#include <cstring>

#include "core/people.h"

namespace velumar::core {

namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameWord(const char* p, std::size_t n, const char* word) {
    for (std::size_t i = 0; i < n; ++i)
        if (word[i] == '\0' || Upper(p[i]) != word[i]) return false;
    return word[n] == '\0';
}

// The names ReadVCards takes a day from (X-ABDATE whatever its label: a
// label of Apple's own makes no day, but saying yes is allowed).
bool IsDateName(const char* p, std::size_t n) {
    switch (n) {
        case 4: return SameWord(p, n, "BDAY");
        case 8: return SameWord(p, n, "X-ABDATE");
        case 11: return SameWord(p, n, "ANNIVERSARY");
        case 13: return SameWord(p, n, "X-ANNIVERSARY");
        case 23: return SameWord(p, n, "X-EVOLUTION-ANNIVERSARY");
        case 28: return SameWord(p, n, "X-KADDRESSBOOK-X-ANNIVERSARY");
        default: return false;
    }
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Upper(c);
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct Wanted {
    int monthDay[8];  // month * 100 + day
    int count = 0;
    bool Has(int md) const {
        for (int i = 0; i < count; ++i)
            if (monthDay[i] == md) return true;
        return false;
    }
};

// Whether a date value (its QUOTED-PRINTABLE, if any, decoded) is one of
// the wanted days; true too where it is no shape we know for sure.
bool ValueMayMatch(const char* v, std::size_t n, const Wanted& wanted) {
    char digits[8];
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < n && (v[i] == ' ' || v[i] == '\t')) ++i;
    bool leadingDashes = i + 1 < n && v[i] == '-' && v[i + 1] == '-';
    for (; i < n; ++i) {
        const char c = v[i];
        if (c >= '0' && c <= '9') {
            if (count == 8) return true;
            digits[count++] = c;
        } else if (c == '-') {
        } else if (c == 'T' || c == 't' || c == ' ' || c == '\t') {
            break;
        } else {
            return true;  // text, or something unknown
        }
    }
    const auto two = [&](std::size_t at) { return (digits[at] - '0') * 10 + (digits[at + 1] - '0'); };
    if (count == 8 && !leadingDashes) return wanted.Has(two(4) * 100 + two(6));
    if (count == 4 && leadingDashes) return wanted.Has(two(0) * 100 + two(2));
    // A shape the reader takes no day from, or refuses the card for; but
    // saying yes costs only a full read.
    return true;
}

// One logical line, unfolded into `text` (cut short where `truncated`):
// whether it is a date property whose value may be one of the wanted days.
bool LineMayMatch(char* text, std::size_t n, bool truncated, const Wanted& wanted) {
    std::size_t i = 0;
    std::size_t nameStart = 0;
    while (i < n && text[i] != ':' && text[i] != ';') {
        if (text[i] == '.') nameStart = i + 1;
        ++i;
    }
    if (i == n) return truncated;
    std::size_t nameEnd = i;
    // The reader trims the name at both ends (a blank line folded into the
    // next leaves a space at its start).
    while (nameEnd > nameStart && (text[nameEnd - 1] == ' ' || text[nameEnd - 1] == '\t')) --nameEnd;
    while (nameStart < nameEnd && (text[nameStart] == ' ' || text[nameStart] == '\t')) ++nameStart;
    if (!IsDateName(text + nameStart, nameEnd - nameStart)) return false;
    // The parameters; a colon inside quotes is no end.
    bool quoted = false;
    while (i < n && (quoted || text[i] != ':')) {
        if (text[i] == '"') quoted = !quoted;
        ++i;
    }
    if (i == n || truncated) return true;
    // The value, its QUOTED-PRINTABLE (which may write any byte as =XX)
    // decoded in place.
    std::size_t m = i + 1;
    for (std::size_t j = i + 1; j < n; ++j) {
        if (text[j] == '=' && j + 2 < n && HexDigit(text[j + 1]) >= 0 && HexDigit(text[j + 2]) >= 0) {
            text[m++] = static_cast<char>(HexDigit(text[j + 1]) * 16 + HexDigit(text[j + 2]));
            j += 2;
        } else {
            text[m++] = text[j];
        }
    }
    return ValueMayMatch(text + i + 1, m - (i + 1), wanted);
}

// One line looked at with care, from its start `p`: the logical line it
// begins (its folds and soft breaks followed to their end), and whether it
// may be one of the wanted days. `resume` gets where to go on from.
bool LookAtLine(const char* p, const char* end, const Wanted& wanted, const char*& resume) {
    const auto lineEndOf = [end](const char* at) {
        const char* nl = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
        return nl ? nl : end;
    };
    const auto continues = [end](const char* next) { return next < end && (*next == ' ' || *next == '\t'); };
    const char* lineEnd = lineEndOf(p);
    const char* next = lineEnd < end ? lineEnd + 1 : end;
    resume = next;
    // A line that begins with a space continues the one before, which was
    // looked at whole already.
    if (*p == ' ' || *p == '\t') return false;
    // The name: after a group's dot, before the parameters or the value.
    const char* q = p;
    const char* nameStart = p;
    while (q < lineEnd && *q != ':' && *q != ';') {
        if (*q == '.') nameStart = q + 1;
        ++q;
    }
    if (q < lineEnd) {
        std::size_t n = static_cast<std::size_t>(q - nameStart);
        while (n > 0 && (nameStart[n - 1] == ' ' || nameStart[n - 1] == '\t')) --n;
        while (n > 0 && (*nameStart == ' ' || *nameStart == '\t')) {
            ++nameStart;
            --n;
        }
        if (!IsDateName(nameStart, n)) return false;
    } else if (!continues(next)) {
        return false;  // no property at all
    }
    // A date property, or a name folded over lines: the logical line,
    // unfolded (and joined at QUOTED-PRINTABLE's soft breaks) into a buffer
    // of its own. A date is short; a line that does not fit says yes.
    char text[256];
    std::size_t n = 0;
    bool truncated = false;
    const char* at = p;
    const char* stop = lineEnd;
    // The reader joins at an "=" only on a line that says QUOTED-PRINTABLE;
    // where it does not, the line joined here is a property of its own, and
    // is looked at again as one.
    const char* firstJoined = nullptr;
    for (;;) {
        if (stop > at && stop[-1] == '\r') --stop;
        const std::size_t piece = static_cast<std::size_t>(stop - at);
        if (piece > sizeof text - n) {
            truncated = true;
            break;
        }
        std::memcpy(text + n, at, piece);
        n += piece;
        const bool soft = n > 0 && text[n - 1] == '=';
        if (next >= end || (!soft && !continues(next))) break;
        // A soft break before a folded line: the reader keeps the space or
        // drops it depending on the encoding; too rare to decide here.
        if (soft && continues(next)) return true;
        if (soft) {
            --n;
            at = next;
            if (!firstJoined) firstJoined = next;
        } else {
            at = next + 1;
        }
        stop = lineEndOf(next);
        next = stop < end ? stop + 1 : end;
    }
    resume = firstJoined ? firstJoined : next;
    return LineMayMatch(text, n, truncated, wanted);
}

// The bytes that stop the scan of a name: the group's dot, the start of the
// parameters or of the value, the line's end.
struct StopBytes {
    bool stop[256] = {};
    constexpr StopBytes() {
        for (const unsigned char c : {':', ';', '.', '\n', '\r'}) stop[c] = true;
    }
};
constexpr StopBytes Stops;

// A first look at a name: only lengths and first letters that a date
// property's name has go on to the comparison.
inline bool MayBeDateName(const char* p, std::size_t n) {
    constexpr std::uint32_t lengths = (1u << 4) | (1u << 8) | (1u << 11) | (1u << 13) | (1u << 23) | (1u << 28);
    if (n > 28 || !((lengths >> n) & 1u)) return false;
    const char c = static_cast<char>(*p & ~0x20);  // the letter's upper case
    return (c == 'B' || c == 'X' || c == 'A') && IsDateName(p, n);
}

}  // namespace

bool MaybeSomethingOn(std::string_view fileBytes, const Date& today) {
    Wanted wanted;
    for (int ago = 0; ago <= 3; ++ago) {
        const Date d = AddDays(today, -ago);
        wanted.monthDay[wanted.count++] = d.month * 100 + d.day;
        // 29 February falls on 28 February in a year without one.
        if (d.month == 2 && d.day == 28 && !IsLeapYear(d.year)) wanted.monthDay[wanted.count++] = 229;
    }

    // No file, or an empty one: nobody (and memchr is given no null pointer).
    if (fileBytes.empty()) return false;
    const char* s = fileBytes.data();
    const char* const end = s + fileBytes.size();
    // A file of lone CRs (old Macs) has its lines cut there by the reader:
    // rare enough to read in full.
    if (!std::memchr(s, '\n', fileBytes.size()) && std::memchr(s, '\r', fileBytes.size())) return true;

    // Up to the last line end, the scan of a name stops at a line end at
    // the latest, so the loop needs no bounds of its own: a table look-up a
    // byte of the name, and one memchr to the next line. (Looking for the
    // names' letters instead stops far more often: every TYPE, and one
    // byte in sixteen of a photo.)
    const char* body = end;
    while (body > s && body[-1] != '\n') --body;
    const auto lineEnd = [body](const char* at) {
        return static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(body - at)));
    };
    const auto stops = [](const char* at) { return Stops.stop[static_cast<unsigned char>(*at)]; };
    while (s < body) {
        if (*s == ' ' || *s == '\t') {  // continues the line before, looked at already
            s = lineEnd(s) + 1;
            continue;
        }
        const char* q = s;
        while (!stops(q)) ++q;
        const char* nameStart = s;
        while (*q == '.') {
            nameStart = ++q;
            while (!stops(q)) ++q;
        }
        if (*q == ':' || *q == ';') {
            const std::size_t n = static_cast<std::size_t>(q - nameStart);
            // Spaces at the ends of the name are the careful look's.
            const bool spaced = n > 0 && (q[-1] == ' ' || q[-1] == '\t' || *nameStart == ' ' || *nameStart == '\t');
            if (!spaced && !MayBeDateName(nameStart, n)) {
                s = lineEnd(q) + 1;
                continue;
            }
            // The plain shape, most dates: no parameters, one line, no
            // soft break. The value is looked at where it stands.
            const char* nl = lineEnd(q);
            const char* next = nl + 1;
            const char* stop = nl > q && nl[-1] == '\r' ? nl - 1 : nl;
            const bool alone = next >= end || (*next != ' ' && *next != '\t');
            if (!spaced && *q == ':' && alone && stop > q + 1 && stop[-1] != '=' &&
                static_cast<std::size_t>(stop - q) < 64 && !std::memchr(q + 1, '=', static_cast<std::size_t>(stop - q - 1))) {
                if (ValueMayMatch(q + 1, static_cast<std::size_t>(stop - (q + 1)), wanted)) return true;
                s = next;
                continue;
            }
        } else {
            // No colon before the line's end: a property only where a
            // folded line goes on with it.
            const char* next = (*q == '\n' ? q : lineEnd(q)) + 1;
            if (next >= end || (*next != ' ' && *next != '\t')) {
                s = next;
                continue;
            }
        }
        const char* resume;
        if (LookAtLine(s, end, wanted, resume)) return true;
        s = resume;
    }
    // The last line, where it has no line end.
    while (s < end) {
        const char* resume;
        if (LookAtLine(s, end, wanted, resume)) return true;
        s = resume;
    }
    return false;
}

}  // namespace velumar::core
