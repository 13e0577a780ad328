#!/usr/bin/env python3
"""Loopback server for the catalogue tests.

Serves the files under the directory given as the first argument, read afresh on every request,
on 127.0.0.1 at a free port, which it prints as the first line of its output. The last path
segment may carry a prefix that changes the answer:
  slow-<name>      waits 3 seconds, then serves <name>
  big-<name>       serves 3 MiB of bytes without reading any file
  redirect-<name>  answers 302 towards <name> in the same directory
  away-<name>      answers 302 towards <name> on "localhost" (another host)
Anything else that is not a file answers 404 with an HTML body.
"""
import os
import sys
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import unquote, urlsplit

ROOT = os.path.realpath(sys.argv[1])


class Handler(BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def send(self, status, body, headers=()):
        self.send_response(status)
        for k, v in headers:
            self.send_header(k, v)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def do_GET(self):
        path = unquote(urlsplit(self.path).path)
        folder, _, name = path.rpartition("/")
        if name.startswith("slow-"):
            time.sleep(3)
            name = name[len("slow-"):]
        elif name.startswith("big-"):
            return self.send(200, b"x" * (3 * 1024 * 1024))
        elif name.startswith("redirect-"):
            return self.send(302, b"", [("Location", folder + "/" + name[len("redirect-"):])])
        elif name.startswith("away-"):
            port = self.server.server_address[1]
            target = "http://localhost:%d%s/%s" % (port, folder, name[len("away-"):])
            return self.send(302, b"", [("Location", target)])
        file = os.path.realpath(os.path.join(ROOT, (folder + "/" + name).lstrip("/")))
        if not file.startswith(ROOT + os.sep) or not os.path.isfile(file):
            return self.send(404, b"<html><body><h1>404 Not Found</h1></body></html>",
                             [("Content-Type", "text/html")])
        with open(file, "rb") as f:
            self.send(200, f.read())


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
