#!/usr/bin/env bash
# Pages a 50 MB document from top to bottom and back in zrword, zrwp and
# zrstar under the headless console, counting the file reads (pread64 calls
# and bytes, through strace) and timing the run; wpd2text and cat read the
# same WordPerfect document once through, side by side.
# Usage: bench/docview_bench.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bin=$build/bin
for p in zrword zrwp zrstar; do
  [ -x "$bin/$p" ] || { echo "build $p first ($bin/$p)"; exit 1; }
done
command -v strace >/dev/null || { echo "strace is needed (apt-get install strace)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
size=$((50 * 1024 * 1024))

python3 - "$work" "$size" <<'PY'
import struct, sys
work, size = sys.argv[1], int(sys.argv[2])
def lines(eol, decorate=lambda s: s):
    out, i = [], 0
    total = 0
    while total < size:
        s = decorate(b"Line %07d of the fifty megabyte benchmark document, words and words." % i) + eol
        out.append(s); total += len(s); i += 1
    return b"".join(out), i
# WordPerfect 5.1: prefix, then text with attribute codes and a variable-length function.
wp, n = lines(b"\n", lambda s: s[:5] + b"\xc3\x0c\xc3" + s[5:12] + b"\xc4\x0c\xc4" + s[12:] +
              b"\xd0\x01\x08\x00abcd\x08\x00\x01\xd0")
open(f"{work}/doc.wp", "wb").write(b"\xffWPC" + struct.pack("<I", 16) + bytes([1, 10, 0, 1, 0, 0, 0, 0]) + wp)
open(f"{work}/lines.wp", "w").write(str(n))
# WordStar: 128-byte header, soft and hard returns, an extended sequence a line.
ws, n = lines(b"\r\n", lambda s: s + b"\x1d\x07\x00\x03xyz\x07\x00\x1d")
open(f"{work}/doc.ws", "wb").write(b"\0" * 128 + ws)
open(f"{work}/lines.ws", "w").write(str(n))
# Word for DOS: 128-byte header with the text end at offset 14.
wd, n = lines(b"\r\n")
h = bytearray(128); h[0:4] = b"\x31\xbe\0\0"; h[14:18] = struct.pack("<I", 128 + len(wd))
open(f"{work}/doc.wd", "wb").write(bytes(h) + wd)
open(f"{work}/lines.wd", "w").write(str(n))
PY

printf '%-28s %10s %8s %12s %10s %9s\n' "run" "file MB" "reads" "bytes read" "seconds" "max RSS"
report() { # name file reads bytes seconds rss
  printf '%-28s %10.1f %8s %12s %10s %8sK\n' "$1" "$(awk -v s="$(stat -c %s "$2")" 'BEGIN { print s / 1048576 }')" "$3" "$4" "$5" "$6"
}

page() { # program extension
  local p=$1 ext=$2 doc=$work/doc.$2
  local n=$(( $(cat "$work/lines.$ext") / 23 + 2 ))
  {
    for ((i = 0; i < n; i++)); do echo "key PgDn"; done
    echo dump
    for ((i = 0; i < n; i++)); do echo "key PgUp"; done
    echo dump
    echo "key Esc"
  } > "$work/script"
  ZR_CONSOLE=headless ZR_INPUT=$work/script ZR_DUMP=$work/dump.$p ZR_MOUSE=0 \
    /usr/bin/time -f '%e %M' -o "$work/time" \
    strace -q -e trace=pread64 -o "$work/trace" "$bin/$p" "$doc" 112 31 25
  local reads bytes
  reads=$(grep -c '^pread64' "$work/trace")
  bytes=$(awk -F'= ' '/^pread64/ { s += $NF } END { printf "%d", s }' "$work/trace")
  read -r secs rss < "$work/time"
  report "$p: down and up, $((2 * n)) keys" "$doc" "$reads" "$bytes" "$secs" "$rss"
  # The bottom screen must show the last line, the top screen the first.
  grep -q "Line $(printf %07d $(( $(cat "$work/lines.$ext") - 1 )))" "$work/dump.$p" || echo "  $p did not reach the end"
}

page zrwp wp
page zrstar ws
page zrword wd

peer() { # name file command...
  local name=$1 doc=$2; shift 2
  /usr/bin/time -f '%e %M' -o "$work/time" strace -q -e trace=read,pread64 -o "$work/trace" "$@" > /dev/null
  # Reads on the document: descriptors above standard input, output and error.
  local reads bytes
  reads=$(awk '/^p?read(64)?\(([3-9]|[1-9][0-9]),/ { n++ } END { printf "%d", n }' "$work/trace")
  bytes=$(awk -F'= ' '/^p?read(64)?\(([3-9]|[1-9][0-9]),/ { s += $NF } END { printf "%d", s }' "$work/trace")
  read -r secs rss < "$work/time"
  report "$name" "$doc" "$reads" "$bytes" "$secs" "$rss"
}
command -v wpd2text >/dev/null && peer "wpd2text: once through" "$work/doc.wp" wpd2text "$work/doc.wp"
peer "wc -l: once through" "$work/doc.wp" wc -l "$work/doc.wp"
echo "(reads: read calls on the document; the viewers read 16,384 bytes a window move and go through the file twice)"
