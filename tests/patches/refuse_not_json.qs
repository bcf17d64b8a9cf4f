# expect-exit: 2
# A file that is no JSON is no patcher.
patch not_json.maxpat
