#!/usr/bin/env python3
"""Serves the built web game on 127.0.0.1 with the headers it needs.

    python3 web/serve.py DIR [--port N]

Files go out gzip-compressed to browsers that accept it (the game's download is mostly its
WebAssembly and content, which shrink to a third), with the right types for .wasm and the
manifest, never used from the cache without asking, but with a validator (ETag), so that asking
costs no second download and the browser keeps its compiled WebAssembly between visits; and
cross-origin isolated, so the page may use shared memory should it ever need threads.
"""
import argparse
import gzip
import http.server
import os
import pathlib
import sys

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".html": "text/html; charset=utf-8",
         ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml", ".png": "image/png",
         ".data": "application/octet-stream", ".json": "application/json", ".txt": "text/plain; charset=utf-8"}
COMPRESSIBLE = {".wasm", ".js", ".html", ".data", ".webmanifest", ".svg", ".json", ".txt"}


class GameHandler(http.server.SimpleHTTPRequestHandler):
    root = "."
    gz_cache = {}

    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=self.root, **kwargs)

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cross-Origin-Resource-Policy", "same-origin")
        super().end_headers()

    def guess_type(self, path):
        return TYPES.get(pathlib.Path(path).suffix, super().guess_type(path))

    def do_GET(self):
        path = pathlib.Path(self.translate_path(self.path))
        if path.is_dir():
            path = path / "index.html"
        if not path.is_file():
            return super().do_GET()
        accepts = "gzip" in self.headers.get("Accept-Encoding", "")
        compressed = accepts and path.suffix in COMPRESSIBLE
        stat = path.stat()
        tag = f'"{stat.st_mtime_ns:x}-{stat.st_size:x}{"-gz" if compressed else ""}"'
        if tag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            self.send_header("ETag", tag)
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return None
        if compressed:
            key = (str(path), stat.st_mtime_ns, stat.st_size)
            body = self.gz_cache.get(key)
            if body is None:
                body = gzip.compress(path.read_bytes(), compresslevel=9)
                self.gz_cache[key] = body
        else:
            body = path.read_bytes()
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(str(path)))
        if compressed:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("ETag", tag)
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        self.wfile.write(body)
        return None

    def log_message(self, format, *args):
        if os.environ.get("QB_SERVE_LOG"):
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("dir")
    parser.add_argument("--port", type=int, default=8080, help="0 for any free port")
    args = parser.parse_args()
    GameHandler.root = str(pathlib.Path(args.dir).resolve())
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), GameHandler)
    print(f"Quillbox Trek is served at http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
