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
			655.0,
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
		"boxes": [
			{
				"box": {
					"maxclass": "comment",
					"text": "Show whether the LED array is attached, with the label the device carries.",
					"numinlets": 1,
					"numoutlets": 0,
					"id": "obj-1",
					"patching_rect": [
						15.0,
						15.0,
						600.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "Each attach asks for the device's label; give the device a label with the message below. Unplug the device to see detached.",
					"numinlets": 1,
					"numoutlets": 0,
					"id": "obj-2",
					"patching_rect": [
						15.0,
						40.0,
						600.0,
						36.0
					]
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "setDeviceLabel left-arm, getDeviceLabel",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"varname": "label",
					"id": "obj-3",
					"patching_rect": [
						15.0,
						90.0,
						293.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "QuorbitLEDArray",
					"numinlets": 1,
					"numoutlets": 2,
					"outlettype": [
						"",
						""
					],
					"varname": "leds",
					"id": "obj-4",
					"patching_rect": [
						15.0,
						130.0,
						125.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "route attach detach deviceLabel",
					"numinlets": 2,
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
						170.0,
						260.0,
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
						60.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "getDeviceLabel",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"id": "obj-7",
					"patching_rect": [
						15.0,
						240.0,
						118.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "set attached",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"id": "obj-8",
					"patching_rect": [
						100.0,
						240.0,
						104.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "set detached",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"id": "obj-9",
					"patching_rect": [
						200.0,
						240.0,
						104.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"id": "obj-10",
					"patching_rect": [
						100.0,
						275.0,
						180.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"id": "obj-11",
					"patching_rect": [
						300.0,
						275.0,
						180.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "State",
					"numinlets": 1,
					"numoutlets": 0,
					"id": "obj-12",
					"patching_rect": [
						100.0,
						300.0,
						100.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "Label",
					"numinlets": 1,
					"numoutlets": 0,
					"id": "obj-13",
					"patching_rect": [
						300.0,
						300.0,
						100.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "print leds-errors",
					"numinlets": 1,
					"numoutlets": 0,
					"id": "obj-14",
					"patching_rect": [
						300.0,
						130.0,
						139.0,
						22.0
					]
				}
			}
		],
		"lines": [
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
						"obj-8",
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
						"obj-7",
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
						"obj-4",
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
						"obj-10",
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
						"obj-10",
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
						1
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
						"obj-14",
						0
					]
				}
			}
		]
	}
}
