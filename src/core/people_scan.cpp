// The reminder's first look at the file: most days nobody has a day, and it
// must find that out for a file of thousands of cards at less than the cost
// of starting Qt. It looks only at the lines of the date properties, one
// memchr to the next line at a time, and answers yes whenever it is unsure.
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
    std::size_t dashes = 0;
    bool leadingDashes = i + 1 < n && v[i] == '-' && v[i + 1] == '-';
    for (; i < n; ++i) {
        const char c = v[i];
        if (c >= '0' && c <= '9') {
            if (count == 8) return true;
            digits[count++] = c;
        } else if (c == '-') {
            ++dashes;
        } else if (c == 'T' || c == 't' || c == ' ' || c == '\t') {
            break;
        } else {
            return true;  // text, or something unknown
        }
    }
    (void)dashes;
    const auto two = [&](std::size_t at) { return (digits[at] - '0') * 10 + (digits[at + 1] - '0'); };
    if (count == 8 && !leadingDashes) return wanted.Has(two(4) * 100 + two(6));
    if (count == 4 && leadingDashes) return wanted.Has(two(0) * 100 + two(2));
    // Shapes the reader takes no day from (or refuses the card for): no
    // occasion comes of them.
    return false;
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

    const char* p = fileBytes.data();
    const char* const end = p + fileBytes.size();
    // A file of lone CRs (old Macs) has its lines cut there by the reader:
    // rare enough to read in full.
    if (!std::memchr(p, '\n', fileBytes.size()) && std::memchr(p, '\r', fileBytes.size())) return true;
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        const char* lineEnd = nl ? nl : end;
        const char* next = nl ? nl + 1 : end;
        // The name: after a group's dot, before the parameters or the value.
        // A line that begins with a space continues the one before, whose
        // name was looked at already.
        const char* q = p;
        if (q < lineEnd && (*q == ' ' || *q == '\t')) {
            p = next;
            continue;
        }
        const char* nameStart = q;
        while (q < lineEnd && *q != ':' && *q != ';') {
            if (*q == '.') nameStart = q + 1;
            ++q;
        }
        if (q == lineEnd) {
            // No colon: a name folded across lines would end here; such a
            // name is never a short one we can rule out cheaply.
            if (next < end && (*next == ' ' || *next == '\t')) {
                // The name goes on in the next line: say yes rather than
                // unfold it here, unless it is too long already for any of
                // the date properties.
                std::size_t n = static_cast<std::size_t>(q - nameStart);
                while (n > 0 && (nameStart[n - 1] == ' ' || nameStart[n - 1] == '\t' || nameStart[n - 1] == '\r')) --n;
                if (n < 28) return true;
            }
            p = next;
            continue;
        }
        std::size_t nameLength = static_cast<std::size_t>(q - nameStart);
        while (nameLength > 0 && (nameStart[nameLength - 1] == ' ' || nameStart[nameLength - 1] == '\t')) --nameLength;
        if (!IsDateName(nameStart, nameLength)) {
            p = next;
            continue;
        }
        // The parameters, then the value; a colon inside quotes is no end.
        bool quoted = false;
        while (q < lineEnd && (quoted || *q != ':')) {
            if (*q == '"') quoted = !quoted;
            ++q;
        }
        if (q == lineEnd) {
            if (next < end && (*next == ' ' || *next == '\t')) return true;  // folded parameters
            p = next;
            continue;
        }
        ++q;
        // The value, unfolded and QUOTED-PRINTABLE decoded into a small
        // buffer; a date is short, and one that is not says yes.
        char value[64];
        std::size_t n = 0;
        const char* at = q;
        const char* stop = lineEnd;
        if (stop > at && stop[-1] == '\r') --stop;
        for (;;) {
            for (; at < stop; ++at) {
                if (n == sizeof value) return true;
                value[n++] = *at;
            }
            // Soft line break of QUOTED-PRINTABLE, or a folded line.
            const bool soft = n > 0 && value[n - 1] == '=';
            if (next >= end || (!soft && *next != ' ' && *next != '\t')) break;
            if (soft) {
                --n;
                at = next;
            } else {
                at = next + 1;
            }
            const char* nl2 = static_cast<const char*>(std::memchr(next, '\n', static_cast<std::size_t>(end - next)));
            stop = nl2 ? nl2 : end;
            next = nl2 ? nl2 + 1 : end;
            if (stop > at && stop[-1] == '\r') --stop;
            if (static_cast<std::size_t>(stop - at) > sizeof value) return true;
        }
        // "=3", "=2D" and the like, as QUOTED-PRINTABLE may write any byte.
        std::size_t m = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (value[i] == '=' && i + 2 < n && HexDigit(value[i + 1]) >= 0 &&
                HexDigit(value[i + 2]) >= 0) {
                value[m++] = static_cast<char>(HexDigit(value[i + 1]) * 16 + HexDigit(value[i + 2]));
                i += 2;
            } else {
                value[m++] = value[i];
            }
        }
        if (ValueMayMatch(value, m, wanted)) return true;
        p = next;
    }
    return false;
}

}  // namespace velumar::core
