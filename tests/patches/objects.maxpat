{
  "patcher": {
    "boxes": [
      {"box": {"id": "obj-1", "varname": "name", "maxclass": "message", "text": "getDeviceName", "patching_rect": [20.0, 20.0, 100.0, 22.0]}},
      {"box": {"id": "obj-2", "varname": "label", "maxclass": "message", "text": "setDeviceLabel $1", "patching_rect": [200.0, 20.0, 100.0, 22.0]}},
      {"box": {"id": "obj-3", "varname": "leds", "maxclass": "newobj", "text": "QuorbitLEDArray serialnumber=682145 @hubport 1", "patching_rect": [20.0, 60.0, 100.0, 22.0]}},
      {"box": {"id": "obj-4", "varname": "replies", "maxclass": "newobj", "text": "route deviceName attached", "patching_rect": [20.0, 100.0, 100.0, 22.0]}},
      {"box": {"id": "obj-5", "varname": "p_name", "maxclass": "newobj", "text": "print name", "patching_rect": [20.0, 140.0, 100.0, 22.0]}},
      {"box": {"id": "obj-6", "varname": "p_attached", "maxclass": "newobj", "text": "print attached", "patching_rect": [150.0, 140.0, 100.0, 22.0]}},
      {"box": {"id": "obj-7", "varname": "p_other", "maxclass": "newobj", "text": "print other", "patching_rect": [280.0, 140.0, 100.0, 22.0]}},
      {"box": {"id": "obj-8", "maxclass": "newobj", "text": "QuorbitDataAdapter", "patching_rect": [400.0, 60.0, 100.0, 22.0]}}
    ],
    "lines": [
      {"patchline": {"source": ["obj-1", 0], "destination": ["obj-3", 0]}},
      {"patchline": {"source": ["obj-2", 0], "destination": ["obj-3", 0]}},
      {"patchline": {"source": ["obj-3", 0], "destination": ["obj-4", 0]}},
      {"patchline": {"source": ["obj-4", 0], "destination": ["obj-5", 0]}},
      {"patchline": {"source": ["obj-4", 1], "destination": ["obj-6", 0]}},
      {"patchline": {"source": ["obj-4", 2], "destination": ["obj-7", 0]}}
    ]
  }
}
