#!/usr/bin/env python3
"""Our vCard reader against an independent one: Debian's python3-vobject.

    vobject_compare.py VCARD_DUMP [CARDS]

Generates cards in every shape phones and mail programs write (versions 2.1,
3.0 and 4.0; CRLF or LF; a byte-order mark; folded lines; QUOTED-PRINTABLE
with soft line breaks in UTF-8, ISO-8859-1 and windows-1252; escaped commas
and semicolons; 2.1's bare parameters; lower-case names; the name in FN or
only in N; every date shape and property of a birthday or an anniversary,
Apple's labelled ones too), has VCARD_DUMP (tests/core/vcard_dump.cpp) and
vobject read the same files, and compares the name and the days of each
card. Exits 77 (skipped) where vobject is missing.
"""

import datetime
import os
import random
import subprocess
import sys
import tempfile

try:
    import vobject
except ImportError:
    print("vobject_compare: SKIPPED: python3-vobject is missing (scripts/setup.sh test installs it)")
    sys.exit(77)

GIVEN = ["Ana Beatriz", "João", "Cláudia", "Érico", "Tânia", "Zé", "Luíza", "Otávio", "Ângela"]
FAMILY = ["Souza", "Conceição", "Magalhães", "D'Ávila", "Araújo", "Lima"]
# Only where the version escapes them (3.0 and 4.0).
PUNCTUATED = ["Silva, Jr.", "Ana; filha", "Cláudia e Roberto, casal"]
DATE_PROPERTIES = ["BDAY", "ANNIVERSARY", "X-ANNIVERSARY", "X-EVOLUTION-ANNIVERSARY",
                   "X-KADDRESSBOOK-X-Anniversary"]
ANNIVERSARY_LABEL = "_$!<Anniversary>!$_"


def escape(text):
    return text.replace("\\", "\\\\").replace(",", "\\,").replace(";", "\\;")


def quoted_printable(text, charset):
    out = []
    for byte in text.encode(charset):
        if 33 <= byte <= 126 and byte not in (ord("="),):
            out.append(chr(byte))
        else:
            out.append("=%02X" % byte)
    return "".join(out)


def soft_breaks(line, eol):
    """QUOTED-PRINTABLE lines of at most 76 characters, never inside =XX."""
    parts = []
    while len(line) > 75:
        cut = 74
        if line[cut - 1] == "=":
            cut -= 1
        elif line[cut - 2] == "=":
            cut -= 2
        parts.append(line[:cut] + "=")
        line = line[cut:]
    parts.append(line)
    return eol.join(parts)


def fold(line, eol):
    data = line.encode("utf-8")
    parts = []
    width = 75
    while len(data) > width:
        cut = width
        while cut > 1 and (data[cut] & 0xC0) == 0x80:
            cut -= 1
        parts.append(data[:cut])
        data = data[cut:]
        width = 74
    parts.append(data)
    return (eol + " ").encode("utf-8").join(parts).decode("utf-8")


def date_shape(rng, year, month, day):
    """(parameters, value) of one of the shapes phones write."""
    if year is None:
        return rng.choice([("", "--%02d-%02d" % (month, day)), ("", "--%02d%02d" % (month, day)),
                           (";X-APPLE-OMIT-YEAR=1604", "1604-%02d-%02d" % (month, day))])
    return rng.choice([("", "%04d-%02d-%02d" % (year, month, day)), ("", "%04d%02d%02d" % (year, month, day)),
                       ("", "%04d-%02d-%02dT00:00:00Z" % (year, month, day)),
                       (";VALUE=date", "%04d-%02d-%02d" % (year, month, day))])


def random_day(rng):
    year = rng.choice([None, rng.randint(1930, 2020)])
    month = rng.randint(1, 12)
    last = [31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31][month - 1]
    if month == 2 and (year is None or year % 4 != 0 or (year % 100 == 0 and year % 400 != 0)):
        last = 29 if year is None else 28
    return year, month, rng.randint(1, last)


def card(rng, eol):
    version = rng.choice(["2.1", "3.0", "4.0"])
    lower = rng.random() < 0.2
    folding = rng.random() < 0.5
    given, family = rng.choice(GIVEN), rng.choice(FAMILY)
    full = given + " " + family
    if version != "2.1" and rng.random() < 0.3:
        full = rng.choice(PUNCTUATED)
    lines = []

    def add(name, params, value, text=False):
        name = name.lower() if lower else name
        if version == "2.1" and text and any(ord(c) > 127 for c in value):
            charset = rng.choice(["UTF-8", "ISO-8859-1", "windows-1252"])
            line = "%s%s;CHARSET=%s;ENCODING=QUOTED-PRINTABLE:%s" % (name, params, charset,
                                                                   quoted_printable(value, charset))
            lines.append(soft_breaks(line, eol))
        else:
            line = "%s%s:%s" % (name, params, value)
            lines.append(fold(line, eol) if folding else line)

    add("BEGIN", "", "VCARD")
    add("VERSION", "", version)
    add("N", "", "%s;%s;;;" % (escape(family) if version != "2.1" else family,
                               escape(given) if version != "2.1" else given), text=True)
    if rng.random() < 0.7:
        add("FN", "", escape(full) if version != "2.1" else full, text=True)
    add("TEL", ";CELL" if version == "2.1" else ";TYPE=CELL", "+55 11 9%04d-%04d" % (rng.randint(0, 9999),
                                                                                   rng.randint(0, 9999)))
    item = 0
    for _ in range(rng.randint(0, 3)):
        year, month, day = random_day(rng)
        params, value = date_shape(rng, year, month, day)
        if rng.random() < 0.3:
            item += 1
            label = ANNIVERSARY_LABEL if rng.random() < 0.5 else rng.choice(["Formatura", "Batizado"])
            add("item%d.X-ABDATE" % item, params, value)
            add("item%d.X-ABLabel" % item, "", label)
        else:
            add(rng.choice(DATE_PROPERTIES), params, value)
    add("END", "", "VCARD")
    return eol.join(lines) + eol


def parse_date(value, params):
    value = value.strip().split("T")[0]
    if len(value) == 10 and value[4] == "-":
        year, month, day = int(value[:4]), int(value[5:7]), int(value[8:10])
    elif len(value) == 8 and value.isdigit():
        year, month, day = int(value[:4]), int(value[4:6]), int(value[6:8])
    elif value.startswith("--") and len(value) == 7:
        year, month, day = 0, int(value[2:4]), int(value[5:7])
    elif value.startswith("--") and len(value) == 6:
        year, month, day = 0, int(value[2:4]), int(value[4:6])
    else:
        raise ValueError(value)
    if "X-APPLE-OMIT-YEAR" in params or year == 1604:
        year = 0
    if year:
        datetime.date(year, month, day)
        return "%04d-%02d-%02d" % (year, month, day)
    return "--%02d-%02d" % (month, day)


def vobject_reading(text):
    """Each card as vcard_dump prints it, from vobject's parse."""
    out = []
    for component in vobject.readComponents(text, allowQP=True):
        fn = component.contents.get("fn")
        name = fn[0].value.strip() if fn else ""
        if not name:
            n = component.n.value
            parts = [n.given, n.additional, n.family]
            name = " ".join(p if isinstance(p, str) else " ".join(p) for p in parts if p)
        days = []
        labels = {}
        for child in component.getChildren():
            if child.name == "X-ABLABEL" and child.group:
                labels[child.group.lower()] = child.value
        for child in component.getChildren():
            params = {k.upper(): v for k, v in child.params.items()}
            if child.name in ("BDAY", "ANNIVERSARY", "X-ANNIVERSARY", "X-EVOLUTION-ANNIVERSARY",
                              "X-KADDRESSBOOK-X-ANNIVERSARY"):
                kind = "B" if child.name == "BDAY" else "W"
                day = "%s:%s" % (kind, parse_date(child.value, params))
            elif child.name == "X-ABDATE" and child.group:
                label = labels.get(child.group.lower(), "")
                if label == ANNIVERSARY_LABEL:
                    day = "W:" + parse_date(child.value, params)
                elif label and not label.startswith("_$!<"):
                    day = "O:%s:%s" % (parse_date(child.value, params), label)
                else:
                    continue
            else:
                continue
            if day not in days:
                days.append(day)
        out.append(name + "|" + ",".join(sorted(days)))
    return out


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: vobject_compare.py VCARD_DUMP [CARDS]")
    dump = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 600
    rng = random.Random(20270104)
    failures = []
    files = 0
    with tempfile.TemporaryDirectory() as folder:
        for eol in ("\r\n", "\n"):
            for bom in (False, True):
                files += 1
                cards = [card(rng, eol) for _ in range(count // 4)]
                text = "".join(cards)
                data = (b"\xef\xbb\xbf" if bom else b"") + text.encode("utf-8")
                path = os.path.join(folder, "cards.vcf")
                with open(path, "wb") as f:
                    f.write(data)
                ours = subprocess.run([dump, path], check=True, capture_output=True, timeout=60).stdout
                ours = ours.decode("utf-8").splitlines()
                theirs = vobject_reading(data.decode("utf-8-sig"))
                if len(ours) != len(theirs):
                    failures.append("%d cards read by us, %d by vobject (%r, bom %s)" % (len(ours), len(theirs),
                                                                                       eol, bom))
                    continue
                for i, (a, b) in enumerate(zip(ours, theirs)):
                    if a != b:
                        failures.append("card %d: ours %r, vobject %r:\n%s" % (i + 1, a, b, cards[i]))
    for f in failures[:10]:
        print(f)
    if failures:
        print("vobject_compare: %d differences" % len(failures))
        return 1
    print("vobject_compare: %d files, %d cards, the same names and days as vobject" % (files, files * (count // 4)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
