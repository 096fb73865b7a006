"""What the test bed knows of each hall message it sends: its builder and where its values sit,
so the malformed variants can be made for every message alike."""

from __future__ import annotations

from dataclasses import dataclass, field
from typing import Any, Callable, Dict, Optional, Tuple

Path = Tuple[Any, ...]  # indices into "args", then into nested arrays (or member names)

# What the client shows when reading the message fails (section "Malformed replies").
BOX_RUNTIME = "RT"        # runtime-error box with the JSON library's text
BOX_NONE = "none"         # the client does not guard this message: malformed forms are unsafe
BOX_SILENT = "silent"


@dataclass(frozen=True)
class HallMessage:
    func: str
    build: Callable[..., dict]
    first_read: Optional[Path] = (0,)      # a string here makes the first integer read fail
    texts: Dict[Path, int] = field(default_factory=dict)   # text -> byte limit
    entry: Optional[Path] = None           # first entry of a list of fixed-size entries
    box: str = BOX_NONE                    # "#200" ... or BOX_RUNTIME / BOX_NONE / BOX_SILENT
    pushed: bool = True                    # False: only as the answer to a request

    @property
    def guarded(self) -> bool:
        return self.box != BOX_NONE


# A text with no stated limit is still made longer than any buffer the client might hold.
NO_LIMIT = 4095
