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
					"text": "Move a motor with a slider and watch its position as the controller reports it.",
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
					"text": "When the controller attaches, the patch engages it and starts the position stream; drag the slider to give a target from 0 to 10000.",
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
					"text": "setEngaged 1, start",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"id": "obj-3",
					"patching_rect": [
						15.0,
						100.0,
						153.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "setEngaged 0, stop",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"id": "obj-4",
					"patching_rect": [
						170.0,
						100.0,
						146.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "Engage and stream; disengage and stop.",
					"numinlets": 1,
					"numoutlets": 0,
					"id": "obj-5",
					"patching_rect": [
						320.0,
						100.0,
						260.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "slider",
					"numinlets": 1,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"parameter_enable": 0,
					"size": 101.0,
					"mult": 100.0,
					"orientation": 1,
					"varname": "target",
					"id": "obj-6",
					"patching_rect": [
						15.0,
						140.0,
						220.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "The target, 0 to 10000 in steps of 100.",
					"numinlets": 1,
					"numoutlets": 0,
					"id": "obj-7",
					"patching_rect": [
						250.0,
						140.0,
						260.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "number",
					"numinlets": 1,
					"numoutlets": 2,
					"outlettype": [
						"",
						"bang"
					],
					"parameter_enable": 0,
					"id": "obj-8",
					"patching_rect": [
						15.0,
						170.0,
						80.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "prepend setTargetPosition",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"id": "obj-9",
					"patching_rect": [
						15.0,
						200.0,
						195.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "QuorbitMotorPositionController",
					"numinlets": 1,
					"numoutlets": 2,
					"outlettype": [
						"",
						""
					],
					"varname": "motor",
					"id": "obj-10",
					"patching_rect": [
						15.0,
						240.0,
						230.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "route attach positionChange",
					"numinlets": 2,
					"numoutlets": 3,
					"outlettype": [
						"",
						"",
						""
					],
					"id": "obj-11",
					"patching_rect": [
						15.0,
						280.0,
						200.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "flonum",
					"numinlets": 1,
					"numoutlets": 2,
					"outlettype": [
						"",
						"bang"
					],
					"parameter_enable": 0,
					"id": "obj-12",
					"patching_rect": [
						110.0,
						310.0,
						120.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "The motor's position, every data interval in which it moves.",
					"numinlets": 1,
					"numoutlets": 0,
					"id": "obj-13",
					"patching_rect": [
						240.0,
						310.0,
						360.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "print motor-errors",
					"numinlets": 1,
					"numoutlets": 0,
					"id": "obj-14",
					"patching_rect": [
						250.0,
						240.0,
						146.0,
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
						"obj-10",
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
						"obj-10",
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
						"obj-8",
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
						"obj-10",
						0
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
						"obj-11",
						1
					],
					"destination": [
						"obj-12",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-10",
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
