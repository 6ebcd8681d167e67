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

# A block of DOS text: numbered lines of words, 0-100 columns, a tenth of
# them indented with a TAB; repeated to size.
awk 'BEGIN { srand(7); split("the of and to in is was for on that with as by at from file text view page line", w, " ");
        for (i = 0; i < 2000; i++) {
            s = sprintf("%s%06d", (rand() < 0.1 ? "\t" : ""), i); n = int(rand() * 16);
            for (j = 0; j < n; j++) s = s " " w[1 + int(rand() * 20)];
            printf "%s\r\n", s } }' > "$tmp/block"
make_file() { # NAME BYTES [lf]
    if [ "${3:-}" = lf ]; then tr -d '\r' < "$tmp/block" > "$tmp/block.lf"; src=$tmp/block.lf; else src=$tmp/block; fi
    { while cat "$src"; do :; done 2>/dev/null || true; } | head -c "$2" > "$tmp/$1"
}

echo "key End" > "$tmp/script"
echo "key Esc" >> "$tmp/script"
# Best of 3 runs: "WALL_MS CPU_MS" (CPU = user + system, which the other
# work on a shared machine disturbs less than the wall clock).
best_of_3() { # command...
    for _ in 1 2 3; do
        /usr/bin/time -f "%e %U %S" -o "$tmp/time" "$@" > /dev/null
        awk '{ printf "%d %d\n", $1 * 1000, ($2 + $3) * 1000 }' "$tmp/time"
    done | sort -n | head -1
}
peak_rss() { # FILE -> kB
    ZR_CONSOLE=headless ZR_INPUT="$tmp/script" /usr/bin/time -v "$zrview" "$1" 112 31 25 2>&1 >/dev/null |
        awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }'
}

for kind in crlf lf; do
    make_file "big.$kind" $((256 * 1024 * 1024)) "$kind"
    cat "$tmp/big.$kind" > /dev/null   # both read from the page cache
    read -r wc_ms wc_cpu < <(best_of_3 wc -l "$tmp/big.$kind")
    read -r zv_ms zv_cpu < <(best_of_3 env ZR_CONSOLE=headless ZR_INPUT="$tmp/script" "$zrview" "$tmp/big.$kind" 112 31 25)
    ratio=$(awk -v a="$zv_ms" -v b="$wc_ms" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
    cpu_ratio=$(awk -v a="$zv_cpu" -v b="$wc_cpu" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
    echo "256 MB ($kind lines): zrview End ${zv_ms} ms, wc -l ${wc_ms} ms, ratio ${ratio}" \
         "(CPU ${zv_cpu} / ${wc_cpu} ms, ratio ${cpu_ratio})"
    rm -f "$tmp/big.$kind"
done

make_file small $((1024 * 1024))
echo "peak RSS, 1 MB file: $(peak_rss "$tmp/small") kB"
rm -f "$tmp/small"
make_file huge $((1024 * 1024 * 1024))
echo "peak RSS, 1 GB file: $(peak_rss "$tmp/huge") kB"
