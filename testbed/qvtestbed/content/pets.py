"""The pet system's files: the pet data file data\\pet.hdd (and broken variants of it for the
readers' tests), the pets' pictures in the image pack data\\pet.enc, their 132 sounds in the
sound pack data\\pet\\hall.aud, and the pictures of the pet and prop shop.

pet.hdd is little-endian, fixed-size tables after a 52-byte header (the file's length, the
header's length 52, 44 bytes not read): four touch animations (16-bit), 16 sequences (32-bit
step count, four 8-bit animation indices), two effect frame records, six display records of
twelve floats, six frame tables of 26 frame records, six speech tables of 47 entries of 132
bytes (kind, chance, two bytes, 128 bytes of GBK text) and 8 x 8 16-bit bubble styles by seat.
A frame record is rate, frames per row, frame count, frame height (8-bit each), x and y (16-bit).

The pets stand in a 170 x 170 view: the still picture is two 100 x 120 poses side by side (free,
caged) at (35, 50); every animation is a strip of four 100 x 100 frames at (35, 70).
"""

from __future__ import annotations

import os
import struct
from typing import Dict, List, Optional

from . import mp3, packs

PETS = 6
ANIMATIONS = 23
FRAMES = 26
SPEECHES = 47
SEATS = 8
SOUNDS_PER_PET = 22
HEADER = 52
GREETING = 32
NAMES = ["小猫", "小狗", "小兔", "小熊", "小猪", "小鸡"]
# The pictures' labels: their font has no Chinese.
LABELS = ["cat", "dog", "rabbit", "bear", "pig", "chick"]

STILL = (100, 120)
FRAME_SIZE = 100
FRAMES_PER_ANIMATION = 4
RATE = 8
ANIMATION_AT = (35, 70)

# Per pet: the hit area over the free pose, and the bubble's anchor (x and y from the still
# picture, then a and b of the bubble placement).
DISPLAY = [10.0, 10.0, 80.0, 100.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 35.0, 0.0]
TOUCHES = (3, 7, 11, 15)
# Speech kinds: 1 touched, 2 to 4 the moods, 5 another player's pet clicked.
LINES = {
    1: ["别摸我啦!", "好痒呀~", "再摸一下嘛"],
    2: ["有点无聊了...", "陪我玩一会儿吧"],
    3: ["我饿了, 想吃东西", "今天天气真好"],
    4: ["好困, 想睡觉了", "主人加油!"],
    5: ["你好呀!", "我们做朋友吧", "你的宠物真可爱"],
}


def frame_record(rate: int = RATE, per_row: int = FRAMES_PER_ANIMATION, count: int = FRAMES_PER_ANIMATION,
                 height: int = FRAME_SIZE, x: int = ANIMATION_AT[0], y: int = ANIMATION_AT[1]) -> bytes:
    return struct.pack("<BBBBhh", rate, per_row, count, height, x, y)


def speech_table(pet: int) -> List[tuple]:
    """(kind, chance, text) for the 47 entries: every pet has as many entries of each kind."""
    entries = [(0, 0, "")] * SPEECHES
    at = 0
    for kind, lines in LINES.items():
        for line in lines:
            entries[at] = (kind, 100, f"{NAMES[pet]}: {line}")
            at += 1
    entries[GREETING] = (0, 100, f"你好, 我是{NAMES[pet]}!")
    return entries


def seat_style(row: int, column: int) -> int:
    """Seats left of the player get bubbles pointing left, the others right."""
    return 0x10 if column % 2 == 0 else 0x80


def pet_hdd(fault: Optional[str] = None) -> bytes:
    """The whole file; `fault` names a broken variant (VARIANTS)."""
    body = bytearray()
    body += struct.pack("<4H", *TOUCHES)
    for s in range(1, 17):
        steps = [(s + k) % ANIMATIONS for k in range(3)] + [0]
        body += struct.pack("<I4B", 3, *steps)
    body += frame_record(height=FRAME_SIZE) * 2
    for _ in range(PETS):
        body += struct.pack("<12f", *DISPLAY)
    for _ in range(PETS):
        body += frame_record() * FRAMES
    for pet in range(PETS):
        for kind, chance, text in speech_table(pet):
            body += struct.pack("<BBH", kind, chance, 0) + text.encode("gbk").ljust(128, b"\0")[:128]
    for row in range(SEATS):
        body += struct.pack("<8H", *(seat_style(row, c) for c in range(SEATS)))
    data = bytearray(struct.pack("<II", HEADER + len(body), HEADER) + bytes(HEADER - 8) + body)
    if fault:
        data = bytearray(VARIANTS[fault](bytes(data)))
    return bytes(data)


def _restate_length(data: bytes) -> bytes:
    return struct.pack("<I", len(data)) + data[4:]


SEQUENCES_AT = HEADER + 8
EFFECTS_AT = SEQUENCES_AT + 16 * 8
DISPLAY_AT = EFFECTS_AT + 2 * 8
FRAMES_AT = DISPLAY_AT + PETS * 48

# Broken files: each must be refused whole.
VARIANTS = {
    "short": lambda d: _restate_length(d[:-2]),
    "length_plus_one": lambda d: struct.pack("<I", len(d) + 1) + d[4:],
    "header_length": lambda d: d[:4] + struct.pack("<I", 53) + d[8:],
    "too_many_steps": lambda d: d[:SEQUENCES_AT] + struct.pack("<I", 5) + d[SEQUENCES_AT + 4:],
    "animation_outside": lambda d: d[:SEQUENCES_AT + 4] + bytes([23]) + d[SEQUENCES_AT + 5:],
    "no_frames_per_row": lambda d: d[:FRAMES_AT + 1] + bytes([0]) + d[FRAMES_AT + 2:],
    "not_a_number": lambda d: d[:DISPLAY_AT] + struct.pack("<f", float("nan")) + d[DISPLAY_AT + 4:],
    "header_only": lambda d: d[:HEADER],
}


def _picture(path: str, width: int, height: int, label: str, **more) -> Dict:
    return {"path": path, "picture": dict(width=width, height=height, label=label, **more)}


def _entry(name: str, width: int, height: int, label: str, **more) -> Dict:
    return {"name": name, "picture": dict(width=width, height=height, label=label, **more)}


def pet_pictures() -> List[Dict]:
    """The entries of data\\pet.enc, named as the views look them up."""
    entries = []
    for pet in range(PETS):
        entries.append(_entry(f"pet\\{pet}\\normal.png", STILL[0] * 2, STILL[1], f"pet{pet}", columns=2,
                              labels=[f"pet {pet}", f"pet {pet} caged"], hue=pet / PETS))
        for a in range(ANIMATIONS):
            entries.append(_entry(f"pet\\{pet}\\{a}.png", FRAME_SIZE * FRAMES_PER_ANIMATION, FRAME_SIZE,
                                  f"p{pet}a{a}", columns=FRAMES_PER_ANIMATION,
                                  labels=[f"p{pet} a{a} f{f}" for f in range(FRAMES_PER_ANIMATION)],
                                  hue=pet / PETS))
    for effect in ("bombH", "bombR", "coopB", "coopH", "coop"):
        entries.append(_entry(f"pet\\extend\\{effect}.png", FRAME_SIZE * FRAMES_PER_ANIMATION, FRAME_SIZE, effect,
                              columns=FRAMES_PER_ANIMATION, labels=[f"{effect} {f}" for f in range(4)]))
    # Bubble pictures, cut in nine at their style's lines: light, with the text's room inside.
    for name, width, height in (("top", 82, 34), ("low", 78, 32), ("rlow", 27, 46), ("llow", 31, 46),
                                ("ltorm", 31, 62), ("rtorm", 26, 63)):
        entries.append(_entry(f"pet\\panel\\{name}.png", width, height, name, labels=[""], margin=1,
                              hue=0.15, sized=False))
    panel = [("ground", 240, 310, {"labels": [""], "sized": False}), ("content", 228, 30, {"labels": ["pets"]}),
             ("petstatic", 86 * PETS, 106, {"columns": PETS, "labels": LABELS}),
             ("active", 36, 34, {"labels": [""], "alpha": 120}),
             ("header", 28 * PETS, 28, {"columns": PETS, "labels": [str(p) for p in range(PETS)]}),
             ("left", 80, 20, {"columns": 4, "labels": ["<"] * 4}),
             ("right", 80, 20, {"columns": 4, "labels": [">"] * 4}),
             ("apply", 240, 26, {"columns": 4, "labels": ["apply"] * 4}),
             ("close", 240, 26, {"columns": 4, "labels": ["close"] * 4}),
             ("assoil", 200, 30, {"columns": 4, "labels": ["free"] * 4}),
             ("encage", 200, 30, {"columns": 4, "labels": ["cage"] * 4}),
             ("railly", 200, 30, {"columns": 4, "labels": ["tease"] * 4}),
             ("seting", 120, 30, {"columns": 4, "labels": ["set"] * 4}),
             ("brand", 127, 92, {"labels": [""], "alpha": 200, "sized": False})]
    for name, width, height, more in panel:
        entries.append(_entry(f"pet\\panel\\{name}.png", width, height, name, **more))
    return entries


def pet_sound_pack() -> bytes:
    """data\\pet\\hall.aud: 132 sounds "0.mp3" to "131.mp3", each pet's own tone, 22 a pet."""
    tones = [mp3.sound(seconds=0.15, tone=330 + 110 * pet) for pet in range(PETS)]
    return packs.index_pack([(f"{pet * SOUNDS_PER_PET + n}.mp3", tones[pet])
                             for pet in range(PETS) for n in range(SOUNDS_PER_PET)]).data


def _write(out: str, parts: List[str], data: bytes) -> str:
    path = os.path.join(out, *parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    return path


def write_pet_files(out: str, sounds: bool = True) -> Dict[str, str]:
    """Writes <out>/data/pet.hdd and, with sounds, <out>/data/pet/hall.aud; their paths."""
    written = {"pet_file": _write(out, ["data", "pet.hdd"], pet_hdd())}
    if sounds:
        written["pet_sounds"] = _write(out, ["data", "pet", "hall.aud"], pet_sound_pack())
    return {name: os.path.relpath(path, out) for name, path in written.items()}


def write_pet_variants(out: str, folder: str) -> List[Dict[str, object]]:
    """Writes every broken pet file as <out>/<folder>/<name>.hdd; the list of them."""
    listed = []
    for name in sorted(VARIANTS):
        data = pet_hdd(name)
        path = _write(out, [folder, f"{name}.hdd"], data)
        listed.append({"name": name, "file": os.path.relpath(path, out), "size": len(data)})
    return listed


SHOP_FILES = [
    _picture("QV\\module\\bizbk.png", 486, 360, "shop", labels=[""], sized=False),
    _picture("QV\\module\\pet.png", 184, 26, "pet tab", columns=4, labels=["pets"] * 4),
    _picture("QV\\module\\game.png", 184, 26, "prop tab", columns=4, labels=["props"] * 4),
    _picture("QV\\module\\close.png", 192, 26, "close", columns=4, labels=["close"] * 4),
    _picture("QV\\module\\closeoff.png", 66, 20, "x", columns=3, labels=["x"] * 3),
    _picture("QV\\module\\pre.png", 112, 20, "pre", columns=4, labels=["<"] * 4),
    _picture("QV\\module\\next.png", 112, 20, "next", columns=4, labels=[">"] * 4),
    _picture("QV\\module\\tmp.png", 308, 59, "goods", columns=2, labels=["", ""], hue=0.6),
    _picture("QV\\module\\buybox.png", 170, 124, "buy", labels=[""], alpha=240, sized=False),
    _picture("QV\\module\\cancel.png", 212, 26, "cancel", columns=4, labels=["cancel"] * 4),
    _picture("QV\\module\\confirm.png", 212, 26, "confirm", columns=4, labels=["ok"] * 4),
    _picture("QV\\icon_ex\\pet.png", 42 * PETS, 42, "pets", columns=PETS, labels=LABELS),
    _picture("QV\\icon_ex\\pprop_b.png", 42 * 10, 42, "props", columns=10, labels=[f"p{n}" for n in range(10)]),
]


def shop_pets() -> List[Dict]:
    """Pets the demo offers: more than a page, so the next button has a second page."""
    return [{"id": n % PETS, "icon": n % PETS, "price": 1000 + 500 * n, "name": f"{NAMES[n % PETS]}{n // PETS + 1}号"}
            for n in range(14)]
