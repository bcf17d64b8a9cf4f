{
  "patcher": {
    "boxes": [
      {"box": {"id": "obj-1", "varname": "first", "maxclass": "newobj", "text": "loadbang", "patching_rect": [20.0, 20.0, 100.0, 22.0]}},
      {"box": {"id": "obj-2", "varname": "m_first", "maxclass": "message", "text": "first", "patching_rect": [20.0, 60.0, 100.0, 22.0]}},
      {"box": {"id": "obj-3", "varname": "sub", "maxclass": "newobj", "text": "p sub", "patching_rect": [200.0, 20.0, 100.0, 22.0], "patcher": {"boxes": [{"box": {"id": "obj-1", "varname": "lb", "maxclass": "newobj", "text": "loadbang", "patching_rect": [20.0, 20.0, 100.0, 22.0]}}, {"box": {"id": "obj-2", "varname": "m", "maxclass": "message", "text": "inside", "patching_rect": [20.0, 60.0, 100.0, 22.0]}}, {"box": {"id": "obj-3", "varname": "out", "maxclass": "outlet", "patching_rect": [20.0, 100.0, 100.0, 22.0]}}], "lines": [{"patchline": {"source": ["obj-1", 0], "destination": ["obj-2", 0]}}, {"patchline": {"source": ["obj-2", 0], "destination": ["obj-3", 0]}}]}}},
      {"box": {"id": "obj-4", "varname": "second", "maxclass": "newobj", "text": "loadbang", "patching_rect": [400.0, 20.0, 100.0, 22.0]}},
      {"box": {"id": "obj-5", "varname": "m_second", "maxclass": "message", "text": "second", "patching_rect": [400.0, 60.0, 100.0, 22.0]}},
      {"box": {"id": "obj-6", "varname": "p_lb", "maxclass": "newobj", "text": "print lb", "patching_rect": [20.0, 140.0, 100.0, 22.0]}},
      {"box": {"id": "obj-7", "varname": "chase", "maxclass": "newobj", "text": "dict chase @embed 1", "patching_rect": [20.0, 200.0, 100.0, 22.0], "data": {"pattern": [{"r": 255}, {"g": 255}], "startAddress": 10, "endAddress": 13, "time": 100, "animationType": "LED_ANIMATION_TYPE_FORWARD_SCROLL"}}},
      {"box": {"id": "obj-8", "varname": "leds", "maxclass": "newobj", "text": "QuorbitLEDArray", "patching_rect": [20.0, 280.0, 100.0, 22.0]}},
      {"box": {"id": "obj-9", "varname": "anim", "maxclass": "message", "text": "setAnimation 1 chase", "patching_rect": [20.0, 240.0, 100.0, 22.0]}}
    ],
    "lines": [
      {"patchline": {"source": ["obj-1", 0], "destination": ["obj-2", 0]}},
      {"patchline": {"source": ["obj-4", 0], "destination": ["obj-5", 0]}},
      {"patchline": {"source": ["obj-2", 0], "destination": ["obj-6", 0]}},
      {"patchline": {"source": ["obj-5", 0], "destination": ["obj-6", 0]}},
      {"patchline": {"source": ["obj-3", 0], "destination": ["obj-6", 0]}},
      {"patchline": {"source": ["obj-9", 0], "destination": ["obj-8", 0]}}
    ]
  }
}
