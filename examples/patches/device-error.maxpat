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
					"text": "Show the errors a device reports on its own, as they come.",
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
					"text": "The right outlet sends errorevent CODE DESCRIPTION for each: the code and the description are shown, and posted to the console. A refused message is posted to the console only: try the out-of-range one below.",
					"numinlets": 1,
					"numoutlets": 0,
					"id": "obj-2",
					"patching_rect": [
						15.0,
						40.0,
						600.0,
						50.0
					]
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "setCurrentLimit 100",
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
					"maxclass": "comment",
					"text": "Outside 0.5 to 25 A: refused, with the library's explanation.",
					"numinlets": 1,
					"numoutlets": 0,
					"id": "obj-4",
					"patching_rect": [
						170.0,
						100.0,
						400.0,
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
					"id": "obj-5",
					"patching_rect": [
						15.0,
						140.0,
						230.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "route errorevent",
					"numinlets": 1,
					"numoutlets": 2,
					"outlettype": [
						"",
						""
					],
					"id": "obj-6",
					"patching_rect": [
						15.0,
						180.0,
						132.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "unpack 0",
					"numinlets": 1,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"id": "obj-7",
					"patching_rect": [
						15.0,
						215.0,
						70.0,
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
						250.0,
						80.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "The last error's code.",
					"numinlets": 1,
					"numoutlets": 0,
					"id": "obj-9",
					"patching_rect": [
						105.0,
						250.0,
						200.0,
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
						15.0,
						285.0,
						400.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "The last error: its code and description.",
					"numinlets": 1,
					"numoutlets": 0,
					"id": "obj-11",
					"patching_rect": [
						15.0,
						310.0,
						400.0,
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
					"id": "obj-12",
					"patching_rect": [
						250.0,
						180.0,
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
						"obj-5",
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
			},
			{
				"patchline": {
					"source": [
						"obj-5",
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
						"obj-10",
						1
					]
				}
			}
		]
	}
}
