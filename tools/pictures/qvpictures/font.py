"""A 5 x 7 bitmap font for the printable ASCII characters, for labels on generated pictures.

Each glyph is five columns, left to right; bit 0 of a column is the top row. A character
outside 0x20..0x7E is drawn as '?'.
"""

from __future__ import annotations

GLYPH_WIDTH = 5
GLYPH_HEIGHT = 7
ADVANCE = GLYPH_WIDTH + 1      # one blank column between characters
LINE_ADVANCE = GLYPH_HEIGHT + 2

_COLUMNS = """
0000000000 00005f0000 0007000700 147f147f14 242a7f2a12 2313086462 3649552250 0005030000
001c224100 0041221c00 142a1c2a14 08083e0808 0050300000 0808080808 0060600000 2010080402
3e5149453e 00427f4000 4261514946 2141454b31 1814127f10 2745454539 3c4a494930 0171090503
3649494936 064949291e 0036360000 0056360000 0814224100 1414141414 0041221408 0201510906
324979413e 7e1111117e 7f49494936 3e41414122 7f4141221c 7f49494941 7f09090101 3e41415132
7f0808087f 00417f4100 2040413f01 7f08142241 7f40404040 7f0204027f 7f0408107f 3e4141413e
7f09090906 3e4151215e 7f09192946 4649494931 01017f0101 3f4040403f 1f2040201f 7f2018207f
6314081463 0304780403 6151494543 007f414100 0204081020 0041417f00 0402010204 4040404040
0001020400 2054545478 7f48444438 3844444420 384444487f 3854545418 087e090102 0c5252523e
7f08040478 00447d4000 2040443d00 007f102844 00417f4000 7c0418047c 7c08040478 3844444438
7c14141408 081414187c 7c08040408 4854545420 043f444020 3c4040207c 1c2040201c 3c4030403c
4428102844 0c5050503c 4464544c44 0008364100 00007f0000 0041360800 0804081008
"""

GLYPHS = {}
for _index, _hex in enumerate(_COLUMNS.split()):
    GLYPHS[chr(0x20 + _index)] = bytes.fromhex(_hex)
assert len(GLYPHS) == 95


def glyph(char: str) -> bytes:
    return GLYPHS.get(char, GLYPHS["?"])


def text_width(text: str, scale: int = 1) -> int:
    """Pixels from the first column of the first glyph to the last column of the last one."""
    if not text:
        return 0
    return (len(text) * ADVANCE - 1) * scale


def printable(text: str) -> str:
    """The text as the font will draw it (characters it lacks become '?')."""
    return "".join(c if c in GLYPHS else "?" for c in text)
