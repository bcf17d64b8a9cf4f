{
  "patcher": {
    "boxes": [
      {"box": {"id": "obj-1", "varname": "there", "maxclass": "newobj", "text": "receive ping", "patching_rect": [20.0, 20.0, 100.0, 22.0]}},
      {"box": {"id": "obj-2", "varname": "p_there", "maxclass": "newobj", "text": "print there", "patching_rect": [20.0, 60.0, 100.0, 22.0]}},
      {"box": {"id": "obj-3", "varname": "other", "maxclass": "newobj", "text": "r other", "patching_rect": [200.0, 20.0, 100.0, 22.0]}},
      {"box": {"id": "obj-4", "varname": "p_other", "maxclass": "newobj", "text": "print other", "patching_rect": [200.0, 60.0, 100.0, 22.0]}},
      {"box": {"id": "obj-5", "varname": "s_other", "maxclass": "newobj", "text": "send other", "patching_rect": [200.0, 100.0, 100.0, 22.0]}}
    ],
    "lines": [
      {"patchline": {"source": ["obj-1", 0], "destination": ["obj-2", 0]}},
      {"patchline": {"source": ["obj-3", 0], "destination": ["obj-4", 0]}}
    ]
  }
}
