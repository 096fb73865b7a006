"""`python3 -m qvtestbed content`: write a program folder's generated data and its listing."""

from __future__ import annotations

import argparse
import json
import os
import sys

from . import malformed
from .build import generate, load_description, host_path
from .demo import DEMO
from .expand import write_item_descriptions
from .pets import write_pet_files, write_pet_variants

LISTING_NAME = "testbed-content.json"


def add_arguments(parser: argparse.ArgumentParser) -> None:
    parser.add_argument("--out", required=True, help="program folder to write into")
    parser.add_argument("--manifest", help="description of what to write (JSON); default: the demo set")
    parser.add_argument("--listing", help=f"where to write the listing (default: <out>/{LISTING_NAME})")
    parser.add_argument("--malformed", metavar="FOLDER",
                        help="also write every malformed pack into FOLDER (relative to --out)")


def run(args) -> int:
    try:
        if args.manifest:
            description = load_description(args.manifest)
            base = os.path.dirname(os.path.abspath(args.manifest))
        else:
            description, base = DEMO, None
        listing = generate(args.out, description, base)
        if not args.manifest:
            listing["item_descriptions"] = os.path.relpath(write_item_descriptions(args.out), args.out)
            listing.update(write_pet_files(args.out))
        if args.malformed:
            listing["malformed"] = write_malformed(args.out, args.malformed)
        path = args.listing or os.path.join(args.out, LISTING_NAME)
        with open(path, "w", encoding="utf-8") as f:
            json.dump(listing, f, ensure_ascii=False, indent=1)
            f.write("\n")
    except (OSError, ValueError, KeyError, TypeError, RuntimeError) as exc:
        print(f"qvtestbed: {exc}", file=sys.stderr)
        return 2
    print(path)
    return 0


def write_malformed(out: str, folder: str) -> list:
    listed = []
    for name, fault in sorted(malformed.FAULTS.items()):
        data = fault.build()
        target = host_path(out, os.path.join(folder, name + fault.extension))
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as f:
            f.write(data)
        listed.append({"name": name, "file": os.path.relpath(target, out), "size": len(data),
                       "expect": fault.expect, "description": fault.description})
    return listed


def add_pet_arguments(parser: argparse.ArgumentParser) -> None:
    parser.add_argument("--out", required=True, help="program folder to write data/pet.hdd into")
    parser.add_argument("--variants", metavar="FOLDER", default="pet-variants",
                        help="folder (relative to --out) for the broken pet files")


def run_pets(args) -> int:
    """`python3 -m qvtestbed pet-files`: data/pet.hdd and its broken variants, with a listing."""
    listing = write_pet_files(args.out, sounds=False)
    listing["variants"] = write_pet_variants(args.out, args.variants)
    path = os.path.join(args.out, "pet-files.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(listing, f, indent=1)
        f.write("\n")
    print(path)
    return 0
