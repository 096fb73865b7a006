"""The engine demonstration end to end: the demo program, headless, against the test bed's
stand-in servers and generated content, checked by what it prints and the pictures it saves in
the program folder's shots/ (among them Expand's pet and prop shop, pets_shop.png, and the pets,
pets_mood.png, which no program of the suite opens).

Usage: demo_main_job.py <Demo.exe> <source folder>
"""
import os
import pathlib
import subprocess
import sys

from shot_checks import bubble_drawn, list_rows_inside_frame

# Lines the job must print, each as a fragment of one line of its output (UTF-8).
EXPECTED = [
    "hall: onConnectResult 1",
    "hall: mailListResult with 2 mails",
    "Games.xml finished",
    "scene: screenshot shots\\scene.png saved",
    "controls: click on the sound box: music 0, sound 1",
    'edit: chat box after Q V space G O space, the composition nihao -> 你好, space 8 8: "QV GO 你好88"',
    'edit: single-line edit after typing "hello " and the composition shijie -> 世界: "hello 世界"',
    "screen: 12 members of DemoScreen built from the description (12 described)",
    'screen: LIST_CLICK row 1 "高手房 Masters"',
    'screen: ITEM_CLICK "棋牌游戏 Card games" (key 1)',
    'screen: ITEM_CLICK "升级 Upgrade" (key 3)',
    "screen: the tooltip shows after resting on the row",
    "gadgets: cartoon 1 reported CartoonMosIn 1, CartoonLCLick 1",
    "gadgets: face i17 shows sheet cell 17; face u1001 downloaded from the face server and shown at 50x50; "
    "face u..\\x refused, the unknown face shows",
    "gadgets: level badges 1, 35, 80 show H...., FFH.., FFFFF",
    'gadgets: user list of 12 users; ModifyItem(1003, 88888) shows "88888"; the click selects row 3',
    'gadgets: the ticker shows "欢迎来到 QV 游戏大厅 Welcome to the QV lobby" at (6, 3) with 2 notices queued',
    "gadgets: the ticker's open button shows the popup above the strip with 2 notices listed",
    "pets: the shop lists 14 pets on page 1, 12 cells filled",
    'pets: the next button shows page 2 with 2 cells; the buy box asks "确定花费7500金币购买小狗3号吗?"',
    "pets: screenshot shots\\pets_shop.png saved",
    'pets: confirming the buy asked the hall for the player\'s record 1 time(s), notice "您的金币不足,无法购买!"',
    'pets: the player\'s pet 2 comes in (shown) playing animation 14 and says "你好, 我是小兔!"',
    "pets: 132 sounds of the pet folder's hall.aud listed",
    "pets: pressing the pet shows its command buttons: yes",
    'and the pet says "小兔: ',
    'pets: its second mood comes: "小兔: ',
    "pets: another player's pet at seat 2 points its bubble by style 0x",
    "pets: screenshot shots\\pets_mood.png saved",
    'pets: the settings panel chose pet 4; the player\'s pet is now pet 4 and says "你好, 我是小猪!"',
    "done",
]
PICTURES = ["scene.png", "texts.png", "widgets.png", "controls.png", "edit.png", "ui-list.png", "ui-tree.png",
            "gadgets.png", "pets_shop.png", "pets_mood.png"]
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def start_server(testbed: pathlib.Path, *args: str) -> tuple:
    server = subprocess.Popen([sys.executable, "-m", "qvtestbed", *args, "--port", "0"], cwd=testbed,
                              stdout=subprocess.PIPE, stdin=subprocess.DEVNULL, text=True)
    word, _, port = server.stdout.readline().partition(" ")
    if word != "listening":
        server.kill()
        raise SystemExit(f"the test bed's {args[0]} server did not start")
    return server, port.strip()


def main() -> int:
    demo = pathlib.Path(sys.argv[1]).resolve()
    source = pathlib.Path(sys.argv[2]).resolve()
    testbed = source / "testbed"
    folder = demo.parent
    subprocess.run([sys.executable, "-m", "qvtestbed", "content", "--out", str(folder)], cwd=testbed, check=True,
                   stdout=subprocess.DEVNULL)
    for picture in PICTURES:
        (folder / "shots" / picture).unlink(missing_ok=True)

    servers = []
    try:
        framed, framed_port = start_server(testbed, "framed", "--script", str(source / "demo/testbed/hall.json"))
        servers.append(framed)
        http, http_port = start_server(testbed, "http", "--root", str(source / "demo/testbed/web"))
        servers.append(http)
        # The face server: the generated user faces of the program folder's web folder.
        faces, face_port = start_server(testbed, "http", "--root", str(folder / "web"))
        servers.append(faces)
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy",
                   LSAN_OPTIONS=f"suppressions={source / 'tests/e2e/lsan.supp'}")
        run = subprocess.run([str(demo), "--framed", framed_port, "--http", http_port, "--faces", face_port],
                             cwd=folder, env=env,
                             capture_output=True, timeout=300)
    finally:
        for server in servers:
            server.kill()
            server.wait()

    output = run.stdout.decode("utf-8", "replace")
    lines = output.splitlines()
    failures = [f"missing line: {fragment}" for fragment in EXPECTED if not any(fragment in l for l in lines)]
    for picture in PICTURES:
        path = folder / "shots" / picture
        if not path.is_file() or path.read_bytes()[:8] != PNG_SIGNATURE:
            failures.append(f"no picture {path}")
    if run.returncode != 0:
        failures.append(f"exit code {run.returncode}")
    if not failures:
        problem = list_rows_inside_frame(output, folder / "shots" / "ui-list.png")
        if problem:
            failures.append(f"ui-list.png: {problem}")
        problem = bubble_drawn(output, folder / "shots" / "pets_mood.png")
        if problem:
            failures.append(f"pets_mood.png: {problem}")
    if failures:
        sys.stdout.write(output)
        sys.stderr.write(run.stderr.decode("utf-8", "replace")[-4000:])
        for failure in failures:
            print("FAIL:", failure)
        return 1
    print(f"the main job printed all {len(EXPECTED)} expected lines and saved {len(PICTURES)} pictures")
    return 0


if __name__ == "__main__":
    sys.exit(main())
