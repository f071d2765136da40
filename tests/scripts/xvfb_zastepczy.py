#!/usr/bin/env python3
# Stands in for Xvfb under the tests' X server helper, to bring about what a loaded machine does
# now and then. Started as Xvfb is; KOLVERA_TEST_XVFB names the real server, and
# KOLVERA_TEST_XVFB_TRYB what goes wrong:
#   dzielony  the display number and its newline in two writes, the second one only once the
#             reader has taken the first (Xvfb writes them so; under load the reader may run in
#             between): a reader that hangs up after the number loses the server, which ends
#             with "Cannot write display number to fd N";
#   martwy    the first server started (counted in KOLVERA_TEST_XVFB_LICZNIK) announces a display
#             nobody serves and runs on; later ones are the real server.
import fcntl
import os
import select
import signal
import struct
import subprocess
import sys
import termios
import time

argumenty = sys.argv[1:]
i = argumenty.index("-displayfd")
fd = int(argumenty[i + 1])
tryb = os.environ["KOLVERA_TEST_XVFB_TRYB"]
licznik = os.environ.get("KOLVERA_TEST_XVFB_LICZNIK", "")

if tryb == "martwy" and licznik:
    with open(licznik, "a+") as f:
        f.seek(0)
        ktory = len(f.read())
        f.write("x")
    if ktory == 0:
        # A display number no server of this machine has; the server itself stays up.
        os.write(fd, b"64999\n")
        os.close(fd)
        signal.signal(signal.SIGTERM, lambda *_: os._exit(0))
        while True:
            signal.pause()

odczyt, zapis = os.pipe()
argumenty[i + 1] = str(zapis)
serwer = subprocess.Popen([os.environ["KOLVERA_TEST_XVFB"]] + argumenty, pass_fds=(zapis,))
os.close(zapis)


def koniec(*_):
    # Not through Popen, whose wait this may have interrupted (and whose lock that wait holds).
    serwer.terminate()
    try:
        os.waitpid(serwer.pid, 0)
    except ChildProcessError:
        pass
    os._exit(0)


signal.signal(signal.SIGTERM, koniec)
linia = b""
while not linia.endswith(b"\n"):
    kawalek = os.read(odczyt, 32)
    if not kawalek:
        sys.exit(serwer.wait())
    linia += kawalek
numer = linia.strip()

if tryb == "dzielony":
    os.write(fd, numer)
    # The reader has taken the number once the pipe is empty again.
    while struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, b"\0\0\0\0"))[0] > 0:
        time.sleep(0.001)
    # A reader that is done with the pipe hangs up right after its read; one that waits for the
    # line's end never does, and the server goes on once the reader has had the time to.
    p = select.poll()
    p.register(fd, 0)
    zamkniety = any(z & (select.POLLERR | select.POLLHUP) for _, z in p.poll(2000))
    try:
        if zamkniety:
            raise BrokenPipeError
        os.write(fd, b"\n")
    except BrokenPipeError:
        sys.stderr.write("Cannot write display number to fd %d\n" % fd)
        serwer.terminate()
        serwer.wait()
        sys.exit(1)
else:
    os.write(fd, numer + b"\n")
os.close(fd)
sys.exit(serwer.wait())
