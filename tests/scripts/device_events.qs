# Attach, detach and device errors come out whether or not the object is started.
new adapter QuorbitDataAdapter
sim detach adapter
adapter getAttached
sim attach adapter
sim error adapter 9 "supply voltage is low"
adapter start
sim error adapter -2 overcurrent
sim detach adapter
adapter stop
sim attach adapter
adapter start
adapter stop
adapter stop

# A second object of the same class waits for a free channel, and attaches
# when the first one lets go.
new second QuorbitDataAdapter
second getAttached
free adapter
second getAttached
