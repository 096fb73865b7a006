"""The hall's script: replies to each request and pushes on a trigger or after a time.

    {"replies": {"getMailList": {"build": "mailListResult", "with": {"count": 5}},
                 "openMail": {"malformed": "wrong_type", "of": "openMailResult"},
                 "useProp": {"sequence": [{"build": "usePropResult", "with": {"success": 0}},
                                          {"build": "usePropResult"}]},
                 "deleteMail": null,
                 "buyItem": [{"build": "sendMsg", "with": {"kind": 6, "flag": false}},
                             {"build": "updataUserInfo", "delay": 0.5}]},
     "pushes": [{"wait": 1.0, "send": {"build": "sendMsg", "with": {"kind": 2}}},
                {"on": "getMailList", "send": {"build": "sendMsg", "with": {"kind": 5}}}]}

A reply is a message ({"func", "args"}), {"build": func, "with": {options}}, {"malformed":
variant, "of": func, "with": {...}}, {"frame": kind} (a broken frame of the wire's kinds:
"bad_magic", "too_long", ...), {"close": true} (or "reset"), null (no reply), a list of
these sent in order, or {"sequence": [...]}: the n-th request gets the n-th, the last repeats.
Any of them takes "delay" (seconds before it). A push has "send" (a reply as above), "on"
(the request after whose reply it goes out; default "getGlobalDic", the end of the login) and
"wait" (seconds after that); "times": n with "every": seconds repeats it (a clock or group
count refreshed now and then). A bare message in "pushes" goes out right after the login.
"""

from __future__ import annotations

import threading
from typing import Any, Callable, Dict, List, Optional

from .. import wire
from . import catalogue, malformed
from .requests import REQUESTS

HALL_SCRIPT_MEMBERS = ("replies", "pushes")
LOGIN = "onConnect"
LOGIN_DONE = "getGlobalDic"
NO_REPLY = object()


def resolve(spec: Any) -> List[dict]:
    """The steps a reply spec stands for (send, wait, close)."""
    if spec is None:
        return []
    if isinstance(spec, list):
        return [step for part in spec for step in resolve(part)]
    if not isinstance(spec, dict):
        raise ValueError(f"a reply is an object, a list or null, not {spec!r}")
    steps = [{"wait": float(spec["delay"])}] if spec.get("delay") else []
    options = spec.get("with") or {}
    if "build" in spec:
        steps.append({"send": catalogue.build(spec["build"], **options)})
    elif "malformed" in spec:
        steps.append({"send": malformed.malformed(spec.get("of", ""), spec["malformed"],
                                                  **options)})
    elif "frame" in spec:
        if spec["frame"] not in wire.MALFORMED_KINDS:
            raise ValueError(f"no broken frame {spec['frame']!r}: one of {', '.join(wire.MALFORMED_KINDS)}")
        steps.append({"malformed": spec["frame"]})
    elif "close" in spec:
        steps.append({"close": spec["close"]})
    elif "func" in spec:
        steps.append({"send": {"func": spec["func"], "args": spec.get("args", [])}})
    else:
        raise ValueError(f"a reply needs build, malformed, frame, close or func: {spec!r}")
    return steps


class HallScript:
    """Checked once when loaded, so a mistake shows before the client connects."""

    def __init__(self, script: Optional[dict] = None):
        script = script or {}
        self.replies: Dict[str, Any] = dict(script.get("replies") or {})
        # A bare message is a push right after the login.
        self.pushes: List[dict] = [p if isinstance(p, dict) and "send" in p else {"send": p}
                                   for p in script.get("pushes") or []]
        self._counts: Dict[str, int] = {}
        self._lock = threading.Lock()
        for func, spec in self.replies.items():
            if func not in REQUESTS:
                raise ValueError(f"the hall takes no request {func!r}")
            if func == LOGIN:
                raise ValueError('the hall\'s login answer is set by "mode" and "delay"')
            for option in (spec.get("sequence") if isinstance(spec, dict) and "sequence" in spec
                           else [spec]):
                resolve(option)
        for push in self.pushes:
            if push.get("on", LOGIN_DONE) not in REQUESTS or push.get("on") == LOGIN:
                raise ValueError("a push waits for a request after the login, not "
                                 f"{push.get('on')!r}")
            if int(push.get("times", 1)) > 1 and float(push.get("every", 0)) <= 0:
                raise ValueError(f"a repeated push needs \"every\" > 0: {push!r}")
            resolve(push["send"])

    def reply_steps(self, func: str, default: Callable[[], Any]) -> List[dict]:
        """The steps answering one request: the scripted reply or the default's messages."""
        if func not in self.replies:
            result = default()
            return [{"send": m} for m in (result if isinstance(result, list) else
                                         [] if result is None else [result])]
        spec = self.replies[func]
        if isinstance(spec, dict) and "sequence" in spec:
            with self._lock:
                count = self._counts.get(func, 0)
                self._counts[func] = count + 1
            options = spec["sequence"]
            spec = options[min(count, len(options) - 1)] if options else None
        return resolve(spec)

    def push_steps(self, func: str) -> List[dict]:
        """The pushes following a request, in time order."""
        due = sorted(((float(p.get("wait", 0)) + n * float(p.get("every", 0)), order, p["send"])
                      for order, p in enumerate(self.pushes) if p.get("on", LOGIN_DONE) == func
                      for n in range(int(p.get("times", 1)))), key=lambda d: d[:2])
        steps, waited = [], 0.0
        for wait, _, send in due:
            if wait > waited:
                steps.append({"wait": wait - waited})
                waited = wait
            steps.extend(resolve(send))
        return steps


def as_reply(steps: List[dict]) -> Any:
    """What a handler returns: plain messages when nothing waits or closes, else steps."""
    if all("send" in step for step in steps):
        return [step["send"] for step in steps] or None
    return {"steps": steps}
