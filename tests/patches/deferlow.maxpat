{
  "patcher": {
    "boxes": [
      {"box": {"id": "obj-1", "varname": "lb", "maxclass": "newobj", "text": "loadbang", "patching_rect": [20.0, 20.0, 100.0, 22.0]}},
      {"box": {"id": "obj-2", "varname": "onoff", "maxclass": "toggle", "patching_rect": [200.0, 20.0, 100.0, 22.0]}},
      {"box": {"id": "obj-3", "varname": "metro", "maxclass": "newobj", "text": "metro 100", "patching_rect": [200.0, 60.0, 100.0, 22.0]}},
      {"box": {"id": "obj-4", "varname": "t", "maxclass": "newobj", "text": "t b b", "patching_rect": [200.0, 100.0, 100.0, 22.0]}},
      {"box": {"id": "obj-5", "varname": "p_tick", "maxclass": "newobj", "text": "print tick", "patching_rect": [300.0, 140.0, 100.0, 22.0]}},
      {"box": {"id": "obj-6", "varname": "later", "maxclass": "newobj", "text": "deferlow", "patching_rect": [20.0, 140.0, 100.0, 22.0]}},
      {"box": {"id": "obj-7", "varname": "ask", "maxclass": "message", "text": "getAttached", "patching_rect": [20.0, 180.0, 100.0, 22.0]}},
      {"box": {"id": "obj-8", "varname": "now", "maxclass": "message", "text": "getAttached", "patching_rect": [150.0, 180.0, 100.0, 22.0]}},
      {"box": {"id": "obj-9", "varname": "leds", "maxclass": "newobj", "text": "QuorbitLEDArray", "patching_rect": [20.0, 220.0, 100.0, 22.0]}},
      {"box": {"id": "obj-10", "varname": "replies", "maxclass": "newobj", "text": "route attached", "patching_rect": [20.0, 260.0, 100.0, 22.0]}},
      {"box": {"id": "obj-11", "varname": "p_attached", "maxclass": "newobj", "text": "print attached", "patching_rect": [20.0, 300.0, 100.0, 22.0]}},
      {"box": {"id": "obj-12", "varname": "d2", "maxclass": "newobj", "text": "defer", "patching_rect": [400.0, 60.0, 100.0, 22.0]}},
      {"box": {"id": "obj-13", "varname": "p_d2", "maxclass": "newobj", "text": "print defer", "patching_rect": [400.0, 100.0, 100.0, 22.0]}}
    ],
    "lines": [
      {"patchline": {"source": ["obj-1", 0], "destination": ["obj-6", 0]}},
      {"patchline": {"source": ["obj-1", 0], "destination": ["obj-8", 0]}},
      {"patchline": {"source": ["obj-2", 0], "destination": ["obj-3", 0]}},
      {"patchline": {"source": ["obj-3", 0], "destination": ["obj-4", 0]}},
      {"patchline": {"source": ["obj-4", 1], "destination": ["obj-5", 0]}},
      {"patchline": {"source": ["obj-4", 0], "destination": ["obj-6", 0]}},
      {"patchline": {"source": ["obj-6", 0], "destination": ["obj-7", 0]}},
      {"patchline": {"source": ["obj-7", 0], "destination": ["obj-9", 0]}},
      {"patchline": {"source": ["obj-8", 0], "destination": ["obj-9", 0]}},
      {"patchline": {"source": ["obj-9", 0], "destination": ["obj-10", 0]}},
      {"patchline": {"source": ["obj-10", 0], "destination": ["obj-11", 0]}},
      {"patchline": {"source": ["obj-12", 0], "destination": ["obj-13", 0]}}
    ]
  }
}
