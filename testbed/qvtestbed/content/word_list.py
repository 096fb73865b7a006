"""The chat word filter's word list, data\\subtle.enc of the program folder: a little-endian
16-bit count, then one 32-byte field per word (GBK, zero-padded, at most 31 bytes so that a
terminator always follows). Written from the file format alone, apart from the client's reader.

Words may hold the filter's wildcards: '%' any run, '?' one byte; a word that is to match as a
prefix ends with '%'.
"""

from __future__ import annotations

import os
import struct
from typing import Iterable

FIELD_SIZE = 32

# A small list for the demo and the tests: prefix words, both wildcards and GBK words.
DEFAULT_WORDS = ("坏蛋%", "笨蛋%", "bad%", "f?ck%", "tr%sh%", "骗子%")


def word_list_bytes(words: Iterable[str]) -> bytes:
    """The file for these words, in this order; ValueError for a word that does not fit."""
    fields = []
    for word in words:
        data = word.encode("gbk")
        if not data or len(data) >= FIELD_SIZE or b"\0" in data:
            raise ValueError(f"word {word!r} does not fit a {FIELD_SIZE}-byte field")
        fields.append(data.ljust(FIELD_SIZE, b"\0"))
    if len(fields) > 0xFFFF:
        raise ValueError("more words than a 16-bit count holds")
    return struct.pack("<H", len(fields)) + b"".join(fields)


def write_word_list(program_folder: str, words: Iterable[str] = DEFAULT_WORDS) -> str:
    """Writes <program_folder>/data/subtle.enc and returns its path."""
    path = os.path.join(program_folder, "data", "subtle.enc")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(word_list_bytes(words))
    return path
