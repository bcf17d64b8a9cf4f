# quorbit-sim: --strict
# Message boxes: a click or bang sends the content with 0 for each $N; any
# other message fills $1 to $9 with its atoms (the selector first for a
# message other than int, float and list); set replaces the content and sends
# nothing; commas part the content into messages sent in turn; the right
# inlet replaces the content, as set would, and sends nothing.
patch message.maxpat
click dollars
dollars 5 7
dollars 2.5
dollars foo 3
dollars bang
dollars int 9
click setter
setter set a "two words" 3
click setter
setter set
click setter
setter bang
click commas
click feed_words
click right
click feed_number
click right
click feed_bang
click right
one 1 2
one symbol x
one foo
