"""The pixels of an 8-bit RGB or RGBA PNG (not interlaced), as the host
program's screenshots are: (width, height, bytes of R, G, B per pixel)."""

import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {2: 3, 6: 4}  # colour type: bytes per pixel


def paeth(left, up, up_left):
    estimate = left + up - up_left
    distances = (abs(estimate - left), abs(estimate - up), abs(estimate - up_left))
    return (left, up, up_left)[distances.index(min(distances))]


def unfilter(kind, row, previous, stride):
    out = bytearray(row)
    for i in range(len(out)):
        left = out[i - stride] if i >= stride else 0
        up = previous[i]
        up_left = previous[i - stride] if i >= stride else 0
        predictor = (0, left, up, (left + up) // 2, paeth(left, up, up_left))[kind]
        out[i] = (out[i] + predictor) & 0xFF
    return out


def read_rgb(path):
    with open(path, "rb") as file:
        data = file.read()
    if not data.startswith(SIGNATURE):
        raise ValueError(f"{path} is not a PNG")
    position, compressed = len(SIGNATURE), b""
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in CHANNELS or interlace:
                raise ValueError(f"{path}: only 8-bit RGB(A) without interlace")
        elif kind == b"IDAT":
            compressed += body
        position += 12 + length
    stride = CHANNELS[colour]
    raw = zlib.decompress(compressed)
    row_bytes = width * stride
    rgb, previous = bytearray(), bytes(row_bytes)
    for y in range(height):
        start = y * (row_bytes + 1)
        previous = unfilter(raw[start], raw[start + 1:start + 1 + row_bytes], previous, stride)
        for x in range(width):
            rgb += previous[x * stride:x * stride + 3]
    return width, height, bytes(rgb)
