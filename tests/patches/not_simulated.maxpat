{
  "patcher": {
    "boxes": [
      {"box": {"id": "obj-1", "varname": "semi", "maxclass": "message", "text": "; other bang", "patching_rect": [20.0, 20.0, 100.0, 22.0]}},
      {"box": {"id": "obj-2", "varname": "osc", "maxclass": "newobj", "text": "cycle~ 440", "patching_rect": [200.0, 20.0, 100.0, 22.0]}},
      {"box": {"id": "obj-3", "varname": "umenu", "maxclass": "umenu", "patching_rect": [400.0, 20.0, 100.0, 22.0]}},
      {"box": {"id": "obj-4", "varname": "nopatcher", "maxclass": "newobj", "text": "p empty", "patching_rect": [500.0, 20.0, 100.0, 22.0]}},
      {"box": {"id": "obj-5", "varname": "path", "maxclass": "newobj", "text": "../plugins/QuorbitLEDArray", "patching_rect": [600.0, 20.0, 100.0, 22.0]}},
      {"box": {"id": "obj-6", "varname": "go", "maxclass": "message", "text": "go", "patching_rect": [20.0, 60.0, 100.0, 22.0]}},
      {"box": {"id": "obj-7", "varname": "p_go", "maxclass": "newobj", "text": "print go", "patching_rect": [20.0, 100.0, 100.0, 22.0]}},
      {"box": {"id": "obj-8", "varname": "p_never", "maxclass": "newobj", "text": "print never", "patching_rect": [200.0, 100.0, 100.0, 22.0]}}
    ],
    "lines": [
      {"patchline": {"source": ["obj-1", 0], "destination": ["obj-8", 0]}},
      {"patchline": {"source": ["obj-2", 0], "destination": ["obj-8", 0]}},
      {"patchline": {"source": ["obj-6", 0], "destination": ["obj-2", 0]}},
      {"patchline": {"source": ["obj-6", 0], "destination": ["obj-7", 0]}},
      {"patchline": {"source": ["obj-3", 0], "destination": ["obj-8", 0]}}
    ]
  }
}
