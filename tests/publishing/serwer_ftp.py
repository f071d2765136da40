#!/usr/bin/env python3
"""The publishing account's FTP server as the publishing tests meet it, on 127.0.0.1 only.

    serwer_ftp.py <mode> <folder> <log> [<certificate.pem> <key.pem>] [--refuse NAME]...

mode "tls": FTP with explicit TLS required on the control and the data connection;
mode "plain": plain FTP; mode "silent": a listener that accepts and never says a word;
mode "http": the folder served over HTTP (the published pages as a browser fetches them).
One account: user "wydawca", password "Tajne haslo 1". Every command the server receives is
appended to <log>, one a line, the password itself left out ("PASS"). A STOR of a file named by
--refuse is answered 550. Prints the port once it listens, then serves until killed.
"""
import http.server
import os
import socket
import sys
import threading
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer

args = sys.argv[1:]
refused = set()
while "--refuse" in args:
    i = args.index("--refuse")
    refused.add(args[i + 1])
    del args[i:i + 2]
mode, root, log = args[0], os.path.realpath(args[1]), args[2]


def record(line):
    with open(log, "a", encoding="utf-8") as f:
        f.write(line + "\n")


def watch_parent():
    # A test that crashed cannot stop its server: the server goes with it.
    parent = os.getppid()
    while os.getppid() == parent:
        time.sleep(0.5)
    os._exit(0)


threading.Thread(target=watch_parent, daemon=True).start()


def announce(port):
    sys.stdout.write(f"{port}\n")
    sys.stdout.flush()


if mode == "silent":
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    s.listen(5)
    announce(s.getsockname()[1])
    held = []
    while True:
        c, _ = s.accept()
        held.append(c)

if mode == "http":
    class Quiet(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *a, **k):
            super().__init__(*a, directory=root, **k)

        def log_message(self, *a):
            record("GET " + self.path)

    httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Quiet)
    announce(httpd.server_address[1])
    httpd.serve_forever()

base = TLS_FTPHandler if mode == "tls" else FTPHandler


class TlsData(TLS_DTPHandler):
    # pyftpdlib drops a protected data connection whose client starts the TLS handshake before
    # the transfer command, as libcurl does: let the handshake be read.
    def readable(self):
        if self._ssl_accepting or self._ssl_want_read:
            return True
        return super().readable()


class Handler(base):
    def pre_process_command(self, line, cmd, arg):
        record("PASS" if cmd == "PASS" else line)
        return super().pre_process_command(line, cmd, arg)

    def ftp_STOR(self, file, mode="w"):
        if os.path.basename(file) in refused:
            self.respond("550 Not enough storage for this file.")
            return
        return super().ftp_STOR(file, mode)


authorizer = DummyAuthorizer()
authorizer.add_user("wydawca", "Tajne haslo 1", root, perm="elradfmw")
Handler.authorizer = authorizer
Handler.passive_ports = None
if mode == "tls":
    Handler.certfile = args[3]
    Handler.keyfile = args[4]
    Handler.tls_control_required = True
    Handler.tls_data_required = True
    Handler.dtp_handler = TlsData

import logging
logging.basicConfig(level=logging.CRITICAL)
server = FTPServer(("127.0.0.1", 0), Handler)
announce(server.address[1])
server.serve_forever()
