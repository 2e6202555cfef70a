#!/bin/sh
# Runs a test program inside a network namespace of its own, with only the loopback interface up, so that what it
# broadcasts cannot reach any network. Exits 77 (skipped) where no namespace can be made.
if unshare -n true 2>/dev/null; then
  exec unshare -n sh -c 'ip link set lo up && KESTRUNE_IN_NETNS=1 exec "$@"' sh "$@"
elif unshare -rn true 2>/dev/null; then
  exec unshare -rn sh -c 'ip link set lo up && KESTRUNE_IN_NETNS=1 exec "$@"' sh "$@"
fi
echo "no network namespace can be made here" >&2
exit 77
