#!/usr/bin/env bash
# Runs a bench while N processes keep the processor busy (16 by default), as a desktop that builds,
# browses and backs up at once: loaded.sh [-n N] command [args...]. The busy processes run at the
# bench's own priority and end with it; the load average is printed before and after.
set -eu
n=16
if [ "${1:-}" = "-n" ]; then
    n=$2
    shift 2
fi
[ $# -gt 0 ] || { echo "usage: $0 [-n N] command [args...]" >&2; exit 2; }
pids=()
stop() { kill "${pids[@]}" 2>/dev/null || true; wait "${pids[@]}" 2>/dev/null || true; }
trap stop EXIT INT TERM
for _ in $(seq "$n"); do
    ( while :; do :; done ) &
    pids+=($!)
done
sleep 5 # the load settles before the bench starts
echo "busy processes: $n; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
status=0
"$@" || status=$?
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
exit $status
