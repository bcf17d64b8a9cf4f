{
  "patcher": {
    "boxes": [
      {"box": {"id": "obj-1", "varname": "onoff", "maxclass": "toggle", "patching_rect": [20.0, 20.0, 100.0, 22.0]}},
      {"box": {"id": "obj-2", "varname": "metro", "maxclass": "newobj", "text": "metro 100", "patching_rect": [20.0, 60.0, 100.0, 22.0]}},
      {"box": {"id": "obj-3", "varname": "p_tick", "maxclass": "newobj", "text": "print tick", "patching_rect": [20.0, 100.0, 100.0, 22.0]}},
      {"box": {"id": "obj-4", "varname": "fast", "maxclass": "newobj", "text": "metro 30", "patching_rect": [200.0, 60.0, 100.0, 22.0]}},
      {"box": {"id": "obj-5", "varname": "p_fast", "maxclass": "newobj", "text": "print fast", "patching_rect": [200.0, 100.0, 100.0, 22.0]}}
    ],
    "lines": [
      {"patchline": {"source": ["obj-1", 0], "destination": ["obj-2", 0]}},
      {"patchline": {"source": ["obj-2", 0], "destination": ["obj-3", 0]}},
      {"patchline": {"source": ["obj-4", 0], "destination": ["obj-5", 0]}}
    ]
  }
}
