"""Writes the fault sweep's files into a folder: the source it loads, and what the reference
model says a complete Load (new.txt) and a complete Convert/Save (ridings_data.vtq, with
Liberal's share set to 5000 after Calculate) must write.

    python3 sweep_files.py FOLDER

The source is over 2 MiB even without its comments, so that reading and writing take several
blocks and Calculate sums two halves; its lines end in CR LF, a CR alone, or hold an LF alone.
"""
import os
import sys

sys.dont_write_bytecode = True  # no compiled copies of the modules below in the checkout
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import oracle  # noqa: E402

LIBERAL_SHARE = 5000


def source_bytes():
    parts = [b"/// source for the fault sweep\r\n\r\n"]
    size, district = 0, 0
    while size < 3_000_000:
        part = (f"// district {district}\r\n{10000 + district}\r"
                f"Liberal\r\n{100 + district % 900}\r\n"
                f"Green\r\n/marker\r\n{district % 77}\r\n"
                f"Place\n{district}\r"
                f"Independent\r{district % 13}\r\n\r\n").encode("cp1252")
        parts.append(part)
        size += len(part)
        district += 1
    return b"".join(parts)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    source = source_bytes()
    working_copy = oracle.compact(source)
    current = oracle.shares(working_copy)
    ratios = [oracle.ratio(share, LIBERAL_SHARE if party == 0 else share)
              for party, share in enumerate(current)]
    for name, data in (("source.vtq", source), ("new.txt", working_copy),
                       ("ridings_data.vtq", oracle.rescale(working_copy, ratios))):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
