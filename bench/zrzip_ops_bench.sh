#!/bin/bash
# The archiver commands beside Info-ZIP doing the same work by hand: pkunzip
# extracting every member of a 648-member archive (and one member) against
# unzip -j, and pkzip deleting one member (on a copy, put in place) against
# zip -d on the archive itself.  What pkunzip and pkzip add is their own
# listing, the work copy and the rename.
#   bench/zrzip_ops_bench.sh [BIN_DIR] [RUNS]   (default: build/bin, 20)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$here/build/bin}
runs=${2:-20}
for tool in "$bin/pkunzip" "$bin/pkzip" zip unzip; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/src"
head -c 16384 /dev/urandom | base64 > "$work/blob"
for i in $(seq 0 647); do cp "$work/blob" "$work/src/M$i.TXT"; done
(cd "$work/src" && zip -q -X ../ARCHIVE.ZIP ./*)

# Seconds for RUNS runs of a command, a fresh output directory or archive copy each time.
timed() {
    local start end total=0
    for _ in $(seq "$runs"); do
        rm -rf "$work/out" && mkdir "$work/out"
        cp "$work/ARCHIVE.ZIP" "$work/COPY.ZIP"
        start=$(date +%s.%N)
        "$@" > /dev/null 2>&1
        end=$(date +%s.%N)
        total=$(awk -v t="$total" -v a="$start" -v b="$end" 'BEGIN { print t + b - a }')
    done
    echo "$total"
}

# The same files either way.
rm -rf "$work/out" "$work/ref" && mkdir "$work/out"
"$bin/pkunzip" "$work/ARCHIVE.ZIP" "$work/out" '*.*' > /dev/null
unzip -q -j "$work/ARCHIVE.ZIP" -d "$work/ref"
diff -r "$work/out" "$work/ref" > /dev/null || { echo "pkunzip and unzip differ" >&2; exit 1; }

echo "archive: 648 members, $(stat -c %s "$work/ARCHIVE.ZIP") bytes"
printf '%-44s %12s\n' "run ($runs times)" "ms per run"
row() { awk -v t="$2" -v n="$runs" -v l="$1" 'BEGIN { printf "%-44s %12.2f\n", l, t * 1000 / n }'; }
a=$(timed "$bin/pkunzip" "$work/ARCHIVE.ZIP" "$work/out" '*.*'); row "pkunzip ARCHIVE OUT *.*" "$a"
b=$(timed unzip -o -j "$work/ARCHIVE.ZIP" -d "$work/out"); row "unzip -o -j ARCHIVE -d OUT" "$b"
c=$(timed "$bin/pkunzip" "$work/ARCHIVE.ZIP" "$work/out" M300.TXT); row "pkunzip ARCHIVE OUT M300.TXT" "$c"
d=$(timed unzip -o -j "$work/ARCHIVE.ZIP" M300.TXT -d "$work/out"); row "unzip -o -j ARCHIVE M300.TXT -d OUT" "$d"
e=$(timed "$bin/pkzip" "$work/COPY.ZIP" -d M300.TXT); row "pkzip COPY -d M300.TXT" "$e"
f=$(timed zip -q -d "$work/COPY.ZIP" M300.TXT); row "zip -d COPY M300.TXT" "$f"
awk -v a="$a" -v b="$b" -v c="$c" -v d="$d" -v e="$e" -v f="$f" 'BEGIN {
    printf "%-44s %12.2f\n", "ratio pkunzip / unzip, all", a / b
    printf "%-44s %12.2f\n", "ratio pkunzip / unzip, one", c / d
    printf "%-44s %12.2f\n", "ratio pkzip / zip -d", e / f
}'
