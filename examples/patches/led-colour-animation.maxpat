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
					"text": "Pick the colour of LED 0, and start an animation described in a dictionary.",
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
					"text": "Pick a colour in the swatch (or click one of the colours below it): the LED shows it at once. The dict box holds the animation setAnimation names.",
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
					"maxclass": "swatch",
					"numinlets": 3,
					"numoutlets": 2,
					"outlettype": [
						"",
						"float"
					],
					"parameter_enable": 0,
					"compatibility": 1,
					"id": "obj-3",
					"patching_rect": [
						15.0,
						90.0,
						180.0,
						60.0
					]
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "255 0 0",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"varname": "red",
					"id": "obj-4",
					"patching_rect": [
						15.0,
						160.0,
						69.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "0 255 0",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"id": "obj-5",
					"patching_rect": [
						90.0,
						160.0,
						69.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "0 0 255",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"id": "obj-6",
					"patching_rect": [
						165.0,
						160.0,
						69.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "prepend setLED 0",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"id": "obj-7",
					"patching_rect": [
						15.0,
						200.0,
						132.0,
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
					"id": "obj-8",
					"patching_rect": [
						15.0,
						240.0,
						125.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "dict chase @embed 1",
					"numinlets": 2,
					"numoutlets": 4,
					"outlettype": [
						"dictionary",
						"",
						"",
						""
					],
					"saved_object_attributes": {
						"embed": 1,
						"parameter_enable": 0
					},
					"data": {
						"pattern": [
							{
								"r": 255
							},
							{
								"g": 255
							},
							{
								"b": 255
							}
						],
						"startAddress": 10,
						"endAddress": 13,
						"time": 100,
						"animationType": "LED_ANIMATION_TYPE_FORWARD_SCROLL"
					},
					"id": "obj-9",
					"patching_rect": [
						300.0,
						90.0,
						160.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "Three colours scrolling forward over LEDs 10 to 13, one step every 100 ms.",
					"numinlets": 1,
					"numoutlets": 0,
					"id": "obj-10",
					"patching_rect": [
						300.0,
						115.0,
						300.0,
						36.0
					]
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "setAnimation 1 chase",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"varname": "start",
					"id": "obj-11",
					"patching_rect": [
						300.0,
						160.0,
						160.0,
						22.0
					]
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "stopAnimation 1",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"varname": "stop",
					"id": "obj-12",
					"patching_rect": [
						460.0,
						160.0,
						125.0,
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
					"id": "obj-13",
					"patching_rect": [
						15.0,
						280.0,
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
						"obj-4",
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
						"obj-5",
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
						"obj-6",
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
						"obj-11",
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
						"obj-12",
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
						1
					],
					"destination": [
						"obj-13",
						0
					]
				}
			}
		]
	}
}
