{
  "patcher": {
    "boxes": [
      {"box": {"id": "obj-1", "varname": "lb", "maxclass": "newobj", "text": "loadbang", "patching_rect": [20.0, 20.0, 100.0, 22.0]}},
      {"box": {"id": "obj-2", "varname": "leds", "maxclass": "newobj", "text": "QuorbitLEDArray", "patching_rect": [20.0, 100.0, 100.0, 22.0]}},
      {"box": {"id": "obj-3", "varname": "sub", "maxclass": "newobj", "text": "p sub", "patching_rect": [20.0, 140.0, 100.0, 22.0], "patcher": {"boxes": [{"box": {"id": "obj-1", "varname": "two words", "maxclass": "message", "text": "x", "patching_rect": [20.0, 20.0, 100.0, 22.0]}}], "lines": []}}}
    ],
    "lines": [

    ]
  }
}
