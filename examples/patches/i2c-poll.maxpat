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
					"text": "Read register 16 of the I2C device at address 80 twice a second.",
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
					"text": "When the adapter attaches, the patch writes 42 to the register. Turn the toggle on to poll it; each read comes back as recvData.",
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
					"text": "i2cSendReceive 80 16 42 0",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"id": "obj-3",
					"patching_rect": [
						15.0,
						100.0,
						195.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "Write 42 from register 16, read nothing.",
					"numinlets": 1,
					"numoutlets": 0,
					"id": "obj-4",
					"patching_rect": [
						230.0,
						100.0,
						300.0,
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
					"id": "obj-5",
					"patching_rect": [
						15.0,
						140.0,
						40.0,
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
					"id": "obj-6",
					"patching_rect": [
						60.0,
						140.0,
						40.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "toggle",
					"numinlets": 1,
					"numoutlets": 1,
					"outlettype": [
						"int"
					],
					"parameter_enable": 0,
					"varname": "poll",
					"id": "obj-7",
					"patching_rect": [
						15.0,
						170.0,
						24.0,
						24.0
					]
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "metro 500",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"id": "obj-8",
					"patching_rect": [
						15.0,
						205.0,
						83.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "i2cSendReceive 80 16 1",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"id": "obj-9",
					"patching_rect": [
						15.0,
						235.0,
						174.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "Read one byte from register 16.",
					"numinlets": 1,
					"numoutlets": 0,
					"id": "obj-10",
					"patching_rect": [
						230.0,
						235.0,
						300.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "QuorbitDataAdapter",
					"numinlets": 1,
					"numoutlets": 2,
					"outlettype": [
						"",
						""
					],
					"varname": "adapter",
					"id": "obj-11",
					"patching_rect": [
						15.0,
						275.0,
						146.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "route attach recvData",
					"numinlets": 2,
					"numoutlets": 3,
					"outlettype": [
						"",
						"",
						""
					],
					"id": "obj-12",
					"patching_rect": [
						15.0,
						315.0,
						180.0,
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
					"id": "obj-13",
					"patching_rect": [
						110.0,
						345.0,
						80.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "The register's value.",
					"numinlets": 1,
					"numoutlets": 0,
					"id": "obj-14",
					"patching_rect": [
						200.0,
						345.0,
						200.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "print adapter-errors",
					"numinlets": 1,
					"numoutlets": 0,
					"id": "obj-15",
					"patching_rect": [
						200.0,
						275.0,
						160.0,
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
						"obj-11",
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
						"obj-11",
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
						"obj-12",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-12",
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
						"obj-12",
						1
					],
					"destination": [
						"obj-13",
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
						"obj-15",
						0
					]
				}
			}
		]
	}
}
