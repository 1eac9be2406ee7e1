#!/usr/bin/env python3
"""Draws Kibbo's icon: two playing cards, a spade and a heart, 32 x 32 pixels
in the 16 standard colours. Writes the .ico given on the command line
(default platform/win32/kibbo.ico). Needs only the standard library."""
import struct
import sys

SIZE = 32
# The 16 colours of the standard palette, as (red, green, blue).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, DARK_GREEN, GREY, RED, WHITE, SILVER = 0, 2, 8, 9, 15, 7


def heart(u, v):
    """Inside test of a heart on [-1.3, 1.3]^2, v pointing up."""
    return (u * u + v * v - 1) ** 3 - u * u * v ** 3 <= 0


def draw():
    pixels = [[None] * SIZE for _ in range(SIZE)]  # None: transparent

    def card(left, top, width, height):
        for y in range(top, top + height):
            for x in range(left, left + width):
                edge = x in (left, left + width - 1) or y in (top, top + height - 1)
                corner = (x in (left, left + width - 1)) and (y in (top, top + height - 1))
                pixels[y][x] = None if corner else (BLACK if edge else WHITE)
        # a shadow along the right and bottom edges
        for y in range(top + 1, top + height + 1):
            if y < SIZE and left + width < SIZE and pixels[y][left + width] is None:
                pixels[y][left + width] = GREY
        for x in range(left + 1, left + width + 1):
            if top + height < SIZE and x < SIZE and pixels[top + height][x] is None:
                pixels[top + height][x] = GREY

    def symbol(cx, cy, radius, colour, upside_down):
        for y in range(SIZE):
            for x in range(SIZE):
                u = (x + 0.5 - cx) / radius * 1.3
                v = (cy - (y + 0.5)) / radius * 1.3
                if upside_down:
                    v = -v
                if heart(u, v):
                    pixels[y][x] = colour

    card(1, 1, 18, 25)
    symbol(7.5, 13.0, 6.0, BLACK, True)  # a spade: an upturned heart and a stem
    for y in range(16, 21):
        half = (y - 16) // 2
        for x in range(7 - half, 8 + half + 1):
            pixels[y][x] = BLACK
    card(12, 5, 18, 25)
    symbol(21.0, 17.5, 6.5, RED, False)
    for x in range(0, SIZE):  # a strip of table felt under the cards
        for y in (30, 31):
            if pixels[y][x] is None:
                pixels[y][x] = DARK_GREEN
    return pixels


def to_ico(pixels):
    rows_xor = []
    rows_and = []
    for y in reversed(range(SIZE)):  # bitmaps are stored bottom-up
        row = pixels[y]
        nibbles = [0 if p is None else p for p in row]
        rows_xor.append(bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, SIZE, 2)))
        bits = 0
        for p in row:
            bits = (bits << 1) | (1 if p is None else 0)
        rows_and.append(bits.to_bytes(SIZE // 8, "big"))
    xor = b"".join(rows_xor)
    mask = b"".join(rows_and)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    image = header + palette + xor + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "platform/win32/kibbo.ico"
    with open(out, "wb") as f:
        f.write(to_ico(draw()))


if __name__ == "__main__":
    main()
