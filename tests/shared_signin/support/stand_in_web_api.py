#!/usr/bin/env python3
"""A stand-in for the platform's sign-in web API, for tests.

Serves HTTPS on 127.0.0.1 with the certificate it is given and answers each
POST from a routes file that the test rewrites between calls:

    {"/api/auth/refresh": {"status": 200, "body": "{...}",
                           "headers_delay_ms": 0, "body_delay_ms": 0,
                           "body_repeat": 1}}

A path missing from the file answers 404. Every request is appended to the
log file as one JSON line with its path, lower-cased headers and body.
Prints the port on the first line of standard output once it listens.
"""
import argparse
import http.server
import json
import ssl
import sys
import threading
import time

log_lock = threading.Lock()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--routes", required=True)
    parser.add_argument("--log", required=True)
    options = parser.parse_args()

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def do_POST(self):
            length = int(self.headers.get("Content-Length") or 0)
            body = self.rfile.read(length).decode("utf-8", "replace")
            with log_lock, open(options.log, "a", encoding="utf-8") as log:
                log.write(json.dumps({
                    "path": self.path,
                    "headers": {k.lower(): v for k, v in self.headers.items()},
                    "body": body,
                }) + "\n")
            try:
                with open(options.routes, encoding="utf-8") as routes_file:
                    routes = json.load(routes_file)
            except (OSError, ValueError):
                routes = {}
            route = routes.get(self.path, {"status": 404, "body": ""})
            time.sleep(route.get("headers_delay_ms", 0) / 1000)
            payload = (route.get("body", "") * route.get("body_repeat", 1)).encode("utf-8")
            try:
                self.send_response(route.get("status", 200))
                self.send_header("Content-Type", "application/json")
                self.send_header("Content-Length", str(len(payload)))
                self.end_headers()
                self.wfile.flush()
                time.sleep(route.get("body_delay_ms", 0) / 1000)
                self.wfile.write(payload)
            except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
                pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(options.cert, options.key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
