{
  "patcher": {
    "boxes": [
      {"box": {"id": "obj-1", "varname": "fan", "maxclass": "message", "text": "fan", "patching_rect": [20.0, 20.0, 100.0, 22.0]}},
      {"box": {"id": "obj-2", "varname": "a", "maxclass": "newobj", "text": "print a", "patching_rect": [100.0, 60.0, 100.0, 22.0]}},
      {"box": {"id": "obj-3", "varname": "c", "maxclass": "newobj", "text": "print c", "patching_rect": [300.0, 60.0, 100.0, 22.0]}},
      {"box": {"id": "obj-4", "varname": "b", "maxclass": "newobj", "text": "print b", "patching_rect": [200.0, 60.0, 100.0, 22.0]}},
      {"box": {"id": "obj-5", "varname": "b_tie", "maxclass": "newobj", "text": "print b-tie", "patching_rect": [200.0, 90.0, 100.0, 22.0]}},
      {"box": {"id": "obj-6", "varname": "shown", "maxclass": "newobj", "text": "print shown", "presentation_rect": [250.0, 60.0, 100.0, 22.0]}},
      {"box": {"id": "obj-7", "varname": "deep", "maxclass": "message", "text": "deep", "patching_rect": [20.0, 140.0, 100.0, 22.0]}},
      {"box": {"id": "obj-8", "varname": "left", "maxclass": "message", "text": "left", "patching_rect": [100.0, 180.0, 100.0, 22.0]}},
      {"box": {"id": "obj-9", "varname": "right", "maxclass": "message", "text": "right", "patching_rect": [300.0, 180.0, 100.0, 22.0]}},
      {"box": {"id": "obj-10", "varname": "right_inner", "maxclass": "message", "text": "right-inner", "patching_rect": [300.0, 220.0, 100.0, 22.0]}},
      {"box": {"id": "obj-11", "varname": "p_deep", "maxclass": "newobj", "text": "print deep", "patching_rect": [100.0, 260.0, 100.0, 22.0]}},
      {"box": {"id": "obj-12", "varname": "tr", "maxclass": "newobj", "text": "t b b b", "patching_rect": [20.0, 300.0, 100.0, 22.0]}},
      {"box": {"id": "obj-13", "varname": "t_first", "maxclass": "message", "text": "first", "patching_rect": [300.0, 340.0, 100.0, 22.0]}},
      {"box": {"id": "obj-14", "varname": "t_second", "maxclass": "message", "text": "second", "patching_rect": [200.0, 340.0, 100.0, 22.0]}},
      {"box": {"id": "obj-15", "varname": "t_third", "maxclass": "message", "text": "third", "patching_rect": [100.0, 340.0, 100.0, 22.0]}}
    ],
    "lines": [
      {"patchline": {"source": ["obj-1", 0], "destination": ["obj-2", 0]}},
      {"patchline": {"source": ["obj-1", 0], "destination": ["obj-3", 0]}},
      {"patchline": {"source": ["obj-1", 0], "destination": ["obj-4", 0]}},
      {"patchline": {"source": ["obj-1", 0], "destination": ["obj-5", 0]}},
      {"patchline": {"source": ["obj-1", 0], "destination": ["obj-6", 0]}},
      {"patchline": {"source": ["obj-7", 0], "destination": ["obj-8", 0]}},
      {"patchline": {"source": ["obj-7", 0], "destination": ["obj-9", 0]}},
      {"patchline": {"source": ["obj-9", 0], "destination": ["obj-10", 0]}},
      {"patchline": {"source": ["obj-9", 0], "destination": ["obj-11", 0]}},
      {"patchline": {"source": ["obj-10", 0], "destination": ["obj-11", 0]}},
      {"patchline": {"source": ["obj-8", 0], "destination": ["obj-11", 0]}},
      {"patchline": {"source": ["obj-12", 0], "destination": ["obj-15", 0]}},
      {"patchline": {"source": ["obj-12", 1], "destination": ["obj-14", 0]}},
      {"patchline": {"source": ["obj-12", 2], "destination": ["obj-13", 0]}},
      {"patchline": {"source": ["obj-13", 0], "destination": ["obj-11", 0]}},
      {"patchline": {"source": ["obj-14", 0], "destination": ["obj-11", 0]}},
      {"patchline": {"source": ["obj-15", 0], "destination": ["obj-11", 0]}}
    ]
  }
}
