"""An HTTP/1.1 file server for the update and web stand-ins.

Serves a folder and/or resources held in memory, one request per connection: every answer
carries Content-Length (unless a test turns it off) and "Connection: close", and the server
closes the connection after the body, which is what the client's raw-socket downloader waits
for. Each resource can be given controls for tests: status, content type, delay before the
answer, slow transfer (bytes per write and a pause), broken transfer (close after K body
bytes while announcing more), no Content-Length, an announced length of choice, exact-size
generated bodies. Every request is recorded (method, target, headers, raw head).
"""

from __future__ import annotations

import json
import mimetypes
import os
import socket
import threading
import time
import urllib.parse
from dataclasses import dataclass, field, fields
from typing import Any, Dict, List, Optional, Tuple

from .tcp import TcpServer, shutdown_quietly

REASONS = {
    200: "OK", 204: "No Content", 206: "Partial Content", 301: "Moved Permanently",
    302: "Found", 304: "Not Modified", 400: "Bad Request", 403: "Forbidden",
    404: "Not Found", 405: "Method Not Allowed", 431: "Request Header Fields Too Large",
    500: "Internal Server Error", 501: "Not Implemented", 503: "Service Unavailable",
}

CONTENT_TYPES = {
    ".xml": "text/xml", ".html": "text/html", ".htm": "text/html", ".txt": "text/plain",
    ".ini": "text/plain", ".png": "image/png", ".jpg": "image/jpeg", ".jpeg": "image/jpeg",
    ".gif": "image/gif", ".bmp": "image/bmp", ".ico": "image/x-icon", ".zip": "application/zip",
}
DEFAULT_CONTENT_TYPE = "application/octet-stream"

MAX_REQUEST_HEAD = 64 * 1024
MAX_REQUEST_BODY = 1024 * 1024


def make_body(size: int) -> bytes:
    """A recognisable body of exactly `size` bytes (a repeating 0..250 pattern)."""
    pattern = bytes(range(251))
    return (pattern * (size // 251 + 1))[:size]


def path_text(path: str) -> Optional[str]:
    """A request path (its head read as Latin-1) as a file name: its bytes, percent escapes
    undone, read as UTF-8, else as GBK, as a Chinese Windows server reads the names a client
    sends in its ANSI code page; None when they are neither."""
    try:
        raw = urllib.parse.unquote_to_bytes(path.encode("latin-1"))
    except UnicodeEncodeError:
        return None
    for encoding in ("utf-8", "gbk"):
        try:
            return raw.decode(encoding)
        except UnicodeDecodeError:
            pass
    return None


def guess_content_type(path: str) -> str:
    ext = os.path.splitext(urllib.parse.urlsplit(path).path)[1].lower()
    return CONTENT_TYPES.get(ext) or mimetypes.guess_type("x" + ext)[0] or DEFAULT_CONTENT_TYPE


@dataclass
class Resource:
    """What one path answers. With no body, file or size, the folder's file is served."""
    body: Optional[bytes] = None
    file: Optional[str] = None
    size: Optional[int] = None
    status: int = 200
    reason: Optional[str] = None
    content_type: Optional[str] = None     # None: from the path's extension
    headers: List[Tuple[str, str]] = field(default_factory=list)
    delay: float = 0.0                     # seconds before the answer
    chunk: int = 0                         # body bytes per write; 0 = all at once
    pause: float = 0.0                     # seconds between writes
    break_after: Optional[int] = None      # close after this many body bytes
    reset: bool = False                    # the break is a TCP reset instead of a FIN
    no_length: bool = False                # leave Content-Length out
    content_length: Optional[int] = None   # announce this length instead of the body's

    def has_content(self) -> bool:
        return self.body is not None or self.file is not None or self.size is not None

    def load_body(self) -> bytes:
        if self.body is not None:
            return self.body
        if self.size is not None:
            return make_body(self.size)
        with open(self.file, "rb") as f:
            return f.read()

    @classmethod
    def from_json(cls, options: Dict[str, Any], base_dir: str = ".") -> "Resource":
        options = dict(options)
        encoding = options.pop("encoding", "utf-8")
        if "body_hex" in options:
            options["body"] = bytes.fromhex(options.pop("body_hex"))
        elif isinstance(options.get("body"), str):
            options["body"] = options["body"].encode(encoding)
        if options.get("file") is not None:
            options["file"] = os.path.join(base_dir, options["file"])
        headers = options.get("headers")
        if isinstance(headers, dict):
            options["headers"] = list(headers.items())
        known = {f.name for f in fields(cls)}
        unknown = set(options) - known
        if unknown:
            raise ValueError(f"unknown resource controls: {', '.join(sorted(unknown))}")
        return cls(**options)


@dataclass
class Request:
    method: str
    target: str                        # as sent, query included
    version: str
    headers: List[Tuple[str, str]]     # in order, names as sent
    raw: bytes                         # the request head, up to and including the blank line
    peer: Tuple[str, int]
    body: bytes = b""
    time: float = 0.0
    status: Optional[int] = None       # what was answered
    body_sent: int = 0
    done: bool = False

    @property
    def path(self) -> str:
        return urllib.parse.urlsplit(self.target).path

    @property
    def query(self) -> str:
        return urllib.parse.urlsplit(self.target).query

    def header(self, name: str, default: Optional[str] = None) -> Optional[str]:
        for key, value in self.headers:
            if key.lower() == name.lower():
                return value
        return default

    def to_json(self) -> dict:
        return {"method": self.method, "target": self.target, "version": self.version,
                "headers": [list(h) for h in self.headers], "raw_hex": self.raw.hex(),
                "status": self.status, "body_sent": self.body_sent}


class _BadRequest(Exception):
    def __init__(self, status: int):
        super().__init__(status)
        self.status = status


class HttpServer(TcpServer):
    """HTTP/1.1 on 127.0.0.1; port 0 lets the system choose (see `port`)."""

    def __init__(self, root: Optional[str] = None, resources: Optional[Dict[str, Resource]] = None,
                 case_insensitive: bool = True, request_timeout: float = 10.0,
                 record_file: Optional[str] = None, verbose: bool = False,
                 host: str = "127.0.0.1", port: int = 0):
        super().__init__(host, port)
        self.root = os.path.realpath(root) if root else None
        self.case_insensitive = case_insensitive
        self.request_timeout = request_timeout
        self.verbose = verbose
        self.requests: List[Request] = []
        self.changed = threading.Condition()
        self._resources: Dict[str, Resource] = dict(resources or {})
        self._res_lock = threading.Lock()
        self._record_out = open(record_file, "a", encoding="utf-8") if record_file else None

    # -- resources -------------------------------------------------------------------------

    def add(self, path: str, body: Optional[bytes] = None, **controls) -> Resource:
        """Serve `path` (query included when it matters) with the body and controls given.

        Without body, file or size the folder's file of that path is served with the controls.
        """
        if isinstance(body, str):
            body = body.encode("utf-8")
        resource = Resource(body=body, **controls)
        with self._res_lock:
            self._resources[path] = resource
        return resource

    def remove(self, path: str) -> None:
        with self._res_lock:
            self._resources.pop(path, None)

    def _lookup(self, target: str) -> Tuple[Optional[Resource], Optional[bytes], str]:
        """(controls, body or None for 404, path the content type is judged from)."""
        path = urllib.parse.urlsplit(target).path
        with self._res_lock:
            resource = self._resources.get(target) or self._resources.get(path)
        if resource is not None and resource.has_content():
            return resource, resource.load_body(), path
        file_path = self._folder_file(path)
        if file_path is None:
            return resource, None, path
        with open(file_path, "rb") as f:
            return resource, f.read(), file_path

    def _folder_file(self, path: str) -> Optional[str]:
        if self.root is None:
            return None
        text = path_text(path)
        if text is None:
            return None
        parts = [p for p in text.split("/") if p]
        if not parts or any(p in (".", "..") or "\\" in p or "\x00" in p for p in parts):
            return None
        current = self.root
        for part in parts:
            candidate = os.path.join(current, part)
            if not os.path.exists(candidate) and self.case_insensitive and os.path.isdir(current):
                matches = [n for n in os.listdir(current) if n.lower() == part.lower()]
                candidate = os.path.join(current, sorted(matches)[0]) if matches else candidate
            current = candidate
        real = os.path.realpath(current)
        if not real.startswith(self.root + os.sep) or not os.path.isfile(real):
            return None
        return real

    # -- inspection ------------------------------------------------------------------------

    def wait_requests(self, count: int = 1, timeout: float = 5.0) -> List[Request]:
        deadline = time.monotonic() + timeout
        with self.changed:
            while len(self.requests) < count:
                remaining = deadline - time.monotonic()
                if remaining <= 0 or self.stopping.is_set():
                    raise TimeoutError(f"timed out waiting for {count} requests")
                self.changed.wait(remaining)
            return list(self.requests)

    def wait_done(self, count: int = 1, timeout: float = 5.0) -> List[Request]:
        """Until `count` requests have been answered completely (or cut off as told)."""
        deadline = time.monotonic() + timeout
        with self.changed:
            while sum(r.done for r in self.requests) < count:
                remaining = deadline - time.monotonic()
                if remaining <= 0 or self.stopping.is_set():
                    raise TimeoutError(f"timed out waiting for {count} answered requests")
                self.changed.wait(remaining)
            return list(self.requests)

    def requests_for(self, path: str) -> List[Request]:
        with self.changed:
            return [r for r in self.requests if r.target == path or r.path == path]

    def on_stopping(self) -> None:
        with self.changed:
            self.changed.notify_all()

    def stop(self, timeout: float = 5.0) -> None:
        super().stop(timeout)
        if self._record_out is not None:
            self._record_out.close()
            self._record_out = None

    # -- one connection --------------------------------------------------------------------

    def handle(self, sock: socket.socket, peer, index: int) -> None:
        sock.settimeout(self.request_timeout)
        try:
            request = self._read_request(sock, peer)
        except _BadRequest as exc:
            self._send_simple(sock, exc.status)
            self._finish(sock)
            return
        except (OSError, socket.timeout):
            return
        if request is None:
            return
        with self.changed:
            self.requests.append(request)
            self.changed.notify_all()
        if self.verbose:
            import sys
            print(f"{request.method} {request.target}", file=sys.stderr, flush=True)
        try:
            self._answer(sock, request)
        except OSError:
            pass
        finally:
            with self.changed:
                request.done = True
                self.changed.notify_all()
            if self._record_out is not None:
                self._record_out.write(json.dumps(request.to_json(), sort_keys=True) + "\n")
                self._record_out.flush()

    def _read_request(self, sock: socket.socket, peer) -> Optional[Request]:
        data = bytearray()
        while True:
            end = data.find(b"\r\n\r\n")
            if end >= 0:
                break
            if len(data) > MAX_REQUEST_HEAD:
                raise _BadRequest(431)
            chunk = sock.recv(65536)
            if not chunk:
                if data:
                    raise _BadRequest(400)
                return None
            data += chunk
        head = bytes(data[:end + 4])
        rest = bytes(data[end + 4:])
        lines = head[:-4].decode("latin-1").split("\r\n")
        parts = lines[0].split(" ")
        if len(parts) != 3 or not parts[2].startswith("HTTP/"):
            raise _BadRequest(400)
        headers = []
        for line in lines[1:]:
            if ":" not in line:
                raise _BadRequest(400)
            name, value = line.split(":", 1)
            headers.append((name.strip(), value.strip()))
        request = Request(parts[0], parts[1], parts[2], headers, head, peer, time=time.monotonic())
        length = request.header("Content-Length")
        if length is not None:
            try:
                length = int(length)
            except ValueError:
                raise _BadRequest(400) from None
            if length < 0 or length > MAX_REQUEST_BODY:
                raise _BadRequest(400)
            body = bytearray(rest)
            while len(body) < length:
                chunk = sock.recv(65536)
                if not chunk:
                    break
                body += chunk
            request.body = bytes(body[:length])
        return request

    def _answer(self, sock: socket.socket, request: Request) -> None:
        if request.method not in ("GET", "HEAD", "POST"):
            request.status = 501
            self._send_simple(sock, 501)
            self._finish(sock)
            return
        resource, body, type_path = self._lookup(request.target)
        controls = resource or Resource()
        if controls.delay > 0 and self.stopping.wait(controls.delay):
            return
        if body is None:
            status = controls.status if controls.status != 200 else 404
            request.status = status
            self._send_simple(sock, status, controls, head_only=request.method == "HEAD")
            self._finish(sock)
            return
        status = controls.status
        request.status = status
        content_type = controls.content_type or guess_content_type(type_path)
        announced = controls.content_length if controls.content_length is not None else len(body)
        head = self._head(status, controls, content_type,
                          None if controls.no_length else announced)
        sock.sendall(head)
        if request.method == "HEAD":
            self._finish(sock)
            return
        to_send = body if controls.break_after is None else body[:controls.break_after]
        step = controls.chunk if controls.chunk > 0 else max(1, len(to_send))
        for offset in range(0, len(to_send), step):
            if offset and controls.pause > 0 and self.stopping.wait(controls.pause):
                return
            fragment = to_send[offset:offset + step]
            sock.sendall(fragment)
            request.body_sent += len(fragment)
        if controls.break_after is not None and controls.reset:
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, b"\x01\x00\x00\x00\x00\x00\x00\x00")
            return  # the socket's close sends the reset
        self._finish(sock)

    def _head(self, status: int, controls: Resource, content_type: Optional[str],
              length: Optional[int]) -> bytes:
        reason = controls.reason or REASONS.get(status, "Status")
        lines = [f"HTTP/1.1 {status} {reason}"]
        if content_type:
            lines.append(f"Content-Type: {content_type}")
        if length is not None:
            lines.append(f"Content-Length: {length}")
        lines.extend(f"{k}: {v}" for k, v in controls.headers)
        lines.append("Connection: close")
        return ("\r\n".join(lines) + "\r\n\r\n").encode("latin-1")

    def _send_simple(self, sock: socket.socket, status: int, controls: Optional[Resource] = None,
                     head_only: bool = False) -> None:
        controls = controls or Resource()
        body = f"{status} {REASONS.get(status, 'Status')}\n".encode("ascii")
        sock.sendall(self._head(status, controls, "text/plain", len(body)))
        if not head_only:
            sock.sendall(body)

    def _finish(self, sock: socket.socket) -> None:
        """Half-close, then give the client a moment to read and close its side first, so
        that no reset can overtake the end of the body."""
        shutdown_quietly(sock, socket.SHUT_WR)
        sock.settimeout(2.0)
        try:
            drained = 0
            while drained < MAX_REQUEST_HEAD:
                chunk = sock.recv(4096)
                if not chunk:
                    break
                drained += len(chunk)
        except OSError:
            pass
