"""The demo set: a few pictures of each shape the client cuts, one pack of each format, and the
lobby's pictures."""

from .circus_pictures import CIRCUS_PACK, CIRCUS_SOUNDS
from .sample_game import SAMPLE_PACK, SAMPLE_SOUNDS
from .expand import EXPAND_FILES
from .gadgets import GADGET_FILES
from .hall_pictures import HALL_FILES
from .lobby_pictures import LOBBY_FILES
from .pets import SHOP_FILES, pet_pictures

DIGITS = [str(d) for d in range(10)]

DEMO = {
    "files": [
        {"path": "QV\\exitwnd\\ground.png",
         "picture": {"width": 360, "height": 200, "label": "ground"}},
        {"path": "QV\\exitwnd\\insure.png",
         "picture": {"width": 84, "height": 120, "rows": 4, "label": "insure",
                     "labels": ["normal", "hover", "down", "off"]}},
        {"path": "QV\\Common\\issue.png",
         "picture": {"width": 60, "height": 72, "rows": 3, "label": "issue",
                     "labels": ["normal", "hover", "down"]}},
        {"path": "QV\\Common\\barter.png",
         "picture": {"width": 70, "height": 48, "rows": 2, "label": "barter",
                     "labels": ["normal", "hover"]}},
        {"path": "QV\\userinfo\\Gold.png",
         "picture": {"width": 12, "height": 176, "rows": 11, "label": "gold",
                     "labels": DIGITS + [","]}},
        {"path": "QV\\userinfo\\总等级 数字.png",
         "picture": {"width": 120, "height": 16, "columns": 10, "label": "level",
                     "labels": DIGITS}},
        {"path": "QV\\Common\\btn_ok.png",
         "picture": {"width": 320, "height": 30, "columns": 4, "label": "ok",
                     "labels": ["normal", "hover", "pressed", "disabled"]}},
        {"path": "QV\\Common\\btn_five.png",
         "picture": {"width": 400, "height": 30, "columns": 5, "label": "five",
                     "labels": ["normal", "hover", "pressed", "fifth", "disabled"]}},
        {"path": "QV\\Common\\number.png",
         "picture": {"width": 140, "height": 20, "columns": 10, "label": "number",
                     "labels": DIGITS}},
        {"path": "QV\\Common\\sign_number.png",
         "picture": {"width": 14, "height": 220, "rows": 11, "label": "sign",
                     "labels": ["-"] + DIGITS}},
        {"path": "QV\\Common\\panel.png",
         "picture": {"width": 48, "height": 48, "label": "panel", "margin": 8}},
        {"path": "QV\\system\\tips.png",
         "picture": {"width": 140, "height": 104, "label": "tips", "alpha": 200, "margin": 3}},
        {"path": "data\\sound\\ding.mp3", "sound": {"seconds": 0.4, "tone": 880}},
        # Scroll bars: arrows of three 16 x 20 states side by side, a thumb with 5-pixel end
        # caps and a track, and the same turned for the horizontal bar.
        {"path": "QV\\scroll_1\\Up.png",
         "picture": {"width": 48, "height": 20, "columns": 3, "label": "sb_up"}},
        {"path": "QV\\scroll_1\\Down.png",
         "picture": {"width": 48, "height": 20, "columns": 3, "label": "sb_down"}},
        {"path": "QV\\scroll_1\\Btn.png",
         "picture": {"width": 12, "height": 30, "label": "sb_thumb", "labels": ["="]}},
        {"path": "QV\\scroll_1\\Back.png",
         "picture": {"width": 16, "height": 100, "label": "sb_track", "labels": [""]}},
        {"path": "QV\\scroll_1\\Up_H.png",
         "picture": {"width": 60, "height": 16, "columns": 3, "label": "sb_up"}},
        {"path": "QV\\scroll_1\\Down_H.png",
         "picture": {"width": 60, "height": 16, "columns": 3, "label": "sb_down"}},
        {"path": "QV\\scroll_1\\Btn_H.png",
         "picture": {"width": 30, "height": 12, "label": "sb_thumb", "labels": ["="]}},
        {"path": "QV\\scroll_1\\Back_H.png",
         "picture": {"width": 100, "height": 16, "label": "sb_track", "labels": [""]}},
        # A list row's stripe, too small for any text, stretched to the row.
        {"path": "QV\\Common\\row.png",
         "picture": {"width": 10, "height": 10, "label": "row", "alpha": 110}},
        # A check box: unticked and ticked 16 x 16 cells side by side.
        {"path": "circus\\economy\\checkbox.png",
         "picture": {"width": 32, "height": 16, "columns": 2, "label": "checkbox",
                     "labels": ["", "X"]}},
        # A slider: its track (two rows, so no text), and a thumb of normal and pressed
        # 12 x 24 cells.
        {"path": "circus\\economy\\slider.png",
         "picture": {"width": 212, "height": 12, "rows": 2, "label": "slider", "labels": ["", ""]}},
        {"path": "circus\\economy\\sliderbt.png",
         "picture": {"width": 24, "height": 24, "columns": 2, "label": "sliderbt",
                     "labels": ["n", "p"]}},
        # A progress bar: ten tenths over a back a little larger (two rows, so no text).
        {"path": "QV\\Common\\down_back.png",
         "picture": {"width": 248, "height": 28, "rows": 2, "label": "down_back",
                     "labels": ["", ""]}},
        {"path": "QV\\Common\\down_sch.png",
         "picture": {"width": 240, "height": 20, "columns": 10, "label": "down_sch",
                     "labels": [str(10 * n) for n in range(1, 11)]}},
        # Edit boxes: a background, the selection highlight behind the text and a one-pixel
        # caret.
        {"path": "QV\\Common\\edit_back.png",
         "picture": {"width": 300, "height": 24, "label": "edit_back", "labels": [""], "alpha": 90, "sized": False}},
        {"path": "QV\\Common\\edit_sel.png",
         "picture": {"width": 8, "height": 20, "label": "edit_sel", "labels": [""], "alpha": 120, "sized": False}},
        {"path": "QV\\Common\\caret.png",
         "picture": {"width": 1, "height": 20, "label": "caret", "labels": [""], "sized": False}},
        # A drop-down list: a frame cut in nine with 10-pixel borders, and the row highlight.
        {"path": "QV\\Common\\list_frame.png",
         "picture": {"width": 40, "height": 40, "label": "list_frame", "labels": [""], "margin": 1,
                     "sized": False}},
        {"path": "QV\\Common\\list_sel.png",
         "picture": {"width": 8, "height": 16, "label": "list_sel", "labels": [""], "alpha": 150,
                     "sized": False}},
        # A tooltip's frame.
        {"path": "QV\\Common\\tip_frame.png",
         "picture": {"width": 40, "height": 40, "label": "tip_frame", "labels": [""], "alpha": 235,
                     "sized": False}},
        # A tree: the expand toggle (collapsed, expanded), four icons, the selection and hover
        # bars side by side, and the rows' background.
        {"path": "QV\\tree\\toggle.png",
         "picture": {"width": 24, "height": 12, "columns": 2, "label": "toggle", "labels": ["+", "-"]}},
        {"path": "QV\\tree\\icon.png",
         "picture": {"width": 64, "height": 16, "columns": 4, "label": "icon",
                     "labels": ["A", "B", "C", "D"]}},
        {"path": "QV\\tree\\bars.png",
         "picture": {"width": 400, "height": 20, "columns": 2, "label": "bars", "labels": ["", ""],
                     "alpha": 120}},
        {"path": "QV\\tree\\rows.png",
         "picture": {"width": 200, "height": 200, "label": "rows", "labels": [""], "alpha": 60,
                     "sized": False}},
    ],
    "packs": [
        {"path": "data\\demo.enc", "entries": [
            {"name": "QV\\circus\\nor_back.png",
             "picture": {"width": 200, "height": 120, "label": "nor_back", "alpha": "gradient"}},
            {"name": "QV\\circus\\reduce.png",
             "picture": {"width": 40, "height": 90, "rows": 3, "label": "reduce",
                         "labels": ["normal", "hover", "down"]}},
            {"name": "QV\\circus\\大奖房间_展开.png",
             "picture": {"width": 96, "height": 32, "label": "prize"}, "png": {"idat_size": 64}},
        ]},
        {"path": "data\\hall.aud", "entries": [
            {"name": "item.mp3", "sound": {"seconds": 0.3, "tone": 440}},
            {"name": "NewEmail.mp3",
             "sound": {"seconds": 0.5, "tone": 660, "channels": 2, "rate": 44100}},
        ]},
        {"path": "data\\demo.mfd", "records": [
            {"letter": "k", "name": "cards",
             "picture": {"width": 192, "height": 96, "rows": 2, "columns": 4, "label": "cards",
                         "labels": ["A", "2", "3", "4", "J", "Q", "K", "joker"], "margin": 2},
             "regions": "cells"},
            {"letter": "q", "tag_bits": 0x0005},
            {"letter": "k", "name": "Banner", "tag_bits": 0x8001,
             "picture": {"width": 160, "height": 40, "label": "banner", "alpha": "gradient"},
             "regions": [
                 {"name": "left", "left": 0, "top": 0, "width": 80, "height": 40},
                 {"name": "right_trim", "left": 84, "top": 4, "width": 72, "height": 32,
                  "offset_x": 4, "offset_y": 4, "full_width": 80, "full_height": 40},
                 {"name": "横幅", "left": 0, "top": 0, "width": 160, "height": 40}]},
            {"letter": "i", "name": "notes", "first_hex": "00010203", "second_hex": "ff"},
            {"letter": "k", "name": "plain",
             "picture": {"width": 48, "height": 48, "label": "plain"}, "regions": []},
        ]},
        # The lobby registers the hall's picture pack beside its sound pack (last, so the
        # engine's tests find the demo's packs at their places).
        {"path": "data\\hall.enc", "entries": [
            {"name": "QV\\hall\\pack.png", "picture": {"width": 32, "height": 32, "label": "hall"}},
        ]},
    ],
}

# The Gadgets controls' pictures, cartoon frames and user faces.
DEMO["files"] += GADGET_FILES
# The lobby's pictures.
DEMO["files"] += LOBBY_FILES
# The bag's, the mail window's and the trading exchange's pictures.
DEMO["files"] += EXPAND_FILES
# The hall view's pictures.
DEMO["files"] += HALL_FILES
# The pet and prop shop's pictures, and the pets' pictures in their own pack.
DEMO["files"] += SHOP_FILES
DEMO["packs"].append({"path": "data\\pet.enc", "entries": pet_pictures()})
# The match hall's stage pictures, in its own pack (after the demo's packs, whose places the
# engine's tests know).
DEMO["packs"] += [CIRCUS_PACK, CIRCUS_SOUNDS]
# The sample game's packs, beside its library.
DEMO["packs"] += [SAMPLE_PACK, SAMPLE_SOUNDS]
