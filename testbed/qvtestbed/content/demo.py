"""The demo set: a few pictures of each shape the client cuts, one pack of each format."""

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
        {"path": "QV\\system\\tips.png",
         "picture": {"width": 140, "height": 104, "label": "tips", "alpha": 200, "margin": 3}},
        {"path": "data\\sound\\ding.mp3", "sound": {"seconds": 0.4, "tone": 880}},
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
    ],
}
