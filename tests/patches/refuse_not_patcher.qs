# expect-exit: 2
# JSON whose patcher holds no boxes is no patcher.
patch not_a_patcher.maxpat
