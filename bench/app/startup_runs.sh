#!/bin/sh
# Start-up to the first frame over several separate processes: a process
# starts only once, so bench_startup gives one StartupToFirstFrame figure
# each time it runs. Prints every figure, then their median, minimum and
# maximum in milliseconds, with the machine line of the first run.
#   bench/app/startup_runs.sh [runs] [path to bench_startup]
runs=${1:-10}
exe=${2:-build/bench/app/bench_startup}
[ -x "$exe" ] || { echo "no benchmark at $exe (build the bench_startup target)" >&2; exit 1; }
tmp=$(mktemp) || exit 1
trap 'rm -f "$tmp"' EXIT
i=0
while [ "$i" -lt "$runs" ]; do
    out=$("$exe" --benchmark_filter=StartupToFirstFrame --benchmark_repetitions=1 2>&1) || {
        echo "$out" >&2
        exit 1
    }
    [ "$i" -eq 0 ] && echo "$out" | grep -m1 '^cores:'
    ms=$(echo "$out" | awk '$1 == "StartupToFirstFrame" && $2 ~ /^[0-9.]+$/ { print $2; exit }')
    [ -n "$ms" ] || { echo "no figure in the output:" >&2; echo "$out" >&2; exit 1; }
    echo "run $((i + 1)): $ms ms"
    echo "$ms" >>"$tmp"
    i=$((i + 1))
done
sort -n "$tmp" | awk '{ v[NR] = $1 } END {
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "StartupToFirstFrame over %d processes: median %.2f ms, min %.2f ms, max %.2f ms\n", NR, m, v[1], v[NR]
}'
