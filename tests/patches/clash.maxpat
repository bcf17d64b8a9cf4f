{
  "patcher": {
    "boxes": [
      {"box": {"id": "obj-1", "varname": "lb", "maxclass": "newobj", "text": "loadbang", "patching_rect": [20.0, 20.0, 100.0, 22.0]}},
      {"box": {"id": "obj-2", "varname": "same", "maxclass": "message", "text": "one", "patching_rect": [20.0, 60.0, 100.0, 22.0]}},
      {"box": {"id": "obj-3", "varname": "leds", "maxclass": "newobj", "text": "QuorbitLEDArray", "patching_rect": [20.0, 100.0, 100.0, 22.0]}},
      {"box": {"id": "obj-4", "varname": "same", "maxclass": "newobj", "text": "print same", "patching_rect": [20.0, 140.0, 100.0, 22.0]}}
    ],
    "lines": [
      {"patchline": {"source": ["obj-1", 0], "destination": ["obj-4", 0]}}
    ]
  }
}
