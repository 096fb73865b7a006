"""The update server's side of Login's self-update: the hall manifest (hall.xml) with the MD5_64
digest of every file, the files themselves (gameinfo.zip among them), the HTTP controls of the
broken variants, and config.ini pointing Login at it.

Written from the formats alone: the manifest is

    <config><Server><PATH>base/</PATH></Server><RELEASE><Info>
      <SETUP name="..."><MD5>...</MD5><PATHCURRENT>0|data|...</PATHCURRENT></SETUP> ...
    </Info></RELEASE></config>

and a file of folder "0" is served at base + name, any other at base + folder + "/" + name
(files whose extension is hdd, enc, aud or zip always under "data/").

Faults (UPDATE_FAULTS): "not_found" answers 404 for the first file; "wrong_digest" lists a digest
that is not the file's; "cut_off" closes the connection halfway through the first file's body;
"hostile_names" lists names and folders that leave the program folder; "too_many" lists 256
files (257 entries with the server's).
"""

from __future__ import annotations

import io
import json
import os
import random
import zipfile
from typing import Dict, List, Optional, Tuple
from xml.sax.saxutils import escape, quoteattr

from .expand import desc_enc
from .lobby import config_ini, lobby_settings, md5_64, write

UPDATE_FAULTS = ("not_found", "wrong_digest", "cut_off", "hostile_names", "too_many")
DATA_EXTENSIONS = (".hdd", ".enc", ".aud", ".zip")


def file_bytes(name: str, size: int = 2000) -> bytes:
    """A file's generated content: the same bytes for the same name and size."""
    rng = random.Random("update:" + name)
    return name.encode("utf-8") + bytes(rng.randrange(256) for _ in range(size))


def gameinfo_zip(pages: Dict[str, bytes]) -> bytes:
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in sorted(pages.items()):
            archive.writestr(name, data)
    return out.getvalue()


def served_folder(name: str, folder: str) -> str:
    return "data" if os.path.splitext(name)[1].lower() in DATA_EXTENSIONS else folder


def served_path(name: str, folder: str) -> str:
    """The path below the base address a file is served at."""
    folder = served_folder(name, folder)
    return name if folder == "0" else f"{folder}/{name}"


def hall_xml(base_url: str, entries: List[Tuple[str, str, str]]) -> bytes:
    """The manifest of (name, folder, digest) entries."""
    setups = "".join(f"<SETUP name={quoteattr(name)}><MD5>{escape(digest)}</MD5>"
                     f"<PATHCURRENT>{escape(folder)}</PATHCURRENT></SETUP>\n"
                     for name, folder, digest in entries)
    return (f"<config>\n<Server><PATH>{escape(base_url)}</PATH></Server>\n"
            f"<RELEASE><Info>\n{setups}</Info></RELEASE>\n</config>\n").encode("gbk")


HOSTILE_ENTRIES = [("..\\evil.exe", "0"), ("evil.dll", "..\\.."), ("C:evil.exe", "0"),
                   ("CON.txt", "0"), ("evil2.exe", "/tmp")]


def write_update_content(out: str, http_base: str, files: Dict[str, Tuple[str, bytes]],
                         install: bool = False, fault: Optional[str] = None,
                         login_host: str = "127.0.0.1", delay: float = 0.0) -> dict:
    """Writes the update server's folder <out>/web/ (update/hall.xml, files/...), the HTTP
    controls <out>/resources.json, and <out>/program/config.ini. `files` maps each listed name to
    (folder, content); with `install` each is also written where Login keeps it (nothing to do);
    `delay` seconds pass before every answer. Returns a listing: for each file its digest, size and
    the path below the program folder where Login keeps it."""
    if fault is not None and fault not in UPDATE_FAULTS:
        raise ValueError(f"unknown update fault {fault!r}")
    web = os.path.join(out, "web")
    program = os.path.join(out, "program")
    base = http_base + "files/"
    entries: List[Tuple[str, str, str]] = []
    resources: Dict[str, dict] = {}
    listing = {"manifest": os.path.join(web, "update", "hall.xml"), "files": {},
               "resources": os.path.join(out, "resources.json"), "program": program}
    for index, (name, (folder, data)) in enumerate(files.items()):
        digest = md5_64(data)
        path = served_path(name, folder)
        write(os.path.join(web, "files", *path.split("/")), data)
        listed = digest
        if fault == "wrong_digest" and index == 0:
            listed = md5_64(data + b"changed")
        if fault == "not_found" and index == 0:
            resources["/files/" + path] = {"status": 404, "body": "not found"}
        if fault == "cut_off" and index == 0:
            resources["/files/" + path] = {"file": os.path.join(web, "files", *path.split("/")),
                                           "break_after": len(data) // 2}
        entries.append((name, folder, listed))
        kept = "Login1.exe" if name.lower() == "login.exe" else name
        local_folder = served_folder(name, folder)
        local = kept if local_folder == "0" else f"{local_folder}/{kept}"
        if install:
            compared = "data/gameinfo.zip" if name.lower().endswith(".zip") else local
            write(os.path.join(program, *compared.split("/")), data)
        listing["files"][name] = {"md5_64": digest, "size": len(data), "local": local}
    if fault == "hostile_names":
        for name, folder in HOSTILE_ENTRIES:
            entries.append((name, folder, md5_64(name.encode())))
    if fault == "too_many":
        for i in range(256 - len(entries)):
            entries.append((f"extra{i}.txt", "0", md5_64(b"")))
    write(os.path.join(web, "update", "hall.xml"), hall_xml(base, entries))
    if delay > 0:
        # Every answer waits: the benchmark tells the suite's own time from the server's.
        for path in ["update/hall.xml"] + ["files/" + served_path(n, f) for n, (f, _) in files.items()]:
            controls = resources.setdefault("/" + path, {"file": os.path.join(web, *path.split("/"))})
            controls["delay"] = delay
    with open(listing["resources"], "w", encoding="utf-8") as f:
        json.dump({"resources": resources}, f)
    write(os.path.join(program, "config.ini"), config_ini(lobby_settings(http_base, login_host)))
    return listing


def standard_files(kind: str) -> Dict[str, Tuple[str, bytes]]:
    """The file sets of the command line: "one" (one file in the program folder), "data" (a
    data file and gameinfo.zip), "none" (nothing listed). The data file is the bag's item
    table data\\desc.enc as the content generator writes it, so that an update leaves the lobby
    a table it can read."""
    if kind == "none":
        return {}
    if kind == "one":
        return {"Parlor.txt": ("0", file_bytes("Parlor.txt"))}
    if kind == "data":
        return {"desc.enc": ("0", desc_enc()),
                "gameinfo.zip": ("data", gameinfo_zip({"gameinfo/1.html": b"<html><body>match 1</body></html>"}))}
    raise ValueError(f"unknown file set {kind!r}")
