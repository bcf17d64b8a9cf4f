{
  "patcher": {
    "boxes": [
      {"box": {"id": "obj-1", "varname": "dollars", "maxclass": "message", "text": "setLED $1 $2 0", "patching_rect": [20.0, 20.0, 100.0, 22.0]}},
      {"box": {"id": "obj-2", "varname": "p_dollars", "maxclass": "newobj", "text": "print dollars", "patching_rect": [20.0, 60.0, 100.0, 22.0]}},
      {"box": {"id": "obj-3", "varname": "setter", "maxclass": "message", "text": "hello", "patching_rect": [200.0, 20.0, 100.0, 22.0]}},
      {"box": {"id": "obj-4", "varname": "p_set", "maxclass": "newobj", "text": "print set", "patching_rect": [200.0, 60.0, 100.0, 22.0]}},
      {"box": {"id": "obj-5", "varname": "commas", "maxclass": "message", "text": "1, 2 3, four five, symbol six", "patching_rect": [400.0, 20.0, 100.0, 22.0]}},
      {"box": {"id": "obj-6", "varname": "p_commas", "maxclass": "newobj", "text": "print commas", "patching_rect": [400.0, 60.0, 100.0, 22.0]}},
      {"box": {"id": "obj-7", "varname": "feed_words", "maxclass": "message", "text": "new content", "patching_rect": [20.0, 100.0, 100.0, 22.0]}},
      {"box": {"id": "obj-8", "varname": "feed_number", "maxclass": "message", "text": "42", "patching_rect": [120.0, 100.0, 100.0, 22.0]}},
      {"box": {"id": "obj-9", "varname": "feed_bang", "maxclass": "message", "text": "bang", "patching_rect": [220.0, 100.0, 100.0, 22.0]}},
      {"box": {"id": "obj-10", "varname": "right", "maxclass": "message", "text": "old", "patching_rect": [20.0, 140.0, 100.0, 22.0]}},
      {"box": {"id": "obj-11", "varname": "p_right", "maxclass": "newobj", "text": "print right", "patching_rect": [20.0, 180.0, 100.0, 22.0]}},
      {"box": {"id": "obj-12", "varname": "one", "maxclass": "message", "text": "$1", "patching_rect": [400.0, 100.0, 100.0, 22.0]}},
      {"box": {"id": "obj-13", "varname": "p_one", "maxclass": "newobj", "text": "print", "patching_rect": [400.0, 140.0, 100.0, 22.0]}}
    ],
    "lines": [
      {"patchline": {"source": ["obj-1", 0], "destination": ["obj-2", 0]}},
      {"patchline": {"source": ["obj-3", 0], "destination": ["obj-4", 0]}},
      {"patchline": {"source": ["obj-5", 0], "destination": ["obj-6", 0]}},
      {"patchline": {"source": ["obj-7", 0], "destination": ["obj-10", 1]}},
      {"patchline": {"source": ["obj-8", 0], "destination": ["obj-10", 1]}},
      {"patchline": {"source": ["obj-9", 0], "destination": ["obj-10", 1]}},
      {"patchline": {"source": ["obj-10", 0], "destination": ["obj-11", 0]}},
      {"patchline": {"source": ["obj-12", 0], "destination": ["obj-13", 0]}}
    ]
  }
}
