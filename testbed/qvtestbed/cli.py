"""Command line: start one stand-in server as a child process.

    python3 -m qvtestbed framed --port 0 --script scenario.json [--record out.jsonl]
    python3 -m qvtestbed http --root folder --port 0 [--resources controls.json] [--record out.jsonl]
    python3 -m qvtestbed content --out folder [--manifest description.json] [--listing out.json]
    python3 -m qvtestbed route --port 0 [--script route.json] [--record out.jsonl]
    python3 -m qvtestbed lobby --port 2020 [--script lobby.json] [--record out.jsonl]
        [--control fifo]
    python3 -m qvtestbed lobby-content --out folder --http-base URL --login-host HOST [--fault F]
        [--activity-url URL] [--activity-fault F]
    python3 -m qvtestbed activity-content --out WEB --http-base URL [--fault F] [--gbk-names]
        [--module-variants]
    python3 -m qvtestbed match --port 0 --field-port 0 [--script match.json] [--rules NAME]
        [--record out.jsonl]
    python3 -m qvtestbed hall-forms --out file
    python3 -m qvtestbed pet-files --out folder [--variants FOLDER]

"match" runs the game server (--port) and the field server of a match (match/servers.py); its
second line is "field <port>". --rules names the game rules (match/rules/) that answer the
game's own messages.
"lobby" runs the login server and the hall server it sends clients to; its second line is
"hall <port>". Each line on its standard input is a command that changes the servers while they
run (lobby_control.py: down, up, mode, mute, close, push; for "route": route_server.py), answered
by one line on standard output; with --control, so is each line written to that named pipe.

The first line on standard output is "listening <port>". The server runs until it is killed
or, when standard input is a pipe, a socket or a terminal, until standard input closes.
"""

from __future__ import annotations

import argparse
import json
import os
import signal
import stat
import sys
import threading

from .framed_server import FramedServer, load_script
from .http_server import HttpServer, Resource
from .content import command as content_command
from .content import activity as activity_content
from .content import lobby as lobby_content
from .content import update as update_content
from .lobby_servers import LobbyServers
from .route_server import RouteServer


def _parser() -> argparse.ArgumentParser:
    parser = argparse.ArgumentParser(prog="python3 -m qvtestbed",
                                     description="Stand-in servers of the QV test bed.")
    sub = parser.add_subparsers(dest="server", required=True)

    framed = sub.add_parser("framed", help="framed JSON server (login, hall, sign-up, game)")
    framed.add_argument("--script", help="scenario script (JSON); none: answer heartbeats only")
    _common(framed)

    route = sub.add_parser("route", help="the route server's sign-up protocol (Depict)")
    route.add_argument("--script", help="mode and results (JSON); see route_server.py")
    _common(route)
    http = sub.add_parser("http", help="HTTP/1.1 file server (update and web server)")
    http.add_argument("--root", help="folder to serve")
    http.add_argument("--resources", help="JSON file of resources and their controls")
    http.add_argument("--case-sensitive", action="store_true",
                      help="match folder paths exactly (default: ignore case like the platform's server)")
    _common(http)

    lobby = sub.add_parser("lobby", help="login server and the hall server")
    lobby.add_argument("--script",
                       help="accounts, guest, hall replies and pushes (JSON); see README.md")
    lobby.add_argument("--control",
                       help="named pipe of commands (as on standard input): one a line")
    _common(lobby)

    match = sub.add_parser("match", help="the match hall's game server and field server")
    match.add_argument("--script", help="the match (JSON); see match/servers.py")
    match.add_argument("--rules", help="game rules module of match/rules/ for the game's messages")
    match.add_argument("--field-port", type=int, default=0, help="0: chosen by the system")
    match.add_argument("--control",
                       help="named pipe of commands (as on standard input): release NAME, holding NAME")
    _common(match)

    content = sub.add_parser("content", help="write generated pictures, sounds and packs")
    content_command.add_arguments(content)

    lobby_files = sub.add_parser("lobby-content",
                                 help="write config.ini, Games.xml and game modules")
    lobby_files.add_argument("--out", required=True,
                             help="folder: program/ (config.ini, games/) and web/ (update server)")
    lobby_files.add_argument("--http-base", required=True, help="update server URL ending in /")
    lobby_files.add_argument("--login-host", default="127.0.0.1")
    lobby_files.add_argument("--fault", choices=lobby_content.GAMES_FAULTS,
                             help="write a broken Games.xml")
    lobby_files.add_argument("--activity-url", metavar="URL",
                             help="the activity folder config.ini names, ending in / (default: the "
                                  "update server's activity/), e.g. an address nothing answers")
    lobby_files.add_argument("--activity-fault", choices=activity_content.ACTIVITY_FAULTS,
                             help="write the update server's activity folder with a broken "
                                  "activity.xml")
    lobby_files.add_argument("--no-install", action="store_true",
                             help="leave the modules out of the program folder")
    lobby_files.add_argument("--module-variants", action="store_true",
                             help="add modules served slowly, cut off, missing and with a wrong "
                                  "digest, and web/modules.json with their controls")
    lobby_files.add_argument("--game-file", action="append", default=[], metavar="FILE",
                             help="a game's file of the program folder (games/<name>/: its built "
                                  "library, its packs) to list in Games.xml with its digest "
                                  "(repeatable)")
    activity = sub.add_parser("activity-content",
                              help="write the update server's activity folder (activity.xml, pictures)")
    activity.add_argument("--out", required=True, help="the web folder: activity/ goes in it")
    activity.add_argument("--http-base", required=True, help="update server URL ending in /")
    activity.add_argument("--fault", choices=activity_content.ACTIVITY_FAULTS,
                          help="write a broken activity.xml")
    activity.add_argument("--gbk-names", action="store_true",
                          help="name the pictures in Chinese and write activity.xml in GBK")
    pets = sub.add_parser("pet-files", help="write data/pet.hdd and its broken variants")
    content_command.add_pet_arguments(pets)

    forms = sub.add_parser("hall-forms",
                           help="write every hall message, valid and malformed, for the client's tests")
    forms.add_argument("--out", required=True, help="file: a JSON line of func, variant and box, "
                       "then the message's payload, per form")
    update_files = sub.add_parser("update-content",
                                  help="write the update server's hall.xml, files and config.ini")
    update_files.add_argument("--out", required=True,
                              help="folder: program/ (config.ini), web/ (update server), resources.json")
    update_files.add_argument("--http-base", required=True, help="update server URL ending in /")
    update_files.add_argument("--files", default="one", choices=("none", "one", "data"),
                              help="the files listed besides --login-exe")
    update_files.add_argument("--installed", action="store_true",
                              help="also write the listed files into the program folder (nothing to do)")
    update_files.add_argument("--login-exe", help="list this file as login.exe (a marker is appended)")
    update_files.add_argument("--fault", choices=update_content.UPDATE_FAULTS, help="a broken variant")
    update_files.add_argument("--delay", type=float, default=0.0, help="seconds before every answer")
    circus = sub.add_parser("circus-command",
                            help="check the match hall's command line, recorded or of a running match hall")
    source = circus.add_mutually_exclusive_group(required=True)
    source.add_argument("--record", help="the stand-in's record (QV_TOURNEY_RECORD)")
    source.add_argument("--process", type=int, help="a running match hall's process id")
    circus.add_argument("--expect", required=True, help='JSON object: value index -> value ("token": a link token)')
    return parser


def _write_update_content(args) -> int:
    try:
        files = update_content.standard_files(args.files)
        if args.login_exe:
            with open(args.login_exe, "rb") as f:
                files["login.exe"] = ("0", f.read() + b"\0QV-UPDATED-LOGIN")
        listing = update_content.write_update_content(args.out, args.http_base, files, args.installed, args.fault,
                                                      delay=args.delay)
    except (OSError, ValueError) as exc:
        print(f"qvtestbed: {exc}", file=sys.stderr)
        return 2
    print(json.dumps(listing, ensure_ascii=False))
    return 0


def _common(parser: argparse.ArgumentParser) -> None:
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=0, help="0: chosen by the system")
    parser.add_argument("--record", help="append one JSON line per thing received")
    parser.add_argument("--verbose", action="store_true", help="log to standard error")


def _build(args) -> object:
    if args.server == "lobby":
        script = load_script(args.script) if args.script else {}
        if not isinstance(script, dict):
            raise ValueError("a lobby script is an object")
        return LobbyServers(script, login_host=args.host, login_port=args.port,
                            record_file=args.record, verbose=args.verbose)
    if args.server == "route":
        script = load_script(args.script) if args.script else {}
        if not isinstance(script, dict):
            raise ValueError("a route script is an object")
        return RouteServer(script, record_file=args.record, verbose=args.verbose, host=args.host,
                           port=args.port)
    if args.server == "match":
        from .match.servers import MatchServers
        script = load_script(args.script) if args.script else {}
        return MatchServers(script, rules=args.rules, game_port=args.port, field_port=args.field_port,
                            host=args.host, record_file=args.record, verbose=args.verbose)
    if args.server == "framed":
        script = load_script(args.script) if args.script else {}
        return FramedServer.from_script(script, record_file=args.record, verbose=args.verbose,
                                        host=args.host, port=args.port)
    if args.root and not os.path.isdir(args.root):
        raise ValueError(f"no folder {args.root}")
    resources = {}
    if args.resources:
        with open(args.resources, "rb") as f:
            config = json.loads(f.read().decode("utf-8"))
        base = os.path.dirname(os.path.abspath(args.resources))
        for path, controls in (config.get("resources") or {}).items():
            resources[path] = Resource.from_json(controls, base)
    return HttpServer(root=args.root, resources=resources,
                      case_insensitive=not args.case_sensitive, record_file=args.record,
                      verbose=args.verbose, host=args.host, port=args.port)


def _write_lobby_content(args) -> int:
    try:
        listing = lobby_content.write_lobby_content(args.out, args.http_base, args.login_host,
                                                    install_modules=not args.no_install,
                                                    fault=args.fault,
                                                    variants=args.module_variants,
                                                    game_files=args.game_file,
                                                    activity_url=args.activity_url,
                                                    activity_fault=args.activity_fault)
    except (OSError, ValueError) as exc:
        print(f"qvtestbed: {exc}", file=sys.stderr)
        return 2
    print(json.dumps(listing, ensure_ascii=False))
    return 0


def _serve_control(path: str, servers: LobbyServers) -> None:
    """Runs each line of the named pipe as a command, as on standard input. The pipe is opened
    for reading and writing, so writers never wait for a reader and the server never sees its
    end."""
    _run_commands(os.open(path, os.O_RDWR), servers)


def _stdin_is_watchable() -> bool:
    """Only a pipe, socket or terminal tells us the parent went away; /dev/null or a closed
    standard input would end the server at once."""
    try:
        mode = os.fstat(0).st_mode
    except OSError:
        return False
    return stat.S_ISFIFO(mode) or stat.S_ISSOCK(mode) or os.isatty(0)


def _follow_commands(servers: LobbyServers) -> None:
    """Runs each line of standard input as a command of lobby_control.py until it closes."""
    _run_commands(0, servers)


def _run_commands(fd: int, servers: LobbyServers) -> None:
    """Runs each line read from the file descriptor as a command until it ends. Read with
    os.read: a buffered reader's lock, held by this daemon thread, would stop the interpreter's
    shutdown."""
    pending = b""
    while True:
        chunk = os.read(fd, 4096)
        if not chunk:
            return
        pending += chunk
        while b"\n" in pending:
            line, pending = pending.split(b"\n", 1)
            text = line.decode("utf-8", "replace").strip()
            if not text:
                continue
            answer = servers.control(text)
            try:
                print(answer, flush=True)
            except BrokenPipeError:
                sys.stdout = open(os.devnull, "w")


def main(argv=None) -> int:
    args = _parser().parse_args(argv)
    if args.server == "content":
        return content_command.run(args)
    if args.server == "lobby-content":
        return _write_lobby_content(args)
    if args.server == "pet-files":
        return content_command.run_pets(args)
    if args.server == "activity-content":
        try:
            listing = activity_content.write_activity_folder(args.out, args.http_base, args.fault, args.gbk_names)
        except OSError as exc:
            print(f"qvtestbed: {exc}", file=sys.stderr)
            return 2
        print(json.dumps(listing, ensure_ascii=False))
        return 0
    if args.server == "hall-forms":
        from .hall import forms as hall_forms
        print(hall_forms.write(args.out))
        return 0
    if args.server == "update-content":
        return _write_update_content(args)
    if args.server == "circus-command":
        from . import circus_command
        try:
            return circus_command.run(args.record, args.expect, args.process)
        except (OSError, ValueError) as exc:
            print(f"qvtestbed: {exc}", file=sys.stderr)
            return 1
    try:
        server = _build(args)
        server.start()
    except (OSError, ValueError) as exc:
        print(f"qvtestbed: {exc}", file=sys.stderr)
        return 2
    done = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: done.set())
    signal.signal(signal.SIGINT, lambda *_: done.set())
    print(f"listening {server.port}", flush=True)
    if hasattr(server, "control") and getattr(args, "control", None):
        threading.Thread(target=_serve_control, args=(args.control, server), daemon=True).start()
    if type(server).__name__ == "MatchServers":
        try:
            print(f"field {server.field.port}", flush=True)
        except BrokenPipeError:
            sys.stdout = open(os.devnull, "w")
    if isinstance(server, LobbyServers):
        try:
            print(f"hall {server.hall.port}", flush=True)
        except BrokenPipeError:
            # A parent that reads only the first line may have closed the pipe already.
            sys.stdout = open(os.devnull, "w")
    if _stdin_is_watchable():
        def watch():
            try:
                if hasattr(server, "control"):
                    _follow_commands(server)
                else:
                    while os.read(0, 4096):
                        pass
            except OSError:
                pass
            done.set()
        threading.Thread(target=watch, daemon=True).start()
    while not done.wait(3600):
        pass
    server.stop()
    return 0
