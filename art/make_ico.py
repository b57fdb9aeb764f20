"""Packs PNG images into a Windows icon (.ico), each image as it is: Windows Vista and later
read PNG images in an icon at every size.

    python3 make_ico.py datachanger.ico 16.png 24.png 32.png 48.png 256.png
"""
import struct
import sys

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def png_size(data):
    """Width and height from the PNG's header chunk."""
    if data[:8] != PNG_SIGNATURE or data[12:16] != b"IHDR":
        raise ValueError("not a PNG image")
    return struct.unpack(">II", data[16:24])


def icon(images):
    """The .ico file holding the PNG images, smallest first."""
    images = sorted(images, key=png_size)
    header = struct.pack("<HHH", 0, 1, len(images))  # reserved, type 1: icon, count
    offset = len(header) + 16 * len(images)
    entries, data = b"", b""
    for image in images:
        width, height = png_size(image)
        if width > 256 or height > 256:
            raise ValueError(f"a {width}x{height} image is too large for an icon")
        # Width and height 256 are written as 0; no palette; one plane of 32 bits per pixel.
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(image),
                               offset + len(data))
        data += image
    return header + entries + data


def main(output, *inputs):
    images = []
    for name in inputs:
        with open(name, "rb") as f:
            images.append(f.read())
    with open(output, "wb") as f:
        f.write(icon(images))


if __name__ == "__main__":
    main(*sys.argv[1:])
