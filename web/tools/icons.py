"""Makes the page's home-screen icons from one of the game's own pictures: the 512 x 512 target
card of a level, copied as it is and scaled down by area averaging (each output pixel is the
mean of the source area it covers, weighted by premultiplied alpha), as 8-bit RGBA PNGs.
Usage: icons.py SOURCE_PNG OUT_DIR SIZE..."""
import os
import struct
import sys
import zlib


def read_png(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise SystemExit(f'{path}: not a PNG file')
    pos, idat, header = 8, b'', None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour != 6 or interlace != 0:
        raise SystemExit(f'{path}: only 8-bit RGBA without interlacing is read')
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - 4] if x >= 4 else 0
            up = previous[x]
            corner = previous[x - 4] if x >= 4 else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(line)
        previous = line
    return width, height, rows


def write_png(path, size, rows):
    raw = b''.join(b'\x00' + bytes(row) for row in rows)

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack(
            '>I', zlib.crc32(kind + body) & 0xffffffff)
    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0))
                  + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def scaled(width, rows, size):
    scale = width / size
    out = []
    for oy in range(size):
        y0, y1 = oy * scale, (oy + 1) * scale
        line = bytearray(size * 4)
        for ox in range(size):
            x0, x1 = ox * scale, (ox + 1) * scale
            total = [0.0, 0.0, 0.0, 0.0]
            area = 0.0
            for y in range(int(y0), min(width, int(y1 + 0.999999))):
                wy = min(y + 1, y1) - max(y, y0)
                for x in range(int(x0), min(width, int(x1 + 0.999999))):
                    w = wy * (min(x + 1, x1) - max(x, x0))
                    r, g, b, a = rows[y][4 * x:4 * x + 4]
                    total[0] += w * r * a
                    total[1] += w * g * a
                    total[2] += w * b * a
                    total[3] += w * a
                    area += w
            alpha = total[3] / area
            for c in range(3):
                line[4 * ox + c] = round(total[c] / total[3]) if total[3] else 0
            line[4 * ox + 3] = round(alpha)
        out.append(line)
    return out


source, out_dir, *sizes = sys.argv[1:]
width, height, rows = read_png(source)
if width != height:
    raise SystemExit(f'{source}: the icon picture must be square')
os.makedirs(out_dir, exist_ok=True)
for size in map(int, sizes):
    write_png(os.path.join(out_dir, f'icon-{size}.png'), size,
              rows if size == width else scaled(width, rows, size))
