"""A minimal framed client for driving the stand-in servers from tests."""

import socket

from qvtestbed import wire

TIMEOUT = 5.0


class FramedClient:
    def __init__(self, port: int, timeout: float = TIMEOUT):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=timeout)
        self.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.decoder = wire.FrameDecoder()
        self.pending = []
        self.eof = False

    def send(self, message):
        self.sock.sendall(wire.message_frame(message))

    def call(self, func, *args):
        self.send(wire.call(func, *args))

    def send_bytes(self, data):
        self.sock.sendall(data)

    def heartbeat(self, kind=wire.KIND_CLIENT_HEARTBEAT):
        self.sock.sendall(wire.heartbeat_frame(kind))

    def next_item(self):
        """The next frame or frame error; raises EOFError when the server closed."""
        while not self.pending:
            if self.eof:
                raise EOFError("server closed")
            data = self.sock.recv(65536)
            if not data:
                self.eof = True
                continue
            self.pending.extend(self.decoder.feed(data))
        return self.pending.pop(0)

    def next_frame(self):
        item = self.next_item()
        assert isinstance(item, wire.Frame), item
        return item

    def next_message(self):
        frame = self.next_frame()
        assert frame.kind == wire.KIND_DATA, f"kind {frame.kind}"
        return wire.decode_message(frame.payload)

    def read_to_eof(self):
        """Raw bytes until the server closes (decoder bypassed)."""
        chunks = []
        while True:
            data = self.sock.recv(65536)
            if not data:
                return b"".join(chunks)
            chunks.append(data)

    def close(self):
        self.sock.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def http_get(port: int, request: bytes, timeout: float = TIMEOUT) -> bytes:
    """Send a raw request and read everything until the server closes."""
    with socket.create_connection(("127.0.0.1", port), timeout=timeout) as sock:
        sock.sendall(request)
        chunks = []
        while True:
            data = sock.recv(65536)
            if not data:
                return b"".join(chunks)
            chunks.append(data)


def split_response(data: bytes):
    """(status, headers as a lower-case dict, header names in order, body)."""
    head, _, body = data.partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    status = int(lines[0].split(" ")[1])
    names, headers = [], {}
    for line in lines[1:]:
        name, _, value = line.partition(":")
        names.append(name)
        headers[name.strip().lower()] = value.strip()
    return status, headers, names, body


def engine_request(path: str, host: str = "127.0.0.1") -> bytes:
    return f"GET {path} HTTP/1.1\r\nConnection: close\r\nHost: {host}\r\n\r\n".encode("latin-1")

