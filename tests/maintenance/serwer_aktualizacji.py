#!/usr/bin/env python3
"""The maker's web server as the update tests meet it, on 127.0.0.1 only.

    serwer_aktualizacji.py <folder> <certificate.pem> <key.pem>

Serves the files of <folder> over HTTPS, and the same files over plain HTTP on a second port
(without the rules below),
and prints "<https port> <http port>" once both listen. Every request is appended to
<folder>/_zapytania.txt as "<scheme> <path>". <folder>/_reguly.json, read at each request, bends
the answers for chosen paths:
    {"/media/Kolvera": {"obetnij": 100}}           announce the whole length, send 100 bytes
    {"/media/Kolvera": {"przekieruj": "http://..."}} answer 302 with that Location
    {"/media/Kolvera.ver": {"status": 500}}        answer that status
"""
import http.server
import json
import os
import ssl
import sys
import threading

root, cert, key = sys.argv[1:4]
root = os.path.realpath(root)


class Handler(http.server.BaseHTTPRequestHandler):
    scheme = "https"

    def log_message(self, *args):
        pass

    def reply(self, status, body=b"", headers=(), length=None):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body) if length is None else length))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()
        self.close_connection = True

    def rule(self, path):
        try:
            with open(os.path.join(root, "_reguly.json")) as f:
                return json.load(f).get(path, {})
        except (OSError, ValueError):
            return {}

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        with open(os.path.join(root, "_zapytania.txt"), "a") as log:
            log.write(f"{self.scheme} {path}\n")
        rule = self.rule(path)
        if "przekieruj" in rule:
            return self.reply(302, headers=[("Location", rule["przekieruj"])])
        if "status" in rule:
            return self.reply(rule["status"], b"error page")
        file = os.path.realpath(os.path.join(root, path.lstrip("/")))
        if not file.startswith(root + os.sep) or not os.path.isfile(file):
            return self.reply(404, b"<html><body>404 Not Found</body></html>")
        with open(file, "rb") as f:
            data = f.read()
        if "obetnij" in rule:
            return self.reply(200, data[: rule["obetnij"]], length=len(data))
        return self.reply(200, data)


class PlainHandler(Handler):
    scheme = "http"

    def rule(self, path):
        return {}  # the plain server always serves the file: only the client refuses it


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # refused handshakes and dropped connections are what some tests make


secure = Server(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
secure.socket = context.wrap_socket(secure.socket, server_side=True)
plain = Server(("127.0.0.1", 0), PlainHandler)

threading.Thread(target=plain.serve_forever, daemon=True).start()
print(secure.server_address[1], plain.server_address[1], flush=True)
secure.serve_forever()
