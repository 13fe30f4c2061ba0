"""The PNG file writer the sprite generators share (make_hud_sprites.py, make_meta_sprites.py and, through
the latter, make_hat_sprites.py): 8-bit RGBA, no interlace, each row unfiltered, zlib level 9."""
import struct
import zlib


def write_rgba_png(path, width, height, rows):
    """rows: height rows from the top, each width x 4 bytes (r, g, b, a)."""
    raw = b"".join(b"\x00" + bytes(row) for row in rows)

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)
