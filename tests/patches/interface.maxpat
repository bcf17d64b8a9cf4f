{
  "patcher": {
    "boxes": [
      {"box": {"id": "obj-1", "varname": "btn", "maxclass": "button", "patching_rect": [20.0, 20.0, 100.0, 22.0]}},
      {"box": {"id": "obj-2", "varname": "p_btn", "maxclass": "newobj", "text": "print button", "patching_rect": [20.0, 60.0, 100.0, 22.0]}},
      {"box": {"id": "obj-3", "varname": "tgl", "maxclass": "toggle", "patching_rect": [120.0, 20.0, 100.0, 22.0]}},
      {"box": {"id": "obj-4", "varname": "p_tgl", "maxclass": "newobj", "text": "print toggle", "patching_rect": [120.0, 60.0, 100.0, 22.0]}},
      {"box": {"id": "obj-5", "varname": "num", "maxclass": "number", "patching_rect": [220.0, 20.0, 100.0, 22.0]}},
      {"box": {"id": "obj-6", "varname": "p_num", "maxclass": "newobj", "text": "print number", "patching_rect": [220.0, 60.0, 100.0, 22.0]}},
      {"box": {"id": "obj-7", "varname": "flo", "maxclass": "flonum", "patching_rect": [320.0, 20.0, 100.0, 22.0]}},
      {"box": {"id": "obj-8", "varname": "p_flo", "maxclass": "newobj", "text": "print flonum", "patching_rect": [320.0, 60.0, 100.0, 22.0]}},
      {"box": {"id": "obj-9", "varname": "sl", "maxclass": "slider", "patching_rect": [20.0, 100.0, 100.0, 22.0]}},
      {"box": {"id": "obj-10", "varname": "dl", "maxclass": "dial", "patching_rect": [120.0, 100.0, 100.0, 22.0]}},
      {"box": {"id": "obj-11", "varname": "sw", "maxclass": "swatch", "patching_rect": [220.0, 100.0, 100.0, 22.0]}},
      {"box": {"id": "obj-12", "varname": "ld", "maxclass": "live.dial", "patching_rect": [320.0, 100.0, 100.0, 22.0]}},
      {"box": {"id": "obj-13", "varname": "ls", "maxclass": "live.slider", "patching_rect": [420.0, 100.0, 100.0, 22.0]}},
      {"box": {"id": "obj-14", "varname": "p_gesture", "maxclass": "newobj", "text": "print gesture", "patching_rect": [20.0, 160.0, 100.0, 22.0]}}
    ],
    "lines": [
      {"patchline": {"source": ["obj-1", 0], "destination": ["obj-2", 0]}},
      {"patchline": {"source": ["obj-3", 0], "destination": ["obj-4", 0]}},
      {"patchline": {"source": ["obj-5", 0], "destination": ["obj-6", 0]}},
      {"patchline": {"source": ["obj-7", 0], "destination": ["obj-8", 0]}},
      {"patchline": {"source": ["obj-9", 0], "destination": ["obj-14", 0]}},
      {"patchline": {"source": ["obj-10", 0], "destination": ["obj-14", 0]}},
      {"patchline": {"source": ["obj-11", 0], "destination": ["obj-14", 0]}},
      {"patchline": {"source": ["obj-12", 0], "destination": ["obj-14", 0]}},
      {"patchline": {"source": ["obj-13", 0], "destination": ["obj-14", 0]}}
    ]
  }
}
