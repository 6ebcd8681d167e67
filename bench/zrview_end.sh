#!/bin/bash
# zrview End on a generated 256 MB text file under the headless console,
# against `wc -l` on the same file in the same run (best of 3 each), and
# zrview's peak RSS on 1 MB and 1 GB files.  Not a test: it prints figures.
#   bench/zrview_end.sh [BUILD_DIR]      (default: build-zrview, then build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-}
if [ -z "$build" ]; then
    for b in "$root/build-zrview" "$root/build"; do
        [ -x "$b/bin/zrview" ] && build=$b && break
    done
fi
zrview="${build:-.}/bin/zrview"
[ -x "$zrview" ] || { echo "zrview_end: no bin/zrview under '${build}'" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "zrview_end: needs /usr/bin/time (apt-get install time)" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# A block of DOS text lines of varied length, with tabs, repeated to size.
awk 'BEGIN { srand(7); for (i = 0; i < 2000; i++) {
        n = int(rand() * 90); s = sprintf("%06d ", i);
        for (j = 0; j < n; j++) s = s (rand() < 0.08 ? (rand() < 0.3 ? "\t" : " ") : sprintf("%c", 97 + int(rand() * 26)));
        printf "%s\r\n", s } }' > "$tmp/block"
make_file() { # NAME BYTES [lf]
    if [ "${3:-}" = lf ]; then tr -d '\r' < "$tmp/block" > "$tmp/block.lf"; src=$tmp/block.lf; else src=$tmp/block; fi
    { while cat "$src"; do :; done 2>/dev/null || true; } | head -c "$2" > "$tmp/$1"
}

echo "key End" > "$tmp/script"
echo "key Esc" >> "$tmp/script"
run_end() { # FILE
    ZR_CONSOLE=headless ZR_INPUT="$tmp/script" "$zrview" "$1" 112 31 25 > /dev/null
}
best_of_3() { # command...
    local best=
    for _ in 1 2 3; do
        local t0 t1
        t0=$(date +%s%N); "$@" > /dev/null; t1=$(date +%s%N)
        local ms=$(( (t1 - t0) / 1000000 ))
        if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
    done
    echo "$best"
}
peak_rss() { # FILE -> kB
    ZR_CONSOLE=headless ZR_INPUT="$tmp/script" /usr/bin/time -v "$zrview" "$1" 112 31 25 2>&1 >/dev/null |
        awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }'
}

for kind in crlf lf; do
    make_file "big.$kind" $((256 * 1024 * 1024)) "$kind"
    cat "$tmp/big.$kind" > /dev/null   # both read from the page cache
    wc_ms=$(best_of_3 wc -l "$tmp/big.$kind")
    zv_ms=$(best_of_3 run_end "$tmp/big.$kind")
    ratio=$(awk -v a="$zv_ms" -v b="$wc_ms" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
    echo "256 MB ($kind lines): zrview End ${zv_ms} ms, wc -l ${wc_ms} ms, ratio ${ratio}"
    rm -f "$tmp/big.$kind"
done

make_file small $((1024 * 1024))
echo "peak RSS, 1 MB file: $(peak_rss "$tmp/small") kB"
rm -f "$tmp/small"
make_file huge $((1024 * 1024 * 1024))
echo "peak RSS, 1 GB file: $(peak_rss "$tmp/huge") kB"
