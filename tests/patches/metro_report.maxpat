{
  "patcher": {
    "boxes": [
      {"box": {"id": "obj-1", "varname": "motor", "maxclass": "newobj", "text": "QuorbitMotorPositionController", "patching_rect": [20.0, 20.0, 100.0, 22.0]}},
      {"box": {"id": "obj-2", "varname": "reports", "maxclass": "newobj", "text": "route positionChange", "patching_rect": [20.0, 60.0, 100.0, 22.0]}},
      {"box": {"id": "obj-3", "varname": "metro", "maxclass": "newobj", "text": "metro 30", "patching_rect": [20.0, 100.0, 100.0, 22.0]}},
      {"box": {"id": "obj-4", "varname": "p_tick", "maxclass": "newobj", "text": "print tick", "patching_rect": [20.0, 140.0, 100.0, 22.0]}},
      {"box": {"id": "obj-5", "varname": "p_position", "maxclass": "newobj", "text": "print position", "patching_rect": [200.0, 100.0, 100.0, 22.0]}}
    ],
    "lines": [
      {"patchline": {"source": ["obj-1", 0], "destination": ["obj-2", 0]}},
      {"patchline": {"source": ["obj-2", 0], "destination": ["obj-3", 0]}},
      {"patchline": {"source": ["obj-2", 0], "destination": ["obj-5", 0]}},
      {"patchline": {"source": ["obj-3", 0], "destination": ["obj-4", 0]}}
    ]
  }
}
