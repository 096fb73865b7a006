"""Writes a program folder's pictures, sounds and packs from a description, and lists them.

Description (a dict, or the same as JSON; paths in the suite's Windows style):

    {
      "files": [{"path": "QV\\exitwnd\\insure.png",
                 "picture": {"width": 80, "height": 120, "rows": 4, "labels": ["normal", ...]}}],
      "packs": [
        {"path": "data\\demo.enc", "entries": [{"name": "QV\\circus\\x.png", "picture": {...}}]},
        {"path": "data\\hall.aud", "entries": [{"name": "item.mp3", "sound": {"seconds": 0.3}}]},
        {"path": "data\\demo.mfd", "records": [
            {"letter": "k", "name": "cards", "picture": {...}, "regions": "cells"},
            {"letter": "i", "name": "notes", "first_hex": "0102", "second_hex": "03"},
            {"letter": "q"}]}
      ]
    }

A pack's kind comes from its extension (".enc" pictures, ".aud" sounds, ".mfd" records).
Sounds take "seconds", "tone" (Hz; 440 unless given, 0 for silent frames), "rate",
"channels" and "amplitude" (0 to 1), and are MP3 encoded by `lame`. An entry may give "file" (read as is, relative to the description file), or from Python "data"
(the bytes themselves, or a function that makes them, such as a drawing), instead of a picture or a sound; a loose "table_layout" ({} or the options of `table_layout.table_hdd`) writes the
table grid's layout file. Pictures take the members of `CellPicture`; "png" options (`idat_size`) apply to
PNG output; a loose picture with "jpeg" options (`quality`, possibly none: {}) is written as a
JPEG file instead. Record pictures take "regions": "cells" (one region per cell, named by its label)
or a list of regions ({"name", "left", "top", "width", "height", optional "offset_x",
"offset_y", "full_width", "full_height"}), "quality" (JPEG) and "tag_bits".

The listing returned (and written as JSON by the command line) names every file written with
its size, and for packs every entry or record with its place and size and the resource name
the client looks it up by.
"""

from __future__ import annotations

import json
import os
from typing import Any, Dict, Optional

from qvpictures.picture import CellPicture, draw_cells
from qvpictures.png import png_size

from . import jpeg as jpeg_codec
from . import mp3, packs
from . import table_layout

PACK_KINDS = {".enc": "image", ".aud": "sound", ".mfd": "record"}


def host_path(out: str, path: str) -> str:
    """The file under `out` for a program-folder path (either separator; no escaping out)."""
    parts = [p for p in path.replace("\\", "/").split("/") if p not in ("", ".")]
    if not parts or ".." in parts or path.startswith(("\\", "/")) or ":" in parts[0]:
        raise ValueError(f"path {path!r} is not relative to the program folder")
    # The players' file systems ignore letter case: "QV\\Email" and "QV\\email" are one folder,
    # so a part that differs only in case from an existing entry lands in that entry.
    target = out
    for part in parts:
        exact = os.path.join(target, part)
        if not os.path.exists(exact) and os.path.isdir(target):
            folded = part.lower()
            same = [entry for entry in os.listdir(target) if entry.lower() == folded]
            if same:
                exact = os.path.join(target, sorted(same)[0])
        target = exact
    return target


def key_of(path: str) -> str:
    """The text after the last backslash, lower-cased: how the client keys a pack."""
    return path.rsplit("\\", 1)[-1].lower()


def _base_label(path: str) -> str:
    return path.replace("/", "\\").rsplit("\\", 1)[-1]


def _write(out: str, path: str, data: bytes) -> str:
    target = host_path(out, path)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "wb") as f:
        f.write(data)
    return target


class Builder:
    def __init__(self, out: str, base_dir: Optional[str] = None):
        self.out = out
        self.base_dir = base_dir or os.getcwd()

    def _given(self, item: dict) -> Optional[bytes]:
        if "data" in item:
            data = item["data"]
            return bytes(data() if callable(data) else data)
        if "file" in item:
            with open(os.path.join(self.base_dir, item["file"]), "rb") as f:
                return f.read()
        return None

    def _picture(self, value: dict, label: str):
        return draw_cells(CellPicture.from_json(value, label))

    def loose_file(self, item: dict) -> dict:
        path = item["path"]
        given = self._given(item)
        info: Dict[str, Any] = {"path": path}
        if given is not None:
            data = given
        elif "picture" in item:
            plan = CellPicture.from_json(item["picture"], _base_label(path))
            if "jpeg" in item:
                data = jpeg_codec.encode_jpeg(draw_cells(plan), **item["jpeg"])
            else:
                data = draw_cells(plan).png(**item.get("png", {}))
            info.update(width=plan.width, height=plan.height, rows=plan.rows,
                        columns=plan.columns)
        elif "sound" in item:
            data = mp3.sound(**item["sound"])
        elif "table_layout" in item:
            data = table_layout.table_hdd(**item["table_layout"])
        else:
            raise ValueError(f"{path}: give a picture, a sound or a file")
        target = _write(self.out, path, data)
        info.update(file=os.path.relpath(target, self.out), size=len(data),
                    resource=path.lower())
        return info

    def pack(self, item: dict) -> dict:
        path = item["path"]
        stem, ext = os.path.splitext(path)
        kind = item.get("kind") or PACK_KINDS.get(ext.lower())
        if kind is None:
            raise ValueError(f"{path}: no pack kind for the extension {ext!r}")
        if kind == "record":
            data, info = self._record_pack(item)
        else:
            data, info = self._index_pack(item, kind)
        target = _write(self.out, path, data)
        # Image and sound packs are loaded by the name without the extension; record packs
        # by the whole name.
        load_name = path if kind == "record" else stem
        head = {"path": path, "file": os.path.relpath(target, self.out), "kind": kind,
                "size": len(data), "load_name": load_name}
        return {**head, **info}

    def _index_pack(self, item: dict, kind: str):
        contents = []
        listed = []
        for entry in item.get("entries", []):
            name = entry["name"]
            data = self._given(entry)
            extra: Dict[str, Any] = {}
            if data is None and kind == "image":
                if "picture" not in entry:
                    raise ValueError(f"{name}: give a picture or a file")
                data = self._picture(entry["picture"], _base_label(name)).png(
                    **entry.get("png", {}))
            elif data is None:
                data = mp3.sound(**entry.get("sound", {}))
            if kind == "image" and data.startswith(b"\x89PNG"):
                extra["width"], extra["height"] = png_size(data)
            contents.append((name, data))
            listed.append(extra)
        pack = packs.index_pack(contents, first_word=item.get("first_word", 0),
                                table_at_end=item.get("table_at_end", False),
                                gap=item.get("gap", 0))
        key = key_of(os.path.splitext(item["path"])[0])
        entries = []
        for placed, extra in zip(pack.entries, listed):
            name = placed.name if isinstance(placed.name, str) else placed.name.decode("gbk")
            # Pictures of an image pack sit under the pack "default" with the entry's name as
            # folder; sounds under the key "<file name>.aud".
            resource = name.lower() if kind == "image" else f"{key}.aud/{name.lower()}"
            entries.append({"name": name, "offset": placed.offset, "length": placed.length,
                            "resource": resource, **extra})
        return pack.data, {"data_base": pack.data_base, "index_offset": pack.index_offset,
                           "entries": entries}

    def _record_pack(self, item: dict):
        key = key_of(item["path"])
        stream = bytearray()
        listed = []
        for record in item.get("records", []):
            letter = record.get("letter", "k")
            tag_bits = record.get("tag_bits", 0)
            start = len(stream)
            if letter == "k":
                blob, info = self._picture_record(record, key, tag_bits)
            elif letter == "i":
                blob = packs.blocks_record(record["name"], bytes.fromhex(record.get("first_hex", "")),
                                           bytes.fromhex(record.get("second_hex", "")),
                                           tag_bits=tag_bits)
                info = {"name": record["name"]}
            else:
                blob = packs.bare_record(letter, tag_bits=tag_bits)
                info = {}
            stream += blob
            listed.append({"letter": letter, "stream_offset": start, "length": len(blob), **info})
        data = packs.record_pack(bytes(stream), first_word=item.get("first_word", 0))
        return data, {"key": key, "unpacked_length": len(stream), "records": listed}

    def _picture_record(self, record: dict, key: str, tag_bits: int):
        name = record["name"]
        plan = CellPicture.from_json(record["picture"], name)
        picture = draw_cells(plan)
        regions_value = record.get("regions", "cells")
        if regions_value == "cells":
            regions = []
            for index in range(plan.rows * plan.columns):
                left, top, w, h = plan.cell_rect(index)
                regions.append(packs.Region(plan.cell_label(index), left, top, w, h))
        else:
            regions = [packs.Region(**r) for r in regions_value]
        jpeg = jpeg_codec.encode_jpeg(picture, record.get("quality", 90))
        blob = packs.picture_record(name, jpeg, picture.alpha_plane(), regions,
                                    tag_bits=tag_bits)
        info = {"name": name, "width": plan.width, "height": plan.height,
                "jpeg_length": len(jpeg), "resource": f"{key}/{name.lower()}",
                "regions": [dict(r.to_json(), resource=f"{key}/{name.lower()}/{r.name.lower()}")
                            for r in regions]}
        return blob, info

    def build(self, description: dict) -> dict:
        unknown = set(description) - {"files", "packs"}
        if unknown:
            raise ValueError(f"unknown description members {sorted(unknown)}")
        listing = {"files": [self.loose_file(f) for f in description.get("files", [])],
                   "packs": [self.pack(p) for p in description.get("packs", [])]}
        return listing


def generate(out: str, description: dict, base_dir: Optional[str] = None) -> dict:
    os.makedirs(out, exist_ok=True)
    return Builder(out, base_dir).build(description)


def load_description(path: str) -> dict:
    with open(path, "rb") as f:
        return json.loads(f.read().decode("utf-8"))
