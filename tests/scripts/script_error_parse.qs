# expect-exit: 2
# A line that cannot be parsed ends the script.
echo before
echo "unterminated
echo never printed
