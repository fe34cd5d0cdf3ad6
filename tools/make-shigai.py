#!/usr/bin/python3
"""Makes shigai.txt, the logger's area-code file, from public numbering data.

The data is libphonenumber's for Japan as Debian packages it for Python
(python3-phonenumbers): the metadata that says how each number is split and
which numbers are valid, and the geocoding data that names the place of each
range. Run with Debian's own Python, where that package is installed.

    tools/make-shigai.py                 writes data/shigai.txt and data/shigai-NOTICE.txt
    tools/make-shigai.py --out DIR       writes both into DIR instead
    tools/make-shigai.py --check         makes both again in a temporary folder and
                                         compares their bytes with data/
    tools/make-shigai.py --report        prints the figures of the file (Markdown)
    tools/make-shigai.py --sample N      prints N valid fixed-line numbers, each
                                         with its hyphenated form, one a line

The output is the same bytes for the same data version: nothing depends on the
clock, the machine or the order of a dictionary.

How the records are chosen (the logger reads each word "exchange,prefix,
split,area", takes the first record whose prefix begins the number, puts a
hyphen behind the prefix and another after as many digits as the split field
has characters, and notes " >area exchange局"):

- A fixed-line number of Japan is split by the digits it begins with, up to
  its sixth digit; the logger keys a record by the area code alone. Every
  block of numbers that share their first seven digits (0 and six more) gets
  its area code from the metadata; then, code by code, a choice is made
  whether the code gets a record. Where a code begins a longer one (086 and
  0865), the longer code's record also takes the numbers of the shorter code
  that begin like it; the choice counts the numbers each way and keeps the
  records that hyphenate the most valid numbers as the metadata does.
- The note names the places of every block a record takes (the geocoding
  data's Japanese names): one or a few names together, or the three with the
  most numbers and "ほか" where there are more, so that it never names one
  place for a number of another. Where the data names no place for any of
  them, the note names the area code instead (" >固定電話 08389局"). The
  data's English names also give prefectures, but several are wrong (今市 in
  Ehime, 下市 in Yamaguchi), so the note does not name prefectures.
- Numbers of other kinds that the logger does not group by rules of its own
  (0570, 0990, 020 in this data) get a record each, split as the metadata
  splits them, with a note that names their kind for the whole country.
- Numbers the logger groups by its own rules (mobile, IP phone, free dial)
  get no record, so no note: the prefix already says what they are, and a
  note such as " >全国 携帯電話局" would only lengthen the most common line of
  an unknown caller. Only where a shorter area code's record would give them
  its note (060 under 06, Osaka) a record names their kind instead.
"""

import argparse
import collections
import filecmp
import os
import random
import re
import sys
import tempfile

import phonenumbers
from phonenumbers import PhoneMetadata, PhoneNumber, PhoneNumberFormat, PhoneNumberType
from phonenumbers.geodata import GEOCODE_DATA
from phonenumbers.phonenumberutil import _choose_formatting_pattern_for_number

COUNTRY_CODE = 81
REGION = "JP"
METADATA = PhoneMetadata.metadata_for_region(REGION)
DATA_VERSION = phonenumbers.__version__
DEBIAN_PACKAGE = "python3-phonenumbers"
COPYRIGHT_FILE = "/usr/share/doc/python3-phonenumbers/copyright"

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FILE_NAME = "shigai.txt"
NOTICE_NAME = "shigai-NOTICE.txt"

# The logger groups numbers with these prefixes by fixed rules that come before
# any record, so records there could only add a note. The same rows, in the
# same order, as the logger's table (kPrefixRules in ringdex/caller_id.cpp).
LOGGER_RULE_PREFIXES = ("090", "0800", "080", "070", "060", "050", "040", "0120")

# A block: the numbers that share their first seven dialled digits.
BLOCK_DIGITS = 7

# The note's words. A geographic record reads " >固定電話 札幌局"; a record of
# another kind " >全国 ナビダイヤル局".
FIXED_LINE_AREA = "固定電話"
NATIONWIDE_AREA = "全国"
KIND_NAMES = {
    PhoneNumberType.UAN: "ナビダイヤル",
    PhoneNumberType.PREMIUM_RATE: "ダイヤルQ2",
    PhoneNumberType.PAGER: "無線呼出し",
    PhoneNumberType.TOLL_FREE: "フリーダイヤル",
    PhoneNumberType.PERSONAL_NUMBER: "FMC",
}
# Names the note lists before it ends in "ほか"; with one more it lists them all.
NAMES_SHOWN = 3
PLACE_SEPARATOR = "・"
MORE_PLACES = "ほか"
# The logger reads a word into a buffer of 255 bytes.
MAX_WORD_BYTES = 255


class Block:
    """The numbers that begin with `prefix` (dialled digits) and are valid."""

    def __init__(self, prefix, code, split, numbers, kind, place):
        self.prefix = prefix    # 7 dialled digits
        self.code = code        # the area code: the digits before the left hyphen
        self.split = split      # how many digits come before the right hyphen
        self.numbers = numbers  # how many valid numbers the block holds
        self.kind = kind        # PhoneNumberType
        self.place = place      # the geocoding data's Japanese name, or None


def national_groups(national_number):
    """The number's digit groups as the metadata formats it nationally.

    Asks the library which of its formats applies, as its format_number does
    (which would take minutes for every block); --sample checks the outcome
    against format_number itself."""
    rule = _choose_formatting_pattern_for_number(METADATA.number_format, national_number)
    if rule is None:
        return None
    match = re.fullmatch(rule.pattern, national_number)
    if match is None:
        return None
    groups = list(match.groups())
    if rule.national_prefix_formatting_rule:
        groups[0] = METADATA.national_prefix + groups[0]
    return groups


def hyphenated(national_number):
    """The number as libphonenumber writes it in Japan."""
    number = PhoneNumber(country_code=COUNTRY_CODE, national_number=int(national_number))
    return phonenumbers.format_number(number, PhoneNumberFormat.NATIONAL)


def number_kind(national_number):
    number = PhoneNumber(country_code=COUNTRY_CODE, national_number=int(national_number))
    if not phonenumbers.is_valid_number(number):
        return None
    return phonenumbers.number_type(number)


def longest_prefix_in(text, prefixes):
    """The longest beginning of `text` that is one of `prefixes`, or None."""
    for length in range(len(text), 0, -1):
        if text[:length] in prefixes:
            return text[:length]
    return None


def place_of(national_number):
    """The geocoding data's Japanese name for the longest prefix that has one."""
    for length in range(len(national_number), 0, -1):
        entry = GEOCODE_DATA.get(str(COUNTRY_CODE) + national_number[:length])
        if entry is not None and "ja" in entry:
            return entry["ja"]
    return None


def fixed_line_leading_digits():
    """The three leading digits of the national number that fixed lines may have.

    The fixed-line pattern of this data decides by the first three digits; the
    function checks that for each of them, with the lowest and highest number."""
    pattern = re.compile(METADATA.fixed_line.national_number_pattern)
    lengths = METADATA.fixed_line.possible_length
    if lengths != (9,):
        sys.exit(f"make-shigai: fixed-line numbers of {lengths} digits; only 9 are handled")
    leading = []
    for first in range(100, 1000):
        low = pattern.fullmatch(f"{first}000000") is not None
        high = pattern.fullmatch(f"{first}999999") is not None
        if low != high:
            sys.exit(f"make-shigai: fixed-line validity of {first} depends on later digits")
        if low:
            leading.append(str(first))
    return leading


def fixed_line_blocks():
    blocks = []
    for first in fixed_line_leading_digits():
        for rest in range(1000):
            # The split depends on six digits at most (the sample of --sample,
            # drawn from every digit, shows it).
            national = f"{first}{rest:03d}"
            groups = national_groups(national + "000")
            if groups is None:
                sys.exit(f"make-shigai: the data does not split 0{national}")
            blocks.append(Block("0" + national, groups[0], len(groups[0]) + len(groups[1]),
                                1000, PhoneNumberType.FIXED_LINE, place_of(national)))
    return blocks


def other_kind_blocks():
    """Valid numbers of other kinds, dialled with a leading 0 (those of 11
    digits and more are carriers' numbers that begin with 00)."""
    lengths = [n for n in METADATA.general_desc.possible_length if n <= 10]
    blocks = []
    for first in range(100, 1000):
        for length in lengths:
            tail = length - 3
            kinds = {number_kind(f"{first}{d * tail}") for d in "0123456789"}
            if kinds <= {None, PhoneNumberType.FIXED_LINE}:
                continue
            for rest in range(1000):
                national = f"{first}{rest:03d}"
                dialled = "0" + national
                low = national + "0" * (length - 6)
                high = national + "9" * (length - 6)
                kind = number_kind(low)
                if kind is None or kind == PhoneNumberType.FIXED_LINE or kind != number_kind(high):
                    continue
                groups = national_groups(low)
                blocks.append(Block(dialled, groups[0], len(groups[0]) + len(groups[1]),
                                    10 ** (length - 6), kind, None))
    return blocks


def choose_codes(blocks):
    """The area codes that get a record: those that hyphenate the most numbers.

    A number takes the record of the longest code that begins it. The choice
    runs down the tree of codes (each code under the longest code that begins
    it), with the code that applies from above, and keeps or drops each."""
    codes = sorted({b.code for b in blocks})
    code_set = set(codes)
    children = collections.defaultdict(list)
    roots = []
    for code in codes:
        parent = longest_prefix_in(code[:-1], code_set)
        (children[parent] if parent else roots).append(code)
    direct = collections.defaultdict(list)
    for block in blocks:
        direct[longest_prefix_in(block.prefix, code_set)].append(block)

    memo = {}

    def best(code, applying):
        """(numbers hyphenated right, codes kept) under `code`."""
        key = (code, applying)
        if key in memo:
            return memo[key]
        options = []
        for keep in (True, False):  # on a tie the code keeps its record
            active = code if keep else applying
            score = sum(b.numbers for b in direct[code] if b.code == active)
            kept = [code] if keep else []
            for child in children[code]:
                child_score, child_kept = best(child, active)
                score += child_score
                kept += child_kept
            options.append((score, kept))
        result = max(options, key=lambda option: option[0])
        memo[key] = result
        return result

    chosen = []
    for root in roots:
        chosen += best(root, None)[1]
    # A code all of whose numbers take longer codes is dropped: it would only
    # catch numbers the data does not know.
    chosen = frozenset(chosen)
    takes = {record_of(b.prefix, chosen) for b in blocks}
    return frozenset(code for code in chosen if code in takes)


def record_of(prefix, kept):
    """The kept code whose record the numbers that begin with `prefix` take."""
    return longest_prefix_in(prefix, kept)


def places_text(blocks):
    """The places the blocks lie in, most numbers first."""
    numbers = collections.Counter()
    first_seen = {}
    for block in blocks:
        if block.place is None:
            continue
        numbers[block.place] += block.numbers
        first_seen.setdefault(block.place, block.prefix)
    names = sorted(numbers, key=lambda name: (-numbers[name], first_seen[name]))
    if len(names) > NAMES_SHOWN + 1:
        return PLACE_SEPARATOR.join(names[:NAMES_SHOWN]) + MORE_PLACES
    return PLACE_SEPARATOR.join(names)


def make_records(blocks, kept):
    taken = collections.defaultdict(list)
    own = collections.defaultdict(list)  # each code's own blocks, in one pass
    for block in blocks:
        taken[record_of(block.prefix, kept)].append(block)
        own[block.code].append(block)
    records = []
    for code in sorted(kept):
        splits = {b.split for b in own[code]}
        kinds = {b.kind for b in taken[code]}
        if len(splits) != 1 or len(kinds) != 1:
            sys.exit(f"make-shigai: the blocks of {code} differ in split {splits} or kind {kinds}")
        kind = kinds.pop()
        if kind == PhoneNumberType.FIXED_LINE:
            exchange, area = places_text(taken[code]), FIXED_LINE_AREA
        else:
            if kind not in KIND_NAMES:
                sys.exit(f"make-shigai: no name for the kind {kind} of {code}")
            exchange, area = KIND_NAMES[kind], NATIONWIDE_AREA
        if not exchange:
            exchange = code  # the data names no place: the note names the code
        pattern = code + "x" * (splits.pop() - len(code))
        records.append((exchange, code, pattern, area))
    return records


def ruled_prefix_records(ruled_blocks, kept):
    """Records that keep the note of a shorter code off the numbers the
    logger groups by its own rules (060 would otherwise take the note of 06,
    Osaka). They only give the note: the logger's rule places the hyphens."""
    records = []
    for prefix in LOGGER_RULE_PREFIXES:
        if record_of(prefix, kept) is None:
            continue
        under = [b for b in ruled_blocks if b.prefix.startswith(prefix)]
        kinds = {b.kind for b in under}
        splits = {b.split for b in under}
        if len(kinds) != 1 or len(splits) != 1 or next(iter(kinds)) not in KIND_NAMES:
            sys.exit(f"make-shigai: {prefix} would take the note of {record_of(prefix, kept)}, "
                     f"and its numbers are of the kinds {kinds}")
        pattern = prefix + "x" * (splits.pop() - len(prefix))
        records.append((KIND_NAMES[kinds.pop()], prefix, pattern, NATIONWIDE_AREA))
    return records


def file_bytes(records):
    lines = []
    for record in records:
        for field in record:
            if re.search(r"[\s,]", field):
                sys.exit(f"make-shigai: a field of {record} holds a comma or white space")
        word = ",".join(record).encode("cp932")
        if len(word) > MAX_WORD_BYTES:
            sys.exit(f"make-shigai: the record of {record[1]} has {len(word)} bytes")
        lines.append(word + b"\r\n")
    return b"".join(lines)


def notice_bytes():
    """Where the data comes from, its version and its licence, from the
    Debian package's copyright file."""
    with open(COPYRIGHT_FILE, encoding="utf-8") as f:
        paragraphs = f.read().split("\n\n")
    data_copyright = next(p for p in paragraphs if p.startswith("Files: resources/*"))
    licence = next(p for p in paragraphs if p.startswith("License: Apache-2.0\n"))
    text = (
        "shigai.txt - the area codes of Japan for Yobelo (ringdex)\n"
        "\n"
        "Made by tools/make-shigai.py from libphonenumber's numbering metadata and\n"
        f"geocoding data for Japan, as Debian packages them in {DEBIAN_PACKAGE}.\n"
        f"Data version: {DATA_VERSION}\n"
        "\n"
        "The data's copyright and licence, from the package's copyright file:\n"
        "\n"
        f"{data_copyright.strip()}\n"
        "\n"
        f"{licence.strip()}\n"
    )
    return text.replace("\n", "\r\n").encode("ascii")


def build():
    others = other_kind_blocks()
    ruled = [b for b in others if b.prefix.startswith(LOGGER_RULE_PREFIXES)]
    blocks = fixed_line_blocks() + [b for b in others if b not in ruled]
    kept = choose_codes(blocks)
    records = make_records(blocks, kept) + ruled_prefix_records(ruled, kept)
    # The first match wins: a longer code before a shorter one that begins it.
    records.sort(key=lambda record: record[1].ljust(BLOCK_DIGITS, "~"))
    return blocks, kept, records


def write_outputs(folder):
    _, _, records = build()
    with open(os.path.join(folder, FILE_NAME), "wb") as f:
        f.write(file_bytes(records))
    with open(os.path.join(folder, NOTICE_NAME), "wb") as f:
        f.write(notice_bytes())


def version_of(notice_path):
    with open(notice_path, "rb") as f:
        match = re.search(rb"^Data version: (\S+)\r$", f.read(), re.MULTILINE)
    return match.group(1).decode("ascii") if match else None


def check(folder):
    """Exit code 0 when the files come out again byte for byte; 77 (skipped)
    when the installed data is another version; 1 otherwise."""
    made_from = version_of(os.path.join(folder, NOTICE_NAME))
    if made_from != DATA_VERSION:
        print(f"{FILE_NAME} was made from {DEBIAN_PACKAGE} {made_from}, but {DATA_VERSION} "
              f"is installed: it cannot be compared. Make it again with tools/make-shigai.py "
              f"and look at what changed.", file=sys.stderr)
        return 77
    with tempfile.TemporaryDirectory() as made:
        write_outputs(made)
        differing = [name for name in (FILE_NAME, NOTICE_NAME)
                     if not filecmp.cmp(os.path.join(made, name), os.path.join(folder, name),
                                        shallow=False)]
    for name in differing:
        print(f"{os.path.join(folder, name)} differs from what tools/make-shigai.py makes "
              f"from {DEBIAN_PACKAGE} {DATA_VERSION}", file=sys.stderr)
    if differing:
        return 1
    print(f"{FILE_NAME} and {NOTICE_NAME} come out again byte for byte "
          f"from {DEBIAN_PACKAGE} {DATA_VERSION}")
    return 0


def collapse(prefixes):
    """The shortest prefixes that cover exactly the given 7-digit prefixes."""
    current = set(prefixes)
    for _ in range(BLOCK_DIGITS):
        parents = collections.Counter(p[:-1] for p in current)
        merged = {p for p, n in parents.items() if n == 10}
        current = {p for p in current if p[:-1] not in merged} | merged
    return sorted(current)


def written(code, split, prefix):
    """How a number of the range looks with the hyphens at `code` and `split`."""
    digits = prefix.ljust(10, "X")
    return f"{digits[:len(code)]}-{digits[len(code):split]}-{digits[split:]}"


def report():
    blocks, kept, records = build()
    fixed = [b for b in blocks if b.kind == PhoneNumberType.FIXED_LINE]
    splits = {r[1]: len(r[2]) for r in records}
    total = sum(b.numbers for b in fixed)
    right = sum(b.numbers for b in fixed if record_of(b.prefix, kept) == b.code)
    geographic = sum(1 for r in records if r[3] == FIXED_LINE_AREA)
    print(f"Data: {DEBIAN_PACKAGE} {DATA_VERSION}\n")
    print(f"- records: {len(records)} ({geographic} area codes, "
          f"{len(records) - geographic} of other kinds: "
          + ", ".join(r[1] for r in records if r[3] != FIXED_LINE_AREA) + ")")
    print(f"- area codes in the data: {len({b.code for b in fixed})}")
    print(f"- valid fixed-line numbers: {total:,}; hyphenated as the data writes them: "
          f"{right:,} ({100 * right / total:.2f} %)")
    wrong = collections.defaultdict(list)
    for b in fixed:
        record = record_of(b.prefix, kept)
        if record != b.code:
            wrong[(record, b.code, b.split)].append(b)
    print("\nNumbers that come out otherwise, by the code Japan writes and the record "
          "that takes them:\n")
    print("| written with | taken by | numbers |")
    print("|---|---|---|")
    by_codes = collections.Counter()
    for (record, code, _), group in wrong.items():
        by_codes[(code, record)] += sum(b.numbers for b in group)
    for (code, record), numbers in sorted(by_codes.items()):
        print(f"| {code} | {record or '(none)'} | {numbers:,} |")
    print("\nThe ranges one by one:\n")
    print("| range | written | shown | numbers |")
    print("|---|---|---|---|")
    rows = []
    for (record, code, split), group in wrong.items():
        for prefix in collapse(b.prefix for b in group):
            numbers = sum(b.numbers for b in group if b.prefix.startswith(prefix))
            shown = written(record, splits[record], prefix) if record else prefix + "…"
            rows.append(f"| {prefix}… | {written(code, split, prefix)} | {shown} | {numbers:,} |")
    print("\n".join(sorted(rows)))


def sample(count, seed):
    """Valid fixed-line numbers drawn evenly from all of them, each with the
    form libphonenumber gives it."""
    leading = fixed_line_leading_digits()
    chooser = random.Random(seed)
    for _ in range(count):
        national = chooser.choice(leading) + f"{chooser.randrange(10 ** 6):06d}"
        if number_kind(national) != PhoneNumberType.FIXED_LINE:
            sys.exit(f"make-shigai: 0{national} is not a valid fixed-line number")
        print(f"0{national} {hyphenated(national)}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "data"),
                        help="folder to write shigai.txt and its notice into")
    parser.add_argument("--check", action="store_true",
                        help="compare the files in --out with what the data makes")
    parser.add_argument("--report", action="store_true", help="print the figures")
    parser.add_argument("--sample", type=int, metavar="N",
                        help="print N valid fixed-line numbers with their hyphens")
    parser.add_argument("--seed", type=int, default=22, help="seed of --sample")
    args = parser.parse_args()
    if args.check:
        return check(args.out)
    if args.report:
        report()
    elif args.sample is not None:
        sample(args.sample, args.seed)
    else:
        write_outputs(args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
