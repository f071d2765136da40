#!/usr/bin/env python3
"""kolory_okna.py <display> <window> <x> <y> <width> <height>: how many colours a rectangle of
a window on an X server of a test's own shows now, the window's own coordinates; 0 where the
window is not on the screen or has no such rectangle. A window the program has yet to draw shows
the one colour the server filled its place with, a drawn window many.

The shell tests' tools (x11-utils) list and describe windows but read no pixels: the request is
X's own GetImage, over the display's socket, on a server that asks local clients for no key (as
Xvfb started without -auth does)."""
import socket
import struct
import sys


def czytaj(gniazdo, ile):
    dane = b""
    while len(dane) < ile:
        kawalek = gniazdo.recv(ile - len(dane))
        if not kawalek:
            raise ConnectionError("the X server closed the connection")
        dane += kawalek
    return dane


def kolory(numer, okno, x, y, szerokosc, wysokosc):
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as gniazdo:
        gniazdo.settimeout(60)
        gniazdo.connect(f"/tmp/.X11-unix/X{numer}")
        # Little-endian, protocol 11.0, no key.
        gniazdo.sendall(struct.pack("<BxHHHHxx", ord("l"), 11, 0, 0, 0))
        naglowek = czytaj(gniazdo, 8)
        czytaj(gniazdo, struct.unpack_from("<H", naglowek, 6)[0] * 4)
        if naglowek[0] != 1:
            raise ConnectionError("the X server refused the connection")
        # GetImage, ZPixmap, every plane.
        gniazdo.sendall(struct.pack("<BBHIhhHHI", 73, 2, 5, okno, x, y, szerokosc, wysokosc,
                                    0xFFFFFFFF))
        odpowiedz = czytaj(gniazdo, 32)
        # An error (the window unmapped, the rectangle outside it) has no pixels.
        if odpowiedz[0] != 1:
            return 0
        piksele = czytaj(gniazdo, struct.unpack_from("<I", odpowiedz, 4)[0] * 4)
    # A depth-24 screen keeps a pixel in 32 bits.
    return len({piksele[i:i + 4] for i in range(0, len(piksele), 4)})


def main():
    display, okno, x, y, szerokosc, wysokosc = sys.argv[1:7]
    numer = display.lstrip(":").split(".")[0]
    print(kolory(numer, int(okno, 0), int(x), int(y), int(szerokosc), int(wysokosc)))


if __name__ == "__main__":
    main()
