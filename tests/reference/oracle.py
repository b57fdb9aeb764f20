"""An independent reading of the data file format, to know what the program must write.

It works on whole files in memory (test files are small) and in exact rational arithmetic.
"""
from decimal import Decimal, ROUND_HALF_UP, localcontext
from fractions import Fraction
import math

PARTIES = [
    b"Liberal", b"Conservative", b"New Democratic", b"Bloc Qu\xe9b\xe9cois", b"Green",
    b"Marijuana", b"Christian Heritage", b"Marxist-Leninist", b"Canadian Action",
    b"Progressive Canadian", b"Communist", b"Libertarian", b"Independent",
]
# The names of the parties' current-share fields, in the same order: how the window's design and
# the scripted run name them.
FIELDS = ["Lib", "Con", "NDP", "Bloc", "Green", "Marijuana", "CHP", "MLP", "CAP", "PCP",
          "Communist", "Libertarian", "Ind"]


def lines_of(data):
    data = data.split(b"\x1a", 1)[0]
    lines = data.replace(b"\r\n", b"\r").split(b"\r")
    if lines and lines[-1] == b"":
        lines.pop()
    return lines


def join(lines):
    return b"".join(line + b"\r\n" for line in lines)


def compact(source):
    return join([line for line in lines_of(source)
                 if line and not (line.startswith(b"///") or line.startswith(b"// "))])


def round_half_even(value):
    return int(round(Fraction(value)))  # round() on a Fraction takes halves to the even side


def integer(text):
    text = text.split(b"\0", 1)[0].lstrip(b" ")
    for prefix in (b"0x", b"0X", b"$", b"x", b"X"):
        if text.startswith(prefix):
            value = int(text[len(prefix):], 16)
            return value - (1 << 32) if value >= 1 << 31 else value
    return int(text)


def shares(working_copy):
    sums = [0] * len(PARTIES)
    lines = iter(lines_of(working_copy))
    for line in lines:
        if line in PARTIES:
            vote = next(lines, b"")
            if vote.startswith(b"/"):
                vote = next(lines, b"")
            sums[PARTIES.index(line)] += max(integer(vote), 0)
    total = sum(sums)
    return [round_half_even(Fraction(party * 10000, total)) for party in sums]


def to_significand(value, bits):
    """The value rounded to a binary significand of `bits` bits, ties to even."""
    value = Fraction(value)
    if value == 0:
        return value
    exponent = math.floor(math.log2(abs(value)))
    while abs(value) >= Fraction(2) ** (exponent + 1):
        exponent += 1
    while abs(value) < Fraction(2) ** exponent:
        exponent -= 1
    scale = Fraction(2) ** (bits - 1 - exponent)
    return Fraction(round(value * scale)) / scale


def ratio(current_share, wanted_share):
    if current_share < 1:
        return Fraction(1 if wanted_share == current_share else wanted_share)
    # Divided in extended precision (64-bit significand), then stored as a double.
    return to_significand(to_significand(Fraction(wanted_share, current_share), 64), 53)


def rescale(working_copy, ratios):
    out = []
    rescaled = {}  # (party, vote line) -> its new text: counts repeat in large files
    lines = iter(lines_of(working_copy))
    for line in lines:
        out.append(line)
        if line in PARTIES:
            vote = next(lines, b"")
            if vote.startswith(b"/"):
                out.append(vote)
                continue
            key = (line, vote)
            if key not in rescaled:
                product = to_significand(integer(vote) * ratios[PARTIES.index(line)], 64)
                rescaled[key] = str(round_half_even(product)).encode()
            out.append(rescaled[key])
    return join(out)


def general(value, separator="."):
    """A ratio as the log shows it: 15 significant digits, halves away from zero."""
    value = Fraction(value)
    if value == 0:
        return "0"
    with localcontext() as context:
        context.prec = 1200  # enough for the exact expansion of any double
        exact = Decimal(value.numerator) / Decimal(value.denominator)
    sign = "-" if exact < 0 else ""
    exponent = abs(exact).adjusted()
    significand = abs(exact).scaleb(-exponent).quantize(Decimal("1.00000000000000"),
                                                         rounding=ROUND_HALF_UP)
    if significand >= 10:
        significand, exponent = significand / 10, exponent + 1
    if -4 <= exponent < 15:
        text = format(significand.scaleb(exponent).normalize(), "f")
    else:
        digits = format(significand.normalize(), "f").replace(".", "")
        text = digits[0] + ("." + digits[1:] if len(digits) > 1 else "") + "E" + str(exponent)
    return sign + text.replace(".", separator)
