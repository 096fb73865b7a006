"""A threaded TCP listener on the loopback address, the base of every stand-in server.

One thread accepts; each accepted connection runs `handle` on a thread of its own. `stop`
wakes every blocked call (the accept loop through a wake-up socket pair, connection reads by
shutting the sockets down), so stopping never waits on a time-out.
"""

from __future__ import annotations

import selectors
import socket
import threading
from typing import List, Optional, Set, Tuple


class TcpServer:
    max_connections = 64

    def __init__(self, host: str = "127.0.0.1", port: int = 0, backlog: int = 16):
        self.host = host
        self._requested_port = port
        self._backlog = backlog
        self._listener: Optional[socket.socket] = None
        self._wake_r: Optional[socket.socket] = None
        self._wake_w: Optional[socket.socket] = None
        self._accept_thread: Optional[threading.Thread] = None
        self._threads: List[threading.Thread] = []
        self._open: Set[socket.socket] = set()
        self._lock = threading.Lock()
        self.stopping = threading.Event()
        self.accepted = 0
        self._bound_port = 0
        self._listen_requests: List[Tuple[bool, threading.Event]] = []

    # -- life cycle ------------------------------------------------------------------------

    def start(self) -> "TcpServer":
        if self._listener is not None:
            raise RuntimeError("already started")
        self._listener = self._open_listener(self._requested_port)
        self._bound_port = self._listener.getsockname()[1]
        self._wake_r, self._wake_w = socket.socketpair()
        self._accept_thread = threading.Thread(target=self._accept_loop, daemon=True,
                                               name=f"{type(self).__name__}-accept")
        self._accept_thread.start()
        return self

    @property
    def port(self) -> int:
        if not self._bound_port:
            raise RuntimeError("not started")
        return self._bound_port

    def set_listening(self, listening: bool, timeout: float = 5.0) -> None:
        """False: stop listening, so that connects are refused (a server that is down); open
        connections stay. True: listen again on the same port. Returns once it took effect."""
        if self._listener is None and not self._bound_port:
            raise RuntimeError("not started")
        done = threading.Event()
        with self._lock:
            self._listen_requests.append((listening, done))
        self._wake_w.send(b"l")
        if not done.wait(timeout):
            raise TimeoutError("the accept loop did not follow")

    def _follow_listen_requests(self, sel: selectors.BaseSelector) -> None:
        """On the accept thread: close or reopen the listener as asked."""
        with self._lock:
            requests, self._listen_requests = self._listen_requests, []
        for listening, done in requests:
            if not listening and self._listener is not None:
                sel.unregister(self._listener)
                self._listener.close()
                self._listener = None
            elif listening and self._listener is None:
                self._listener = self._open_listener(self._bound_port)
                sel.register(self._listener, selectors.EVENT_READ)
            done.set()

    def _open_listener(self, port: int) -> socket.socket:
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        listener.bind((self.host, port))
        listener.listen(self._backlog)
        listener.setblocking(False)
        return listener

    @property
    def address(self) -> Tuple[str, int]:
        return (self.host, self.port)

    def stop(self, timeout: float = 5.0) -> None:
        if self._listener is None or self.stopping.is_set():
            return
        self.stopping.set()
        self.on_stopping()
        try:
            self._wake_w.send(b"x")
        except OSError:
            pass
        if self._accept_thread is not None:
            self._accept_thread.join(timeout)
        with self._lock:
            open_socks = list(self._open)
            threads = list(self._threads)
        for sock in open_socks:
            shutdown_quietly(sock)
        for thread in threads:
            if thread is not threading.current_thread():
                thread.join(timeout)
        for sock in (self._listener, self._wake_r, self._wake_w):
            if sock is not None:
                sock.close()

    def on_stopping(self) -> None:
        """Hook: wake whatever a subclass has waiting before the sockets are shut."""

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    # -- connections -----------------------------------------------------------------------

    def handle(self, sock: socket.socket, peer: Tuple[str, int], index: int) -> None:
        raise NotImplementedError

    def _accept_loop(self) -> None:
        sel = selectors.DefaultSelector()
        sel.register(self._listener, selectors.EVENT_READ)
        sel.register(self._wake_r, selectors.EVENT_READ)
        try:
            while not self.stopping.is_set():
                for key, _ in sel.select():
                    if key.fileobj is self._wake_r:
                        if self.stopping.is_set():
                            return
                        self._wake_r.recv(64)
                        self._follow_listen_requests(sel)
                        break
                    try:
                        sock, peer = self._listener.accept()
                    except (BlockingIOError, InterruptedError):
                        continue
                    except OSError:
                        return
                    self._start_connection(sock, peer)
        finally:
            sel.close()

    def _start_connection(self, sock: socket.socket, peer) -> None:
        sock.setblocking(True)
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        with self._lock:
            self._threads = [t for t in self._threads if t.is_alive()]
            if len(self._threads) >= self.max_connections or self.stopping.is_set():
                sock.close()
                return
            index = self.accepted
            self.accepted += 1
            self._open.add(sock)
            thread = threading.Thread(target=self._run_connection, args=(sock, peer, index),
                                      daemon=True, name=f"{type(self).__name__}-conn{index}")
            self._threads.append(thread)
        thread.start()

    def _run_connection(self, sock: socket.socket, peer, index: int) -> None:
        try:
            self.handle(sock, peer, index)
        finally:
            with self._lock:
                self._open.discard(sock)
            try:
                sock.close()
            except OSError:
                pass

    def track_thread(self, thread: threading.Thread) -> None:
        """Threads a subclass starts for a connection are joined by stop() too."""
        with self._lock:
            self._threads.append(thread)


def shutdown_quietly(sock: socket.socket, how: int = socket.SHUT_RDWR) -> None:
    try:
        sock.shutdown(how)
    except OSError:
        pass
