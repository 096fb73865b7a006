"""Every hall message in its valid form and each of its malformed variants, with the box the
client shows for it, as one list: the client's tests feed them through its dispatch."""

from __future__ import annotations

import json
from typing import List

from ..wire import encode_message
from . import catalogue, malformed

VALID = "valid"


def all_forms() -> List[dict]:
    forms = []
    for func in sorted(catalogue.MESSAGES):
        spec = catalogue.find(func)
        forms.append({"func": func, "variant": VALID, "box": spec.box,
                      "message": catalogue.build(func)})
        for variant in malformed.variants(func):
            forms.append({"func": func, "variant": variant, "box": spec.box,
                          "message": malformed.malformed(func, variant)})
    return forms


def write(path: str) -> int:
    """Writes two lines per form: {"func", "variant", "box"} in ASCII JSON, then the message's
    payload exactly as the hall server frames it (GBK texts); the number of forms."""
    forms = all_forms()
    with open(path, "wb") as out:
        for form in forms:
            meta = {key: form[key] for key in ("func", "variant", "box")}
            out.write(json.dumps(meta).encode("ascii") + b"\n")
            out.write(encode_message(form["message"]))
    return len(forms)
