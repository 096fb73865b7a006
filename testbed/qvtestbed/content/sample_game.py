"""The sample game's packs beside its library "games\\sample\\sample.dll": its pictures
("sample\\..." in "games\\sample\\sample.enc": the table, the three move buttons with their four
states side by side, and a hand for each move) and its sound pack "games\\sample\\sample.aud"."""

MOVES = ("rock", "paper", "scissors")


def _picture(name, width, height, label, **more):
    return {"name": name, "picture": dict(width=width, height=height, label=label, **more)}


SAMPLE_ENTRIES = (
    [_picture("sample\\table.png", 460, 300, "table", alpha=235, sized=False, labels=[""])]
    + [_picture(f"sample\\{move}.png", 320, 32, move, columns=4,
                labels=[move, "hover", "down", "off"]) for move in MOVES]
    + [_picture(f"sample\\{move}_hand.png", 100, 100, f"{move} hand") for move in MOVES])

SAMPLE_PACK = {"path": "games\\sample\\sample.enc", "entries": SAMPLE_ENTRIES}
SAMPLE_SOUNDS = {"path": "games\\sample\\sample.aud", "entries": [
    {"name": "move.mp3", "sound": {"seconds": 0.2, "tone": 660}}]}
