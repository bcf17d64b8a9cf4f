{
  "patcher": {
    "boxes": [
      {"box": {"id": "obj-1", "varname": "to_left", "maxclass": "message", "text": "to-left", "patching_rect": [20.0, 20.0, 100.0, 22.0]}},
      {"box": {"id": "obj-2", "varname": "to_right", "maxclass": "message", "text": "to-right", "patching_rect": [200.0, 20.0, 100.0, 22.0]}},
      {"box": {"id": "obj-3", "varname": "sub", "maxclass": "newobj", "text": "p sub", "patching_rect": [20.0, 60.0, 100.0, 22.0], "patcher": {"boxes": [{"box": {"id": "obj-1", "varname": "in_right", "maxclass": "inlet", "patching_rect": [300.0, 10.0, 100.0, 22.0]}}, {"box": {"id": "obj-2", "varname": "in_left", "maxclass": "inlet", "patching_rect": [20.0, 10.0, 100.0, 22.0]}}, {"box": {"id": "obj-3", "varname": "pre_left", "maxclass": "newobj", "text": "prepend came-in-left", "patching_rect": [20.0, 50.0, 100.0, 22.0]}}, {"box": {"id": "obj-4", "varname": "pre_right", "maxclass": "newobj", "text": "prepend came-in-right", "patching_rect": [300.0, 50.0, 100.0, 22.0]}}, {"box": {"id": "obj-5", "varname": "hello", "maxclass": "message", "text": "hello from inside", "patching_rect": [150.0, 50.0, 100.0, 22.0]}}, {"box": {"id": "obj-6", "varname": "inner", "maxclass": "newobj", "text": "p inner", "patching_rect": [150.0, 90.0, 100.0, 22.0], "patcher": {"boxes": [{"box": {"id": "obj-1", "varname": "in", "maxclass": "inlet", "patching_rect": [20.0, 10.0, 100.0, 22.0]}}, {"box": {"id": "obj-2", "varname": "deep", "maxclass": "message", "text": "deep $1", "patching_rect": [20.0, 50.0, 100.0, 22.0]}}, {"box": {"id": "obj-3", "varname": "out", "maxclass": "outlet", "patching_rect": [20.0, 90.0, 100.0, 22.0]}}], "lines": [{"patchline": {"source": ["obj-1", 0], "destination": ["obj-2", 0]}}, {"patchline": {"source": ["obj-2", 0], "destination": ["obj-3", 0]}}]}}}, {"box": {"id": "obj-7", "varname": "out_right", "maxclass": "outlet", "patching_rect": [300.0, 140.0, 100.0, 22.0]}}, {"box": {"id": "obj-8", "varname": "out_left", "maxclass": "outlet", "patching_rect": [20.0, 140.0, 100.0, 22.0]}}], "lines": [{"patchline": {"source": ["obj-2", 0], "destination": ["obj-3", 0]}}, {"patchline": {"source": ["obj-1", 0], "destination": ["obj-4", 0]}}, {"patchline": {"source": ["obj-3", 0], "destination": ["obj-8", 0]}}, {"patchline": {"source": ["obj-4", 0], "destination": ["obj-7", 0]}}, {"patchline": {"source": ["obj-5", 0], "destination": ["obj-6", 0]}}, {"patchline": {"source": ["obj-6", 0], "destination": ["obj-7", 0]}}]}}},
      {"box": {"id": "obj-4", "varname": "p_left", "maxclass": "newobj", "text": "print left", "patching_rect": [20.0, 120.0, 100.0, 22.0]}},
      {"box": {"id": "obj-5", "varname": "p_right", "maxclass": "newobj", "text": "print right", "patching_rect": [200.0, 120.0, 100.0, 22.0]}},
      {"box": {"id": "obj-6", "varname": "ping", "maxclass": "message", "text": "ping 1", "patching_rect": [400.0, 20.0, 100.0, 22.0]}},
      {"box": {"id": "obj-7", "varname": "s_ping", "maxclass": "newobj", "text": "s ping", "patching_rect": [400.0, 60.0, 100.0, 22.0]}},
      {"box": {"id": "obj-8", "varname": "r_ping", "maxclass": "newobj", "text": "r ping", "patching_rect": [400.0, 100.0, 100.0, 22.0]}},
      {"box": {"id": "obj-9", "varname": "p_here", "maxclass": "newobj", "text": "print here", "patching_rect": [400.0, 140.0, 100.0, 22.0]}}
    ],
    "lines": [
      {"patchline": {"source": ["obj-1", 0], "destination": ["obj-3", 0]}},
      {"patchline": {"source": ["obj-2", 0], "destination": ["obj-3", 1]}},
      {"patchline": {"source": ["obj-3", 0], "destination": ["obj-4", 0]}},
      {"patchline": {"source": ["obj-3", 1], "destination": ["obj-5", 0]}},
      {"patchline": {"source": ["obj-6", 0], "destination": ["obj-7", 0]}},
      {"patchline": {"source": ["obj-8", 0], "destination": ["obj-9", 0]}}
    ]
  }
}
