{
  "patcher": {
    "boxes": [
      {"box": {"id": "obj-1", "varname": "lb", "maxclass": "newobj", "text": "loadbang", "patching_rect": [20.0, 20.0, 100.0, 22.0]}},
      {"box": {"id": "obj-2", "varname": "m", "maxclass": "message", "text": "one", "patching_rect": [20.0, 60.0, 100.0, 22.0]}},
      {"box": {"id": "obj-3", "varname": "leds", "maxclass": "newobj", "text": "QuorbitLEDArray", "patching_rect": [20.0, 100.0, 100.0, 22.0]}},
      {"box": {"id": "obj-4", "varname": "p", "maxclass": "newobj", "text": "print p", "patching_rect": [20.0, 140.0, 100.0, 22.0]}}
    ],
    "lines": [
      {"patchline": {"source": ["obj-1", 0], "destination": ["obj-2", 0]}},
      {"patchline": {"source": ["obj-2", 0], "destination": ["obj-4", 0]}}
    ]
  }
}
