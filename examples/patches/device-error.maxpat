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
					"text": "The right outlet sends errorevent CODE DESCRIPTION for each: the last one is shown below, its code in the number box, and each is posted to the console. A refused message is posted to the console with the library's explanation.",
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
					"maxclass": "newobj",
					"text": "QuorbitMotorPositionController",
					"numinlets": 1,
					"numoutlets": 2,
					"outlettype": [
						"",
						""
					],
					"varname": "motor",
					"id": "obj-3",
					"patching_rect": [
						15.0,
						110.0,
						230.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "route errorevent",
					"numinlets": 2,
					"numoutlets": 2,
					"outlettype": [
						"",
						""
					],
					"id": "obj-4",
					"patching_rect": [
						15.0,
						150.0,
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
					"id": "obj-5",
					"patching_rect": [
						15.0,
						185.0,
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
					"id": "obj-6",
					"patching_rect": [
						15.0,
						220.0,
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
					"id": "obj-7",
					"patching_rect": [
						105.0,
						220.0,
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
					"id": "obj-8",
					"patching_rect": [
						15.0,
						255.0,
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
					"id": "obj-9",
					"patching_rect": [
						15.0,
						280.0,
						400.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "set",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"id": "obj-10",
					"patching_rect": [
						430.0,
						255.0,
						40.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "Clear it.",
					"numinlets": 1,
					"numoutlets": 0,
					"id": "obj-11",
					"patching_rect": [
						480.0,
						255.0,
						100.0,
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
						150.0,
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
						1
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
						"obj-3",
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
						"obj-4",
						0
					],
					"destination": [
						"obj-8",
						1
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
						"obj-8",
						0
					]
				}
			}
		]
	}
}
