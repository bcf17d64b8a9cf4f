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
      680.0,
      320.0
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
    "description": "Rehearse an unplug",
    "digest": "Rehearse with the simulated rig: unplug and plug devices, raise errors and events, set simulated values.",
    "tags": "",
    "style": "",
    "subpatcher_template": "",
    "showrootpatcherontab": 0,
    "showontab": 0,
    "boxes": [
      {
        "box": {
          "maxclass": "comment",
          "text": "Rehearse an unplug: the rig object pulls the motor's device out while the motor streams its position, and plugs it back in. Watch the attach state and the position: the stream stops at the detach and the motor reports attach again when the device is back.",
          "numinlets": 1,
          "numoutlets": 0,
          "id": "obj-1",
          "patching_rect": [
            15.0,
            15.0,
            620.0,
            50.0
          ]
        }
      },
      {
        "box": {
          "maxclass": "comment",
          "text": "at each attach: stream every 100 ms and move far away",
          "numinlets": 1,
          "numoutlets": 0,
          "id": "obj-3",
          "patching_rect": [
            15.0,
            75.0,
            300.0,
            22.0
          ]
        }
      },
      {
        "box": {
          "maxclass": "message",
          "text": "setDataInterval 100, start, setEngaged 1, setTargetPosition 100000",
          "numinlets": 2,
          "numoutlets": 1,
          "outlettype": [
            ""
          ],
          "varname": "setup",
          "id": "obj-2",
          "patching_rect": [
            15.0,
            100.0,
            420.0,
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
          "id": "obj-4",
          "patching_rect": [
            15.0,
            140.0,
            200.0,
            22.0
          ]
        }
      },
      {
        "box": {
          "maxclass": "newobj",
          "text": "route attach detach positionChange",
          "numinlets": 1,
          "numoutlets": 4,
          "outlettype": [
            "",
            "",
            "",
            ""
          ],
          "id": "obj-5",
          "patching_rect": [
            15.0,
            180.0,
            220.0,
            22.0
          ]
        }
      },
      {
        "box": {
          "maxclass": "newobj",
          "text": "t b b",
          "numinlets": 1,
          "numoutlets": 2,
          "outlettype": [
            "bang",
            "bang"
          ],
          "id": "obj-6",
          "patching_rect": [
            15.0,
            205.0,
            40.0,
            22.0
          ]
        }
      },
      {
        "box": {
          "maxclass": "message",
          "text": "1",
          "numinlets": 2,
          "numoutlets": 1,
          "outlettype": [
            ""
          ],
          "varname": "attached",
          "id": "obj-7",
          "patching_rect": [
            15.0,
            230.0,
            30.0,
            22.0
          ]
        }
      },
      {
        "box": {
          "maxclass": "message",
          "text": "0",
          "numinlets": 2,
          "numoutlets": 1,
          "outlettype": [
            ""
          ],
          "varname": "detached",
          "id": "obj-8",
          "patching_rect": [
            60.0,
            230.0,
            30.0,
            22.0
          ]
        }
      },
      {
        "box": {
          "maxclass": "toggle",
          "varname": "attach_state",
          "numinlets": 1,
          "numoutlets": 1,
          "outlettype": [
            "int"
          ],
          "id": "obj-9",
          "patching_rect": [
            15.0,
            265.0,
            24.0,
            24.0
          ]
        }
      },
      {
        "box": {
          "maxclass": "comment",
          "text": "attached",
          "numinlets": 1,
          "numoutlets": 0,
          "id": "obj-10",
          "patching_rect": [
            45.0,
            267.0,
            80.0,
            22.0
          ]
        }
      },
      {
        "box": {
          "maxclass": "flonum",
          "varname": "position",
          "numinlets": 1,
          "numoutlets": 2,
          "outlettype": [
            "",
            ""
          ],
          "id": "obj-11",
          "patching_rect": [
            160.0,
            215.0,
            80.0,
            22.0
          ]
        }
      },
      {
        "box": {
          "maxclass": "comment",
          "text": "position",
          "numinlets": 1,
          "numoutlets": 0,
          "id": "obj-12",
          "patching_rect": [
            245.0,
            215.0,
            80.0,
            22.0
          ]
        }
      },
      {
        "box": {
          "maxclass": "comment",
          "text": "The default rig's motor has serial number 682145; with a rig file, click rig to see the serial numbers of its channels and change the message boxes.",
          "numinlets": 1,
          "numoutlets": 0,
          "id": "obj-16",
          "patching_rect": [
            330.0,
            40.0,
            330.0,
            36.0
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
          "varname": "unplug",
          "id": "obj-13",
          "patching_rect": [
            330.0,
            75.0,
            100.0,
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
          "varname": "plug",
          "id": "obj-14",
          "patching_rect": [
            440.0,
            75.0,
            90.0,
            22.0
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
          "varname": "list_rig",
          "id": "obj-15",
          "patching_rect": [
            540.0,
            75.0,
            35.0,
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
          "id": "obj-17",
          "patching_rect": [
            330.0,
            110.0,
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
          "id": "obj-18",
          "patching_rect": [
            330.0,
            140.0,
            70.0,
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
          "id": "obj-19",
          "patching_rect": [
            250.0,
            140.0,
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
            "obj-2",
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
            "obj-4",
            0
          ],
          "destination": [
            "obj-5",
            0
          ]
        }
      },
      {
        "patchline": {
          "source": [
            "obj-4",
            1
          ],
          "destination": [
            "obj-19",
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
            "obj-6",
            1
          ],
          "destination": [
            "obj-7",
            0
          ]
        }
      },
      {
        "patchline": {
          "source": [
            "obj-6",
            0
          ],
          "destination": [
            "obj-2",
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
            "obj-8",
            0
          ]
        }
      },
      {
        "patchline": {
          "source": [
            "obj-7",
            0
          ],
          "destination": [
            "obj-9",
            0
          ]
        }
      },
      {
        "patchline": {
          "source": [
            "obj-8",
            0
          ],
          "destination": [
            "obj-9",
            0
          ]
        }
      },
      {
        "patchline": {
          "source": [
            "obj-5",
            2
          ],
          "destination": [
            "obj-11",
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
            "obj-17",
            0
          ]
        }
      },
      {
        "patchline": {
          "source": [
            "obj-14",
            0
          ],
          "destination": [
            "obj-17",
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
            "obj-17",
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
            "obj-18",
            0
          ]
        }
      }
    ]
  }
}
