{
  "patcher": {
    "boxes": [
      {"box": {"id": "obj-1", "varname": "pk", "maxclass": "newobj", "text": "pack 0 0.5 s foo", "patching_rect": [20.0, 100.0, 100.0, 22.0]}},
      {"box": {"id": "obj-2", "varname": "p_pack", "maxclass": "newobj", "text": "print pack", "patching_rect": [20.0, 140.0, 100.0, 22.0]}},
      {"box": {"id": "obj-3", "varname": "to0", "maxclass": "message", "text": "9.8", "patching_rect": [20.0, 20.0, 100.0, 22.0]}},
      {"box": {"id": "obj-4", "varname": "to1", "maxclass": "message", "text": "2.7", "patching_rect": [100.0, 20.0, 100.0, 22.0]}},
      {"box": {"id": "obj-5", "varname": "to2", "maxclass": "message", "text": "symbol bar", "patching_rect": [180.0, 20.0, 100.0, 22.0]}},
      {"box": {"id": "obj-6", "varname": "to3", "maxclass": "message", "text": "5", "patching_rect": [260.0, 20.0, 100.0, 22.0]}},
      {"box": {"id": "obj-7", "varname": "to3s", "maxclass": "message", "text": "symbol baz", "patching_rect": [340.0, 20.0, 100.0, 22.0]}},
      {"box": {"id": "obj-8", "varname": "pk_list", "maxclass": "message", "text": "1 2 3 4", "patching_rect": [420.0, 20.0, 100.0, 22.0]}},
      {"box": {"id": "obj-9", "varname": "pa", "maxclass": "newobj", "text": "pak 0 0.", "patching_rect": [20.0, 260.0, 100.0, 22.0]}},
      {"box": {"id": "obj-10", "varname": "p_pak", "maxclass": "newobj", "text": "print pak", "patching_rect": [20.0, 300.0, 100.0, 22.0]}},
      {"box": {"id": "obj-11", "varname": "pa1", "maxclass": "message", "text": "4", "patching_rect": [100.0, 220.0, 100.0, 22.0]}},
      {"box": {"id": "obj-12", "varname": "pa_list", "maxclass": "message", "text": "1 2", "patching_rect": [180.0, 220.0, 100.0, 22.0]}},
      {"box": {"id": "obj-13", "varname": "up", "maxclass": "newobj", "text": "unpack 0 0. s", "patching_rect": [300.0, 260.0, 100.0, 22.0]}},
      {"box": {"id": "obj-14", "varname": "p_u0", "maxclass": "newobj", "text": "print u0", "patching_rect": [300.0, 300.0, 100.0, 22.0]}},
      {"box": {"id": "obj-15", "varname": "p_u1", "maxclass": "newobj", "text": "print u1", "patching_rect": [400.0, 300.0, 100.0, 22.0]}},
      {"box": {"id": "obj-16", "varname": "p_u2", "maxclass": "newobj", "text": "print u2", "patching_rect": [500.0, 300.0, 100.0, 22.0]}},
      {"box": {"id": "obj-17", "varname": "up2", "maxclass": "newobj", "text": "unpack", "patching_rect": [600.0, 260.0, 100.0, 22.0]}},
      {"box": {"id": "obj-18", "varname": "p_v0", "maxclass": "newobj", "text": "print v0", "patching_rect": [600.0, 300.0, 100.0, 22.0]}},
      {"box": {"id": "obj-19", "varname": "p_v1", "maxclass": "newobj", "text": "print v1", "patching_rect": [700.0, 300.0, 100.0, 22.0]}}
    ],
    "lines": [
      {"patchline": {"source": ["obj-3", 0], "destination": ["obj-1", 0]}},
      {"patchline": {"source": ["obj-4", 0], "destination": ["obj-1", 1]}},
      {"patchline": {"source": ["obj-5", 0], "destination": ["obj-1", 2]}},
      {"patchline": {"source": ["obj-6", 0], "destination": ["obj-1", 3]}},
      {"patchline": {"source": ["obj-7", 0], "destination": ["obj-1", 3]}},
      {"patchline": {"source": ["obj-8", 0], "destination": ["obj-1", 0]}},
      {"patchline": {"source": ["obj-1", 0], "destination": ["obj-2", 0]}},
      {"patchline": {"source": ["obj-11", 0], "destination": ["obj-9", 1]}},
      {"patchline": {"source": ["obj-12", 0], "destination": ["obj-9", 1]}},
      {"patchline": {"source": ["obj-9", 0], "destination": ["obj-10", 0]}},
      {"patchline": {"source": ["obj-13", 0], "destination": ["obj-14", 0]}},
      {"patchline": {"source": ["obj-13", 1], "destination": ["obj-15", 0]}},
      {"patchline": {"source": ["obj-13", 2], "destination": ["obj-16", 0]}},
      {"patchline": {"source": ["obj-17", 0], "destination": ["obj-18", 0]}},
      {"patchline": {"source": ["obj-17", 1], "destination": ["obj-19", 0]}}
    ]
  }
}
