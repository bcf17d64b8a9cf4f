{
  "patcher": {
    "boxes": [
      {"box": {"id": "obj-1", "varname": "rt", "maxclass": "newobj", "text": "route attached position 5", "patching_rect": [20.0, 20.0, 100.0, 22.0]}},
      {"box": {"id": "obj-2", "varname": "p_r0", "maxclass": "newobj", "text": "print r0", "patching_rect": [20.0, 60.0, 100.0, 22.0]}},
      {"box": {"id": "obj-3", "varname": "p_r1", "maxclass": "newobj", "text": "print r1", "patching_rect": [120.0, 60.0, 100.0, 22.0]}},
      {"box": {"id": "obj-4", "varname": "p_r2", "maxclass": "newobj", "text": "print r2", "patching_rect": [220.0, 60.0, 100.0, 22.0]}},
      {"box": {"id": "obj-5", "varname": "p_r3", "maxclass": "newobj", "text": "print r3", "patching_rect": [320.0, 60.0, 100.0, 22.0]}},
      {"box": {"id": "obj-6", "varname": "sel", "maxclass": "newobj", "text": "sel 1 foo", "patching_rect": [20.0, 100.0, 100.0, 22.0]}},
      {"box": {"id": "obj-7", "varname": "p_s0", "maxclass": "newobj", "text": "print s0", "patching_rect": [20.0, 140.0, 100.0, 22.0]}},
      {"box": {"id": "obj-8", "varname": "p_s1", "maxclass": "newobj", "text": "print s1", "patching_rect": [120.0, 140.0, 100.0, 22.0]}},
      {"box": {"id": "obj-9", "varname": "p_s2", "maxclass": "newobj", "text": "print s2", "patching_rect": [220.0, 140.0, 100.0, 22.0]}},
      {"box": {"id": "obj-10", "varname": "pre", "maxclass": "newobj", "text": "prepend set", "patching_rect": [20.0, 180.0, 100.0, 22.0]}},
      {"box": {"id": "obj-11", "varname": "p_pre", "maxclass": "newobj", "text": "print prepend", "patching_rect": [20.0, 220.0, 100.0, 22.0]}},
      {"box": {"id": "obj-12", "varname": "tr", "maxclass": "newobj", "text": "t b i f s l a 7", "patching_rect": [20.0, 260.0, 100.0, 22.0]}},
      {"box": {"id": "obj-13", "varname": "p_t0", "maxclass": "newobj", "text": "print t0", "patching_rect": [20.0, 300.0, 100.0, 22.0]}},
      {"box": {"id": "obj-14", "varname": "p_t1", "maxclass": "newobj", "text": "print t1", "patching_rect": [120.0, 300.0, 100.0, 22.0]}},
      {"box": {"id": "obj-15", "varname": "p_t2", "maxclass": "newobj", "text": "print t2", "patching_rect": [220.0, 300.0, 100.0, 22.0]}},
      {"box": {"id": "obj-16", "varname": "p_t3", "maxclass": "newobj", "text": "print t3", "patching_rect": [320.0, 300.0, 100.0, 22.0]}},
      {"box": {"id": "obj-17", "varname": "p_t4", "maxclass": "newobj", "text": "print t4", "patching_rect": [420.0, 300.0, 100.0, 22.0]}},
      {"box": {"id": "obj-18", "varname": "p_t5", "maxclass": "newobj", "text": "print t5", "patching_rect": [520.0, 300.0, 100.0, 22.0]}},
      {"box": {"id": "obj-19", "varname": "p_t6", "maxclass": "newobj", "text": "print t6", "patching_rect": [620.0, 300.0, 100.0, 22.0]}}
    ],
    "lines": [
      {"patchline": {"source": ["obj-1", 0], "destination": ["obj-2", 0]}},
      {"patchline": {"source": ["obj-1", 1], "destination": ["obj-3", 0]}},
      {"patchline": {"source": ["obj-1", 2], "destination": ["obj-4", 0]}},
      {"patchline": {"source": ["obj-1", 3], "destination": ["obj-5", 0]}},
      {"patchline": {"source": ["obj-6", 0], "destination": ["obj-7", 0]}},
      {"patchline": {"source": ["obj-6", 1], "destination": ["obj-8", 0]}},
      {"patchline": {"source": ["obj-6", 2], "destination": ["obj-9", 0]}},
      {"patchline": {"source": ["obj-10", 0], "destination": ["obj-11", 0]}},
      {"patchline": {"source": ["obj-12", 0], "destination": ["obj-13", 0]}},
      {"patchline": {"source": ["obj-12", 1], "destination": ["obj-14", 0]}},
      {"patchline": {"source": ["obj-12", 2], "destination": ["obj-15", 0]}},
      {"patchline": {"source": ["obj-12", 3], "destination": ["obj-16", 0]}},
      {"patchline": {"source": ["obj-12", 4], "destination": ["obj-17", 0]}},
      {"patchline": {"source": ["obj-12", 5], "destination": ["obj-18", 0]}},
      {"patchline": {"source": ["obj-12", 6], "destination": ["obj-19", 0]}}
    ]
  }
}
