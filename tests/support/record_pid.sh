#!/bin/sh
# Runs a program of this machine for a test under wine and records its process id first, so the test can wait for
# it: wine starts a host program detached, and the handle it returns ends at once.
#   record_pid.sh <pid file> <program> [arguments...]
pidfile=$1
shift
echo $$ > "$pidfile.part" && mv "$pidfile.part" "$pidfile"
exec "$@"
