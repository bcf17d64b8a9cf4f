{
  "patcher": {
    "fileversion": 1,
    "appversion": {
      "major": 8,
      "minor": 2,
      "revision": 0,
      "architecture": "x64",
      "modernui": 1
    },
    "classnamespace": "box",
    "rect": [
      45.0,
      70.0,
      760.0,
      560.0
    ],
    "bglocked": 0,
    "openinpresentation": 0,
    "default_fontsize": 12.0,
    "default_fontface": 0,
    "default_fontname": "Arial",
    "gridonopen": 0,
    "gridsize": [
      15.0,
      15.0
    ],
    "gridsnaponopen": 0,
    "objectsnaponopen": 1,
    "statusbarvisible": 2,
    "toolbarvisible": 1,
    "lefttoolbarpinned": 0,
    "toptoolbarpinned": 0,
    "righttoolbarpinned": 0,
    "bottomtoolbarpinned": 0,
    "toolbars_unpinned_last_save": 0,
    "tallnewobj": 0,
    "boxanimatetime": 200,
    "enablehscroll": 1,
    "enablevscroll": 1,
    "devicewidth": 0.0,
    "description": "QuorbitRig: Rehearse with the simulated rig: unplug and plug devices, raise errors and events, set simulated values.",
    "digest": "Rehearse with the simulated rig: unplug and plug devices, raise errors and events, set simulated values.",
    "tags": "",
    "style": "",
    "subpatcher_template": "",
    "showrootpatcherontab": 0,
    "showontab": 0,
    "boxes": [
      {
        "box": {
          "maxclass": "newobj",
          "text": "p basic",
          "varname": "basic_tab",
          "numinlets": 0,
          "numoutlets": 0,
          "id": "obj-35",
          "patching_rect": [
            15.0,
            15.0,
            69.0,
            22.0
          ],
          "patcher": {
            "fileversion": 1,
            "appversion": {
              "major": 8,
              "minor": 2,
              "revision": 0,
              "architecture": "x64",
              "modernui": 1
            },
            "classnamespace": "box",
            "rect": [
              45.0,
              100.0,
              760.0,
              520.0
            ],
            "bglocked": 0,
            "openinpresentation": 0,
            "default_fontsize": 12.0,
            "default_fontface": 0,
            "default_fontname": "Arial",
            "gridonopen": 0,
            "gridsize": [
              15.0,
              15.0
            ],
            "gridsnaponopen": 0,
            "objectsnaponopen": 1,
            "statusbarvisible": 2,
            "toolbarvisible": 1,
            "lefttoolbarpinned": 0,
            "toptoolbarpinned": 0,
            "righttoolbarpinned": 0,
            "bottomtoolbarpinned": 0,
            "toolbars_unpinned_last_save": 0,
            "tallnewobj": 0,
            "boxanimatetime": 200,
            "enablehscroll": 1,
            "enablevscroll": 1,
            "devicewidth": 0.0,
            "description": "",
            "digest": "",
            "tags": "",
            "style": "",
            "subpatcher_template": "",
            "showrootpatcherontab": 0,
            "showontab": 1,
            "boxes": [
              {
                "box": {
                  "maxclass": "comment",
                  "text": "QuorbitRig: Rehearse with the simulated rig: unplug and plug devices, raise errors and events, set simulated values.",
                  "numinlets": 1,
                  "numoutlets": 0,
                  "id": "obj-1",
                  "patching_rect": [
                    15.0,
                    15.0,
                    700.0,
                    22.0
                  ]
                }
              },
              {
                "box": {
                  "maxclass": "comment",
                  "text": "Works with the simulator package's device library only. Channels are named by their index in the rig's order (click rig to see them); the default rig has one attached device of each class, all with serial number 682145.",
                  "numinlets": 1,
                  "numoutlets": 0,
                  "id": "obj-2",
                  "patching_rect": [
                    15.0,
                    40.0,
                    700.0,
                    36.0
                  ]
                }
              },
              {
                "box": {
                  "maxclass": "message",
                  "text": "rig",
                  "numinlets": 2,
                  "numoutlets": 1,
                  "outlettype": [
                    ""
                  ],
                  "id": "obj-7",
                  "patching_rect": [
                    15.0,
                    85.0,
                    44.0,
                    22.0
                  ]
                }
              },
              {
                "box": {
                  "maxclass": "comment",
                  "text": "the rig's channels: index, class, serial number, hub port, channel, attached",
                  "numinlets": 1,
                  "numoutlets": 0,
                  "id": "obj-8",
                  "patching_rect": [
                    330.0,
                    85.0,
                    380.0,
                    22.0
                  ]
                }
              },
              {
                "box": {
                  "maxclass": "message",
                  "text": "status",
                  "numinlets": 2,
                  "numoutlets": 1,
                  "outlettype": [
                    ""
                  ],
                  "id": "obj-9",
                  "patching_rect": [
                    15.0,
                    107.0,
                    68.0,
                    22.0
                  ]
                }
              },
              {
                "box": {
                  "maxclass": "comment",
                  "text": "the rig in use: default, or the rig file it was read from",
                  "numinlets": 1,
                  "numoutlets": 0,
                  "id": "obj-10",
                  "patching_rect": [
                    330.0,
                    107.0,
                    380.0,
                    22.0
                  ]
                }
              },
              {
                "box": {
                  "maxclass": "message",
                  "text": "detach 0",
                  "numinlets": 2,
                  "numoutlets": 1,
                  "outlettype": [
                    ""
                  ],
                  "id": "obj-11",
                  "patching_rect": [
                    15.0,
                    129.0,
                    84.0,
                    22.0
                  ]
                }
              },
              {
                "box": {
                  "maxclass": "comment",
                  "text": "pull out the motor's channel: the motor reports detach",
                  "numinlets": 1,
                  "numoutlets": 0,
                  "id": "obj-12",
                  "patching_rect": [
                    330.0,
                    129.0,
                    380.0,
                    22.0
                  ]
                }
              },
              {
                "box": {
                  "maxclass": "message",
                  "text": "attach 0",
                  "numinlets": 2,
                  "numoutlets": 1,
                  "outlettype": [
                    ""
                  ],
                  "id": "obj-13",
                  "patching_rect": [
                    15.0,
                    151.0,
                    84.0,
                    22.0
                  ]
                }
              },
              {
                "box": {
                  "maxclass": "comment",
                  "text": "plug it back in: attach",
                  "numinlets": 1,
                  "numoutlets": 0,
                  "id": "obj-14",
                  "patching_rect": [
                    330.0,
                    151.0,
                    380.0,
                    22.0
                  ]
                }
              },
              {
                "box": {
                  "maxclass": "message",
                  "text": "unplug 682145",
                  "numinlets": 2,
                  "numoutlets": 1,
                  "outlettype": [
                    ""
                  ],
                  "id": "obj-15",
                  "patching_rect": [
                    15.0,
                    173.0,
                    124.0,
                    22.0
                  ]
                }
              },
              {
                "box": {
                  "maxclass": "comment",
                  "text": "pull out every channel of the device with that serial number",
                  "numinlets": 1,
                  "numoutlets": 0,
                  "id": "obj-16",
                  "patching_rect": [
                    330.0,
                    173.0,
                    380.0,
                    22.0
                  ]
                }
              },
              {
                "box": {
                  "maxclass": "message",
                  "text": "plug 682145",
                  "numinlets": 2,
                  "numoutlets": 1,
                  "outlettype": [
                    ""
                  ],
                  "id": "obj-17",
                  "patching_rect": [
                    15.0,
                    195.0,
                    108.0,
                    22.0
                  ]
                }
              },
              {
                "box": {
                  "maxclass": "comment",
                  "text": "and plug them all back in",
                  "numinlets": 1,
                  "numoutlets": 0,
                  "id": "obj-18",
                  "patching_rect": [
                    330.0,
                    195.0,
                    380.0,
                    22.0
                  ]
                }
              },
              {
                "box": {
                  "maxclass": "message",
                  "text": "error 0 4 Overcurrent on phase B",
                  "numinlets": 2,
                  "numoutlets": 1,
                  "outlettype": [
                    ""
                  ],
                  "id": "obj-19",
                  "patching_rect": [
                    15.0,
                    217.0,
                    276.0,
                    22.0
                  ]
                }
              },
              {
                "box": {
                  "maxclass": "comment",
                  "text": "a device error: the motor outputs errorevent",
                  "numinlets": 1,
                  "numoutlets": 0,
                  "id": "obj-20",
                  "patching_rect": [
                    330.0,
                    217.0,
                    380.0,
                    22.0
                  ]
                }
              },
              {
                "box": {
                  "maxclass": "message",
                  "text": "event 0 PositionChange 12.5",
                  "numinlets": 2,
                  "numoutlets": 1,
                  "outlettype": [
                    ""
                  ],
                  "id": "obj-21",
                  "patching_rect": [
                    15.0,
                    239.0,
                    236.0,
                    22.0
                  ]
                }
              },
              {
                "box": {
                  "maxclass": "comment",
                  "text": "a channel event, as the device would send it",
                  "numinlets": 1,
                  "numoutlets": 0,
                  "id": "obj-22",
                  "patching_rect": [
                    330.0,
                    239.0,
                    380.0,
                    22.0
                  ]
                }
              },
              {
                "box": {
                  "maxclass": "message",
                  "text": "set 0 DeviceLabel bench",
                  "numinlets": 2,
                  "numoutlets": 1,
                  "outlettype": [
                    ""
                  ],
                  "id": "obj-23",
                  "patching_rect": [
                    15.0,
                    261.0,
                    204.0,
                    22.0
                  ]
                }
              },
              {
                "box": {
                  "maxclass": "comment",
                  "text": "a simulated value, which the getter then answers",
                  "numinlets": 1,
                  "numoutlets": 0,
                  "id": "obj-24",
                  "patching_rect": [
                    330.0,
                    261.0,
                    380.0,
                    22.0
                  ]
                }
              },
              {
                "box": {
                  "maxclass": "message",
                  "text": "get 0 DeviceLabel",
                  "numinlets": 2,
                  "numoutlets": 1,
                  "outlettype": [
                    ""
                  ],
                  "id": "obj-25",
                  "patching_rect": [
                    15.0,
                    283.0,
                    156.0,
                    22.0
                  ]
                }
              },
              {
                "box": {
                  "maxclass": "comment",
                  "text": "what the getter answers: value 0 DeviceLabel bench",
                  "numinlets": 1,
                  "numoutlets": 0,
                  "id": "obj-26",
                  "patching_rect": [
                    330.0,
                    283.0,
                    380.0,
                    22.0
                  ]
                }
              },
              {
                "box": {
                  "maxclass": "message",
                  "text": "fail Quorbit_getDeviceName 4 cable fault",
                  "numinlets": 2,
                  "numoutlets": 1,
                  "outlettype": [
                    ""
                  ],
                  "id": "obj-27",
                  "patching_rect": [
                    15.0,
                    305.0,
                    340.0,
                    22.0
                  ]
                }
              },
              {
                "box": {
                  "maxclass": "comment",
                  "text": "the next call of a library function fails",
                  "numinlets": 1,
                  "numoutlets": 0,
                  "id": "obj-28",
                  "patching_rect": [
                    330.0,
                    305.0,
                    380.0,
                    22.0
                  ]
                }
              },
              {
                "box": {
                  "maxclass": "message",
                  "text": "clear",
                  "numinlets": 2,
                  "numoutlets": 1,
                  "outlettype": [
                    ""
                  ],
                  "id": "obj-29",
                  "patching_rect": [
                    15.0,
                    327.0,
                    60.0,
                    22.0
                  ]
                }
              },
              {
                "box": {
                  "maxclass": "comment",
                  "text": "no call fails any more",
                  "numinlets": 1,
                  "numoutlets": 0,
                  "id": "obj-30",
                  "patching_rect": [
                    330.0,
                    327.0,
                    380.0,
                    22.0
                  ]
                }
              },
              {
                "box": {
                  "maxclass": "message",
                  "text": "ranges 0",
                  "numinlets": 2,
                  "numoutlets": 1,
                  "outlettype": [
                    ""
                  ],
                  "id": "obj-31",
                  "patching_rect": [
                    15.0,
                    349.0,
                    84.0,
                    22.0
                  ]
                }
              },
              {
                "box": {
                  "maxclass": "comment",
                  "text": "the library takes any value, as a faulty device might",
                  "numinlets": 1,
                  "numoutlets": 0,
                  "id": "obj-32",
                  "patching_rect": [
                    330.0,
                    349.0,
                    380.0,
                    22.0
                  ]
                }
              },
              {
                "box": {
                  "maxclass": "message",
                  "text": "ranges 1",
                  "numinlets": 2,
                  "numoutlets": 1,
                  "outlettype": [
                    ""
                  ],
                  "id": "obj-33",
                  "patching_rect": [
                    15.0,
                    371.0,
                    84.0,
                    22.0
                  ]
                }
              },
              {
                "box": {
                  "maxclass": "comment",
                  "text": "its range checks again",
                  "numinlets": 1,
                  "numoutlets": 0,
                  "id": "obj-34",
                  "patching_rect": [
                    330.0,
                    371.0,
                    380.0,
                    22.0
                  ]
                }
              },
              {
                "box": {
                  "maxclass": "newobj",
                  "text": "QuorbitRig",
                  "varname": "rig",
                  "numinlets": 1,
                  "numoutlets": 1,
                  "outlettype": [
                    ""
                  ],
                  "id": "obj-3",
                  "patching_rect": [
                    15.0,
                    400.0,
                    80.0,
                    22.0
                  ]
                }
              },
              {
                "box": {
                  "maxclass": "newobj",
                  "text": "print rig",
                  "numinlets": 1,
                  "numoutlets": 0,
                  "id": "obj-4",
                  "patching_rect": [
                    15.0,
                    430.0,
                    70.0,
                    22.0
                  ]
                }
              },
              {
                "box": {
                  "maxclass": "newobj",
                  "text": "QuorbitMotorPositionController",
                  "varname": "motor",
                  "numinlets": 1,
                  "numoutlets": 2,
                  "outlettype": [
                    "",
                    ""
                  ],
                  "id": "obj-5",
                  "patching_rect": [
                    330.0,
                    400.0,
                    200.0,
                    22.0
                  ]
                }
              },
              {
                "box": {
                  "maxclass": "newobj",
                  "text": "print motor",
                  "numinlets": 1,
                  "numoutlets": 0,
                  "id": "obj-6",
                  "patching_rect": [
                    330.0,
                    430.0,
                    80.0,
                    22.0
                  ]
                }
              }
            ],
            "lines": [
              {
                "patchline": {
                  "source": [
                    "obj-7",
                    0
                  ],
                  "destination": [
                    "obj-3",
                    0
                  ]
                }
              },
              {
                "patchline": {
                  "source": [
                    "obj-9",
                    0
                  ],
                  "destination": [
                    "obj-3",
                    0
                  ]
                }
              },
              {
                "patchline": {
                  "source": [
                    "obj-11",
                    0
                  ],
                  "destination": [
                    "obj-3",
                    0
                  ]
                }
              },
              {
                "patchline": {
                  "source": [
                    "obj-13",
                    0
                  ],
                  "destination": [
                    "obj-3",
                    0
                  ]
                }
              },
              {
                "patchline": {
                  "source": [
                    "obj-15",
                    0
                  ],
                  "destination": [
                    "obj-3",
                    0
                  ]
                }
              },
              {
                "patchline": {
                  "source": [
                    "obj-17",
                    0
                  ],
                  "destination": [
                    "obj-3",
                    0
                  ]
                }
              },
              {
                "patchline": {
                  "source": [
                    "obj-19",
                    0
                  ],
                  "destination": [
                    "obj-3",
                    0
                  ]
                }
              },
              {
                "patchline": {
                  "source": [
                    "obj-21",
                    0
                  ],
                  "destination": [
                    "obj-3",
                    0
                  ]
                }
              },
              {
                "patchline": {
                  "source": [
                    "obj-23",
                    0
                  ],
                  "destination": [
                    "obj-3",
                    0
                  ]
                }
              },
              {
                "patchline": {
                  "source": [
                    "obj-25",
                    0
                  ],
                  "destination": [
                    "obj-3",
                    0
                  ]
                }
              },
              {
                "patchline": {
                  "source": [
                    "obj-27",
                    0
                  ],
                  "destination": [
                    "obj-3",
                    0
                  ]
                }
              },
              {
                "patchline": {
                  "source": [
                    "obj-29",
                    0
                  ],
                  "destination": [
                    "obj-3",
                    0
                  ]
                }
              },
              {
                "patchline": {
                  "source": [
                    "obj-31",
                    0
                  ],
                  "destination": [
                    "obj-3",
                    0
                  ]
                }
              },
              {
                "patchline": {
                  "source": [
                    "obj-33",
                    0
                  ],
                  "destination": [
                    "obj-3",
                    0
                  ]
                }
              },
              {
                "patchline": {
                  "source": [
                    "obj-3",
                    0
                  ],
                  "destination": [
                    "obj-4",
                    0
                  ]
                }
              },
              {
                "patchline": {
                  "source": [
                    "obj-5",
                    0
                  ],
                  "destination": [
                    "obj-6",
                    0
                  ]
                }
              },
              {
                "patchline": {
                  "source": [
                    "obj-5",
                    1
                  ],
                  "destination": [
                    "obj-6",
                    0
                  ]
                }
              }
            ]
          }
        }
      },
      {
        "box": {
          "maxclass": "newobj",
          "text": "p ?",
          "varname": "q_tab",
          "numinlets": 0,
          "numoutlets": 0,
          "id": "obj-36",
          "patching_rect": [
            100.0,
            15.0,
            41.0,
            22.0
          ],
          "patcher": {
            "fileversion": 1,
            "appversion": {
              "major": 8,
              "minor": 2,
              "revision": 0,
              "architecture": "x64",
              "modernui": 1
            },
            "classnamespace": "box",
            "rect": [
              45.0,
              100.0,
              640.0,
              480.0
            ],
            "bglocked": 0,
            "openinpresentation": 0,
            "default_fontsize": 12.0,
            "default_fontface": 0,
            "default_fontname": "Arial",
            "gridonopen": 0,
            "gridsize": [
              15.0,
              15.0
            ],
            "gridsnaponopen": 0,
            "objectsnaponopen": 1,
            "statusbarvisible": 2,
            "toolbarvisible": 1,
            "lefttoolbarpinned": 0,
            "toptoolbarpinned": 0,
            "righttoolbarpinned": 0,
            "bottomtoolbarpinned": 0,
            "toolbars_unpinned_last_save": 0,
            "tallnewobj": 0,
            "boxanimatetime": 200,
            "enablehscroll": 1,
            "enablevscroll": 1,
            "devicewidth": 0.0,
            "description": "",
            "digest": "",
            "tags": "",
            "style": "",
            "subpatcher_template": "",
            "showrootpatcherontab": 0,
            "showontab": 1,
            "boxes": [],
            "lines": []
          }
        }
      }
    ],
    "lines": []
  }
}
