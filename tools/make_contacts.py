#!/usr/bin/env python3
"""Writes a contacts file shaped like a phone's export, for benchmarks and
end-to-end checks of people's days.

    tools/make_contacts.py [--count N] [--seed S] [--free YYYY-MM-DD]
                           [--person 'NAME;KIND;YYYY-MM-DD|--MM-DD[;LABEL]']...
                           [-o FILE]

--count     cards in all (default 10000; about 3 MB at that size)
--seed      the same seed gives the same file (default 1)
--free      no generated card has a day on that date or on the three days
            before it (29 February counted as the 28th), so that a start or
            `velumar --lembrete` on that day finds nothing; may be repeated
--person    a card of one's own, among the others: KIND is birthday,
            wedding or other (then LABEL, "Formatura" say); may be repeated
-o          the file to write (default: standard output)

The cards are what Android and iPhone exports hold: vCard 3.0 mostly, some
2.1 with QUOTED-PRINTABLE names, telephones, e-mails, notes, a small photo
on some, birthdays in the shapes phones write (with and without a year,
Apple's year-less 1604), Apple's labelled anniversaries, cards with no day.
CRLF line ends, as phones write them.
"""

import argparse
import base64
import datetime
import random
import sys
import unicodedata

GIVEN = ["Ana", "Beatriz", "Carlos", "Cláudia", "Daniel", "Eduarda", "Fernando", "Gabriela", "Heitor",
         "Isabela", "João", "Júlia", "Lucas", "Luíza", "Marcos", "Mariana", "Nicolas", "Otávio", "Paula",
         "Pedro", "Rafael", "Renata", "Sérgio", "Tânia", "Vinícius", "Yasmin", "Ângela", "Érico"]
FAMILY = ["Silva", "Santos", "Oliveira", "Souza", "Rodrigues", "Ferreira", "Alves", "Pereira", "Lima",
          "Gomes", "Costa", "Ribeiro", "Martins", "Carvalho", "Araújo", "Melo", "Barbosa", "Conceição",
          "Gonçalves", "Magalhães"]


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--count", type=int, default=10000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--free", action="append", default=[])
    parser.add_argument("--person", action="append", default=[])
    parser.add_argument("-o", "--output")
    return parser.parse_args()


def busy_days(free):
    """(month, day) pairs no generated card may have."""
    busy = set()
    for text in free:
        day = datetime.date.fromisoformat(text)
        for back in range(4):
            d = day - datetime.timedelta(days=back)
            busy.add((d.month, d.day))
            if d.month == 2 and d.day == 28:
                busy.add((2, 29))
    return busy


def is_leap(year):
    return year % 4 == 0 and (year % 100 != 0 or year % 400 == 0)


def random_day(rng, busy):
    while True:
        month = rng.randint(1, 12)
        day = rng.randint(1, [31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31][month - 1])
        if (month, day) not in busy:
            return month, day


def quoted_printable(text):
    out = []
    for byte in text.encode("utf-8"):
        if 33 <= byte <= 126 and byte not in (ord("="), ord(";")):
            out.append(chr(byte))
        else:
            out.append("=%02X" % byte)
    return "".join(out)


def fold(line):
    """Lines of at most 75 octets, continued after a space."""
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
    return b"\r\n ".join(parts).decode("utf-8")


def soft_breaks(line):
    """QUOTED-PRINTABLE's own line breaks: "=" at the end, never inside =XX."""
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
    return "\r\n".join(parts)


def date_value(rng, year, month, day):
    """A birthday's value as one of the phones writes it."""
    if year is None:
        return rng.choice([
            ("BDAY", "--%02d-%02d" % (month, day)),
            ("BDAY;X-APPLE-OMIT-YEAR=1604", "1604-%02d-%02d" % (month, day)),
            ("BDAY", "--%02d%02d" % (month, day)),
        ])
    return rng.choice([
        ("BDAY", "%04d-%02d-%02d" % (year, month, day)),
        ("BDAY;VALUE=date", "%04d-%02d-%02d" % (year, month, day)),
        ("BDAY", "%04d%02d%02d" % (year, month, day)),
    ])


def card(rng, index, busy, photo, person=None):
    given = rng.choice(GIVEN)
    family = rng.choice(FAMILY)
    name = "%s %s" % (given, family)
    days = []
    if person:
        name, kind, date, label = person
        given, family = name, ""
        days.append((kind, date, label))
    else:
        roll = rng.random()
        if roll < 0.45:
            month, day = random_day(rng, busy)
            year = rng.randint(1940, 2015) if rng.random() < 0.7 else None
            if (month, day) == (2, 29) and year and not is_leap(year):
                year -= year % 4  # a 29 February that was
            days.append(("birthday", (year, month, day), ""))
        if rng.random() < 0.08:
            month, day = random_day(rng, busy)
            year = rng.randint(1970, 2024)
            if (month, day) == (2, 29) and not is_leap(year):
                year -= year % 4
            days.append(("wedding", (year, month, day), ""))
    lines = []
    v21 = not person and rng.random() < 0.1
    lines.append("BEGIN:VCARD")
    if v21:
        lines.append("VERSION:2.1")
        lines.append("N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:%s;%s;;;" % (
            quoted_printable(family), quoted_printable(given)))
        lines.append("FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:%s" % quoted_printable(name))
        lines.append("TEL;CELL:+55 11 9%04d-%04d" % (rng.randint(0, 9999), rng.randint(0, 9999)))
    else:
        lines.append("VERSION:3.0")
        lines.append("PRODID:-//Apple Inc.//iPhone OS 17.2//EN" if index % 2 else "PRODID:-//Android//Contacts//EN")
        lines.append("N:%s;%s;;;" % (family, given))
        lines.append("FN:%s" % name)
        lines.append("TEL;TYPE=CELL:+55 11 9%04d-%04d" % (rng.randint(0, 9999), rng.randint(0, 9999)))
        if rng.random() < 0.5:
            lines.append("TEL;TYPE=HOME:+55 11 3%03d-%04d" % (rng.randint(0, 999), rng.randint(0, 9999)))
    if rng.random() < 0.6:
        lines.append("EMAIL;TYPE=INTERNET:%s.%d@example.com.br" % (unicodedata.normalize("NFKD", given.lower()).encode("ascii", "ignore").decode(),
                                                                     index))
    if rng.random() < 0.2:
        lines.append("NOTE:Conhecido do trabalho\\, sala %d\\; ramal %d" % (rng.randint(1, 40), rng.randint(100, 999)))
    if rng.random() < 0.3:
        lines.append("ORG:Empresa %d;Vendas" % rng.randint(1, 500))
    item = 0
    for kind, date, label in days:
        year, month, day = date
        if kind == "birthday":
            prop, value = date_value(rng, year, month, day)
            lines.append("%s:%s" % (prop, value))
        elif kind == "wedding":
            item += 1
            if year:
                lines.append("item%d.X-ABDATE:%04d-%02d-%02d" % (item, year, month, day))
            else:
                lines.append("item%d.X-ABDATE;X-APPLE-OMIT-YEAR=1604:1604-%02d-%02d" % (item, month, day))
            lines.append("item%d.X-ABLabel:_$!<Anniversary>!$_" % item)
        else:
            item += 1
            if year:
                lines.append("item%d.X-ABDATE:%04d-%02d-%02d" % (item, year, month, day))
            else:
                lines.append("item%d.X-ABDATE;X-APPLE-OMIT-YEAR=1604:1604-%02d-%02d" % (item, month, day))
            lines.append("item%d.X-ABLabel:%s" % (item, label))
    if photo:
        lines.append("PHOTO;ENCODING=b;TYPE=JPEG:" + photo)
    lines.append("END:VCARD")
    return "".join((soft_breaks(line) if "QUOTED-PRINTABLE" in line.split(":")[0] else fold(line)) + "\r\n"
                   for line in lines)


def parse_person(text):
    parts = text.split(";")
    if len(parts) < 3:
        sys.exit("make_contacts: --person wants 'NAME;KIND;DATE[;LABEL]', not %r" % text)
    name, kind, date = parts[0], parts[1], parts[2]
    label = parts[3] if len(parts) > 3 else ""
    if kind not in ("birthday", "wedding", "other"):
        sys.exit("make_contacts: KIND is birthday, wedding or other, not %r" % kind)
    if date.startswith("--"):
        year, month, day = None, int(date[2:4]), int(date[5:7])
    else:
        d = datetime.date.fromisoformat(date)
        year, month, day = d.year, d.month, d.day
    return name, kind, (year, month, day), label


def main():
    args = parse_args()
    rng = random.Random(args.seed)
    busy = busy_days(args.free)
    people = [parse_person(p) for p in args.person]
    # A small photo's bytes (random, as a JPEG's are to a reader).
    photo = base64.b64encode(bytes(rng.getrandbits(8) for _ in range(1500))).decode()
    chunks = []
    places = sorted(rng.sample(range(max(args.count, len(people))), len(people))) if people else []
    for index in range(max(args.count, len(people))):
        person = people[places.index(index)] if index in places else None
        chunks.append(card(rng, index, busy, photo if rng.random() < 0.05 else None, person))
    data = "".join(chunks).encode("utf-8")
    if args.output:
        with open(args.output, "wb") as out:
            out.write(data)
    else:
        sys.stdout.buffer.write(data)


if __name__ == "__main__":
    main()
