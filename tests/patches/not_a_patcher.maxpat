{"patcher": {"fileversion": 1}}
