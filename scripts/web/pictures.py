"""PNG pictures read on the standard library alone, and compared tolerantly:
two renderers (the desktop's GL driver and the browser's WebGL) never agree
to the byte, but the same frame agrees block by block."""

import struct
import zlib


class Picture:
    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb  # rgb: bytes, 3 a pixel, rows from the top

    def block_means(self, blocks_x, blocks_y):
        """The mean colour of each block of a blocks_x by blocks_y grid."""
        sums = [[0, 0, 0, 0] for _ in range(blocks_x * blocks_y)]
        for y in range(self.height):
            by = y * blocks_y // self.height
            row = self.rgb[y * self.width * 3:(y + 1) * self.width * 3]
            for x in range(0, self.width, 2):  # every other column is plenty for a mean
                s = sums[by * blocks_x + x * blocks_x // self.width]
                s[0] += row[3 * x]
                s[1] += row[3 * x + 1]
                s[2] += row[3 * x + 2]
                s[3] += 1
        return [(r / n, g / n, b / n) for r, g, b, n in sums]


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        n, kind = struct.unpack("!I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            header = struct.unpack("!IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA, not interlaced")
    raw = zlib.decompress(idat)
    stride = width * channels
    out = bytearray()
    previous = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                line[i] = (line[i] + _paeth(a, b, c)) & 255
        previous = line
        if channels == 4:
            out += bytes(v for i, v in enumerate(line) if i % 4 != 3)
        else:
            out += line
    return Picture(width, height, bytes(out))


class Difference:
    def __init__(self, mean, worst, same_size):
        self.mean, self.worst, self.same_size = mean, worst, same_size

    def alike(self, mean_limit=6.0, worst_limit=40.0):
        """The same frame: on average a few levels apart, no block far off."""
        return self.same_size and self.mean <= mean_limit and self.worst <= worst_limit

    def __str__(self):
        if not self.same_size:
            return "the pictures differ in size"
        return f"blocks differ by {self.mean:.1f} levels on average, {self.worst:.1f} at most"


def difference(a, b, blocks_x=32, blocks_y=18):
    if (a.width, a.height) != (b.width, b.height):
        return Difference(0, 0, False)
    ma, mb = a.block_means(blocks_x, blocks_y), b.block_means(blocks_x, blocks_y)
    per_block = [max(abs(x - y) for x, y in zip(p, q)) for p, q in zip(ma, mb)]
    return Difference(sum(per_block) / len(per_block), max(per_block), True)
