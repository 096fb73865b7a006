"""The match hall's command line as the lobby writes it: "/" and a compact JSON array of 29
values (GBK texts), checked value by value against what the test bed's servers sent.

    python3 -m qvtestbed circus-command --record FILE --expect '{"11": "alice", "23": 1001}'
    python3 -m qvtestbed circus-command --process PID --expect '{"11": "alice", "23": 1001}'

reads the last command line recorded by the stand-in match hall (QV_TOURNEY_RECORD), or the one a
running match hall was started with (the platform hands a child its command line in the variable
QV_COMMAND_LINE of its starting environment, which /proc/PID/environ still shows after the child
took it), prints one line per value ("[n] name = value") and exits 1 when a value differs from the
expected one or the array is not 29 values long. A value expected as "token" must be 32 lower-case
hexadecimal digits; the report never shows it (it admits the match hall on the lobby's link).
"""

from __future__ import annotations

import json
import re
from typing import Any, Dict, List, Optional, Tuple

NAMES = ("gender", "reserved", "kind value", "link port", "game port", "kind id", "item serial",
         "start value", "level", "link address", "game host", "account", "login token", "module",
         "screen mode", "match name", "link token", "face", "configuration address",
         "level progress", "level span", "route host", "route port", "match id", "play-time flag",
         "nickname", "gold", "QV gold", "caption")
assert len(NAMES) == 29
TOKEN = re.compile(r"[0-9a-f]{32}")


def last_command_line(record: bytes) -> str:
    """The last recorded command line (the record holds one line per start, and status lines)."""
    lines = [line for line in record.split(b"\n") if b"/[" in line]
    if not lines:
        raise ValueError("no command line recorded")
    return lines[-1].decode("gbk")


COMMAND_LINE_VARIABLE = b"QV_COMMAND_LINE="


def started_command_line(environment: bytes) -> str:
    """The command line in a process's starting environment (NUL-separated variables)."""
    for variable in environment.split(b"\0"):
        if variable.startswith(COMMAND_LINE_VARIABLE):
            return variable[len(COMMAND_LINE_VARIABLE):].decode("gbk")
    raise ValueError("the process was started without a command line")


def values_of(command_line: str) -> List[Any]:
    slash = command_line.index("/")
    values = json.loads(command_line[slash + 1:])
    if not isinstance(values, list) or len(values) != 29:
        raise ValueError("the command line is not an array of 29 values")
    return values


def check(command_line: str, expected: Dict[int, Any]) -> Tuple[List[str], List[str]]:
    """The report's lines and the values that differ."""
    values = values_of(command_line)
    report, wrong = [], []
    for index, value in enumerate(values):
        want = expected.get(index)
        ok = (want is None or (want == "token" and isinstance(value, str) and TOKEN.fullmatch(value))
              or value == want)
        shown = "(a link token)" if want == "token" and ok else json.dumps(value, ensure_ascii=False)
        report.append(f"[{index}] {NAMES[index]} = {shown}"
                      + ("" if want is None else " ok" if ok else f" (expected {want!r})"))
        if not ok:
            wrong.append(NAMES[index])
    return report, wrong


def run(record_path: Optional[str], expect_text: str, process: Optional[int] = None) -> int:
    """Checks the recorded command line, or with process the one that process was started with."""
    if process is not None:
        with open(f"/proc/{process}/environ", "rb") as environment:
            command_line = started_command_line(environment.read())
    else:
        with open(record_path, "rb") as record:
            command_line = last_command_line(record.read())
    expected = {int(key): value for key, value in json.loads(expect_text).items()}
    report, wrong = check(command_line, expected)
    print("\n".join(report))
    if wrong:
        print("differs: " + ", ".join(wrong))
        return 1
    return 0
