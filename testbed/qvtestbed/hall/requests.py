"""What the client may send the hall, and a check of each received request against it, so a
test sees a request with the wrong shape by name instead of a reply that never comes."""

from __future__ import annotations

from typing import Any, Dict, List, Tuple

INT, TEXT, PAIRS = "int", "text", "pairs"
NO_ARGS = ()  # a call with no conversion after the name: "args" is the empty text

# func -> argument kinds in order ("pairs": [[int, int], ...])
REQUESTS: Dict[str, Tuple[str, ...]] = {
    "onConnect": (TEXT, INT),
    "getGlobalDic": (INT,),
    "groupListGet": (INT, INT),
    "groupListExit": NO_ARGS,
    "getMatchInfo": (INT,),
    "startGameConfirm": (INT,),
    "useProp": (INT,),
    "getMailList": NO_ARGS,
    "openMail": (INT,),
    "getPropMail": (INT,),
    "deleteMail": (INT,),
    "sendMail": (TEXT, TEXT, TEXT, PAIRS, TEXT),
    "serchItem": (TEXT, INT, INT, INT),
    "getSellPanl": NO_ARGS,
    "buyItem": (INT,),
    "sellItem": (INT, INT, INT),
    "sellCancel": (INT,),
    "fastJoin": (TEXT, TEXT, TEXT, INT),
}


def request_faults(message: dict) -> List[str]:
    """What is wrong with a received request ([] when it has the expected shape)."""
    func = message.get("func")
    if func not in REQUESTS:
        return [f"unknown request {func!r}"]
    args = message.get("args")
    kinds = REQUESTS[func]
    if kinds == NO_ARGS:
        return [] if args == "" else [f"{func}: args {args!r} is not the empty text"]
    if not isinstance(args, list):
        return [f"{func}: args is not a list"]
    if len(args) != len(kinds):
        return [f"{func}: {len(args)} arguments, expected {len(kinds)}"]
    faults = [f"{func}: argument {n} {value!r} is not {kind}"
              for n, (value, kind) in enumerate(zip(args, kinds)) if not _is(value, kind)]
    if func == "sendMail" and not faults and not sorted_pairs(args[3]):
        faults.append("sendMail: attachments not in ascending item id")
    return faults


def _is(value: Any, kind: str) -> bool:
    if kind == INT:
        return isinstance(value, int) and not isinstance(value, bool)
    if kind == TEXT:
        return isinstance(value, str)
    if kind == PAIRS:
        return isinstance(value, list) and all(
            isinstance(p, list) and len(p) == 2 and all(_is(v, INT) for v in p) for p in value)
    raise ValueError(f"unknown argument kind {kind!r}")


def sorted_pairs(pairs: list) -> bool:
    """"sendMail" lists its attachments by ascending item id."""
    ids = [p[0] for p in pairs]
    return ids == sorted(ids)
