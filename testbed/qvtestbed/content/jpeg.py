"""JPEG encoding through libjpeg-turbo's `cjpeg` (Debian package libjpeg-turbo-progs).

Record packs keep a picture's colour as a JPEG file and its alpha separately, so only the
colour channels are encoded here.
"""

from __future__ import annotations

import shutil
import subprocess

from qvpictures.picture import Picture

PACKAGE = "libjpeg-turbo-progs"


class ToolMissing(RuntimeError):
    pass


def _tool(name: str) -> str:
    path = shutil.which(name)
    if not path:
        raise ToolMissing(f"{name} not found: install the Debian package {PACKAGE}")
    return path


def encode_jpeg(picture: Picture, quality: int = 90) -> bytes:
    """A baseline JPEG file of the picture's colour (alpha dropped)."""
    ppm = b"P6\n%d %d\n255\n" % (picture.width, picture.height) + picture.rgb()
    result = subprocess.run([_tool("cjpeg"), "-quality", str(quality), "-baseline"],
                            input=ppm, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            check=False, timeout=60)
    if result.returncode != 0 or not result.stdout.startswith(b"\xff\xd8"):
        raise RuntimeError(f"cjpeg failed: {result.stderr.decode(errors='replace').strip()}")
    return result.stdout


def decode_jpeg_size(data: bytes) -> tuple:
    """(width, height) of a JPEG file as libjpeg's `djpeg` decodes it; raises when it cannot."""
    result = subprocess.run([_tool("djpeg"), "-pnm"], input=data, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, check=False, timeout=60)
    fields = result.stdout.split(maxsplit=3)
    if result.returncode != 0 or len(fields) < 3 or fields[0] not in (b"P5", b"P6"):
        raise ValueError(f"djpeg failed: {result.stderr.decode(errors='replace').strip()}")
    return int(fields[1]), int(fields[2])
