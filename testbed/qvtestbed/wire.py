"""Frames and message text of the suite's TCP protocol, from the server's side.

This is the test bed's own reading of the wire format, kept apart from the client's code so
that a mistake on one side shows up as a failure instead of being mirrored on the other.

Frame (all integers little-endian):

    offset 0   i32  magic 888
    offset 4   u32  payload length N
    offset 8   u8   version 10
    offset 9   u8   reserved (0)
    offset 10  u16  kind: 0xFFFF data, 175 client heartbeat, 191 server heartbeat
    offset 12  N    payload (data: JSON text + "\\n"; heartbeats: nothing)
    offset 12+N i32 tail 999

Message text is the compact JSON of an object with sorted members ({"args": ..., "func": name})
followed by "\\n". Strings travel as raw GBK bytes inside the JSON text, never as \\uXXXX
escapes; '"' and '\\' are escaped byte-wise (a GBK trail byte can be 0x5C, which is then
written as "\\\\"). In Python the messages hold ordinary str values: encoding turns them into
GBK, decoding turns the received bytes back into str. A bytes value is sent as those exact
bytes; received bytes that are not valid GBK come back as surrogate escapes, so
`text.encode("gbk", "surrogateescape")` always gives the exact bytes received.
"""

from __future__ import annotations

import json
import struct
from dataclasses import dataclass, field
from typing import Any, Iterable, List, Optional, Union

MAGIC = 888
TAIL = 999
VERSION = 10
KIND_DATA = 0xFFFF
KIND_CLIENT_HEARTBEAT = 175
KIND_SERVER_HEARTBEAT = 191

HEADER = struct.Struct("<iIBBH")
TAIL_FIELD = struct.Struct("<i")
HEADER_SIZE = HEADER.size  # 12
FRAME_OVERHEAD = HEADER_SIZE + TAIL_FIELD.size  # 16
PREFIX_SIZE = 8  # magic and length: enough to judge a header

# The client's reader refuses longer payloads; its writer never sends longer frames.
READER_MAX_PAYLOAD = 153600
WRITER_MAX_FRAME = 65535
WRITER_MAX_PAYLOAD = WRITER_MAX_FRAME - FRAME_OVERHEAD

TEXT_ENCODING = "gbk"

# Frame errors, named after what is wrong (the client shows its own box for each).
BAD_MAGIC = "bad_magic"      # "数据包头错误"
TOO_LONG = "too_long"        # "数据包超长"
BAD_VERSION = "bad_version"  # "数据包版本错误0"
BAD_TAIL = "bad_tail"        # "数据包尾错误"
FRAME_ERRORS = (BAD_MAGIC, TOO_LONG, BAD_VERSION, BAD_TAIL)

# Payload errors: the client drops such a message silently.
EMPTY_PAYLOAD = "empty_payload"
EMBEDDED_NUL = "embedded_nul"
NOT_JSON = "not_json"
NOT_OBJECT = "not_object"
MESSAGE_ERRORS = (EMPTY_PAYLOAD, EMBEDDED_NUL, NOT_JSON, NOT_OBJECT)


# --------------------------------------------------------------------------------------------
# Frames

def encode_frame(payload: bytes = b"", kind: int = KIND_DATA, *, magic: int = MAGIC,
                 version: int = VERSION, reserved: int = 0, tail: int = TAIL,
                 length: Optional[int] = None) -> bytes:
    """One frame. The keyword fields exist so that tests can build wrong frames on purpose."""
    n = len(payload) if length is None else length
    return HEADER.pack(magic, n & 0xFFFFFFFF, version & 0xFF, reserved & 0xFF, kind & 0xFFFF) \
        + bytes(payload) + TAIL_FIELD.pack(tail)


def heartbeat_frame(kind: int = KIND_SERVER_HEARTBEAT) -> bytes:
    return encode_frame(b"", kind)


def message_frame(message: Any) -> bytes:
    return encode_frame(encode_message(message), KIND_DATA)


@dataclass
class Frame:
    kind: int
    payload: bytes
    raw: bytes
    reserved: int = 0

    @property
    def is_data(self) -> bool:
        return self.kind == KIND_DATA


@dataclass
class FrameError:
    error: str           # one of FRAME_ERRORS
    discarded: bytes     # the buffered bytes thrown away with the bad frame (at most 64 kept)
    discarded_count: int
    detail: str = ""


class FrameDecoder:
    """Reassembles frames from a byte stream cut at arbitrary places.

    The checks run in the order the client's reader uses: with 8 bytes the magic and the
    length are judged (so an oversized length is reported without waiting for its payload);
    the version and the tail once the whole frame is there. After an error the whole buffer
    is dropped, like the client does, and decoding goes on with the next bytes fed. The
    buffer therefore never holds more than one frame of at most max_payload bytes plus the
    last chunk fed.
    """

    def __init__(self, max_payload: int = READER_MAX_PAYLOAD):
        self.max_payload = max_payload
        self._buf = bytearray()

    @property
    def buffered(self) -> int:
        return len(self._buf)

    def reset(self) -> None:
        self._buf.clear()

    def feed(self, data: bytes) -> List[Union[Frame, FrameError]]:
        self._buf += data
        out: List[Union[Frame, FrameError]] = []
        pos = 0
        buf = self._buf
        while True:
            avail = len(buf) - pos
            if avail < PREFIX_SIZE:
                break
            magic, n = struct.unpack_from("<iI", buf, pos)
            if magic != MAGIC:
                out.append(self._error(BAD_MAGIC, pos, f"magic {magic}"))
                return out
            if n > self.max_payload:
                out.append(self._error(TOO_LONG, pos, f"length {n}"))
                return out
            if avail < n + FRAME_OVERHEAD:
                break
            _, _, version, reserved, kind = HEADER.unpack_from(buf, pos)
            if version != VERSION:
                out.append(self._error(BAD_VERSION, pos, f"version {version}"))
                return out
            (tail,) = TAIL_FIELD.unpack_from(buf, pos + HEADER_SIZE + n)
            if tail != TAIL:
                out.append(self._error(BAD_TAIL, pos, f"tail {tail}"))
                return out
            raw = bytes(buf[pos:pos + n + FRAME_OVERHEAD])
            out.append(Frame(kind, raw[HEADER_SIZE:HEADER_SIZE + n], raw, reserved))
            pos += n + FRAME_OVERHEAD
        del buf[:pos]
        return out

    def _error(self, error: str, pos: int, detail: str) -> FrameError:
        discarded = bytes(self._buf[pos:pos + 64])
        count = len(self._buf) - pos
        self._buf.clear()
        return FrameError(error, discarded, count, detail)


def decode_frames(data: bytes, max_payload: int = READER_MAX_PAYLOAD) -> List[Union[Frame, FrameError]]:
    """Everything complete in one buffer; a trailing partial frame is ignored."""
    return FrameDecoder(max_payload).feed(data)


# --------------------------------------------------------------------------------------------
# Text: str <-> GBK bytes carried as latin-1 characters through the json module

def _text_to_wire(text: Union[str, bytes, bytearray]) -> str:
    if isinstance(text, (bytes, bytearray)):
        return bytes(text).decode("latin-1")
    return text.encode(TEXT_ENCODING, "surrogateescape").decode("latin-1")


def _text_from_wire(text: str) -> str:
    try:
        raw = text.encode("latin-1")
    except UnicodeEncodeError:
        # A \uXXXX escape above 0xFF: the client's JSON library reads it as UTF-8 bytes.
        raw = b"".join(bytes([ord(c)]) if ord(c) < 0x100 else c.encode("utf-8", "surrogatepass")
                       for c in text)
    return raw.decode(TEXT_ENCODING, "surrogateescape")


def _key_to_wire(key: Any) -> str:
    if isinstance(key, (str, bytes, bytearray)):
        return _text_to_wire(key)
    if isinstance(key, bool) or key is None:
        raise TypeError(f"object member name must be text, not {key!r}")
    return str(key)  # numbers as decimal text, like the protocol's "<kind id>" members


def to_wire(value: Any) -> Any:
    if isinstance(value, (str, bytes, bytearray)):
        return _text_to_wire(value)
    if isinstance(value, dict):
        return {_key_to_wire(k): to_wire(v) for k, v in value.items()}
    if isinstance(value, (list, tuple)):
        return [to_wire(v) for v in value]
    if value is None or isinstance(value, (bool, int, float)):
        return value
    raise TypeError(f"cannot send {type(value).__name__} in a message")


def from_wire(value: Any) -> Any:
    if isinstance(value, str):
        return _text_from_wire(value)
    if isinstance(value, dict):
        return {_text_from_wire(k): from_wire(v) for k, v in value.items()}
    if isinstance(value, list):
        return [from_wire(v) for v in value]
    return value


def encode_json(value: Any) -> bytes:
    """Compact JSON with sorted members and raw GBK strings, without the final newline."""
    text = json.dumps(to_wire(value), ensure_ascii=False, separators=(",", ":"),
                      sort_keys=True, allow_nan=False)
    return text.encode("latin-1")


def encode_message(message: Any) -> bytes:
    """The payload of a data frame, as the client's writer lays it out."""
    return encode_json(message) + b"\n"


def call(func: str, *args: Any) -> dict:
    """The object {"args": [...], "func": func}."""
    return {"args": list(args), "func": func}


class MessageError(ValueError):
    def __init__(self, error: str, detail: str = ""):
        super().__init__(f"{error}: {detail}" if detail else error)
        self.error = error
        self.detail = detail


def decode_message(payload: bytes) -> dict:
    """The message object of a data payload; MessageError for what the client would drop."""
    if not payload:
        raise MessageError(EMPTY_PAYLOAD)
    if b"\x00" in payload:
        raise MessageError(EMBEDDED_NUL, f"at {payload.index(0)}")
    try:
        value = json.loads(bytes(payload).decode("latin-1"))
    except ValueError as exc:
        raise MessageError(NOT_JSON, str(exc)) from None
    if not isinstance(value, dict):
        raise MessageError(NOT_OBJECT, type(value).__name__)
    return from_wire(value)


def func_of(message: Any) -> Optional[str]:
    """The event name the client would fire for the message, or None."""
    if isinstance(message, dict):
        func = message.get("func")
        if isinstance(func, str) and func:
            return func
    return None


# --------------------------------------------------------------------------------------------
# Deliberately broken frames

MALFORMED_KINDS = (
    BAD_MAGIC, BAD_VERSION, BAD_TAIL, TOO_LONG,
    EMBEDDED_NUL, NOT_OBJECT, NOT_JSON, EMPTY_PAYLOAD,
    "func_number", "func_missing", "unknown_kind",
)

DEFAULT_MALFORMED_MESSAGE = {"args": [], "func": "probe"}


def malformed_frame(kind: str, message: Any = None) -> bytes:
    """A frame that is wrong in one named way; `message` is what the frame would carry."""
    message = DEFAULT_MALFORMED_MESSAGE if message is None else message
    payload = encode_message(message)
    if kind == BAD_MAGIC:
        return encode_frame(payload, magic=889)
    if kind == BAD_VERSION:
        return encode_frame(payload, version=11)
    if kind == BAD_TAIL:
        return encode_frame(payload, tail=998)
    if kind == TOO_LONG:
        # Only the header and a few payload bytes: the reader must not wait for the rest.
        return encode_frame(b"", length=200000)[:HEADER_SIZE] + payload[:16]
    if kind == EMBEDDED_NUL:
        # The text before the NUL is a whole message: only a length check catches it.
        return encode_frame(encode_json(message) + b"\x00\n")
    if kind == NOT_OBJECT:
        return encode_frame(b"[" + encode_json(message) + b"]\n")
    if kind == NOT_JSON:
        return encode_frame(payload[:-2] + b"\n")
    if kind == EMPTY_PAYLOAD:
        return encode_frame(b"")
    if kind == "func_number":
        return encode_frame(encode_message({**_as_dict(message), "func": 5}))
    if kind == "func_missing":
        body = {k: v for k, v in _as_dict(message).items() if k != "func"}
        return encode_frame(encode_message(body))
    if kind == "unknown_kind":
        return encode_frame(payload, kind=0x1234)
    raise ValueError(f"unknown malformed frame kind {kind!r}; known: {', '.join(MALFORMED_KINDS)}")


def _as_dict(message: Any) -> dict:
    return dict(message) if isinstance(message, dict) else {"args": message}


def split_bytes(data: bytes, boundaries: Iterable[int]) -> List[bytes]:
    """Cut data at the given offsets (sorted, out-of-range ones ignored)."""
    cuts = sorted({b for b in boundaries if 0 < b < len(data)})
    fragments, start = [], 0
    for cut in cuts:
        fragments.append(data[start:cut])
        start = cut
    fragments.append(data[start:])
    return [p for p in fragments if p]
