#!/bin/sh
# Makes the sample files beside this script: README.TXT, a few pages of
# DOS text (CR LF lines, tabs, some lines wider than the screen).
set -e
dir=$(cd "$(dirname "$0")" && pwd)
out="$dir/README.TXT"

{
cat <<'TEXT'
ZRVIEW - THE TEXT VIEWER
========================

ZRVIEW shows any file, of any size, as lines of text a screen page at a
time, or as a hexadecimal dump. It never changes the file.

Keys
----
	Esc, Enter	leave the viewer
	Up, Down	one line up or down
	PgUp, PgDn	one screen page up or down
	Home		the top of the file
	End		the last page of the file
	Left, Right	scroll sideways by 8 columns (wrap off only)
	F1		switch between text and hex mode
	F2		switch line wrapping at 80 / 150 columns
	F8		send the whole file to the printer

With a mouse, click a label on the top row to do what its key does. Hold
the button on a label and it repeats.

Tabs
----
Tab stops are every 4 columns:
a	b	c	d	e
ab	cd	ef	gh
abc	def	ghi	jkl
abcd	efgh	ijkl	mnop

Wide lines
----------
The next line is wider than the screen; with wrap on (F2 Wrap Off shown) it continues on the following screen line, and with wrap off (F2) it runs to 150 columns and Left and Right scroll it sideways.
0........1.........2.........3.........4.........5.........6.........7.........8.........9.........0.........1.........2.........3.........4.........5.........6.........7.........8.........9.........0
TEXT
i=1
while [ $i -le 60 ]; do
    printf 'Line %02d of the numbered part: page down and up to see the page table at work.\n' $i
    i=$((i + 1))
done
cat <<'TEXT'

End of the sample.
TEXT
} | sed 's/$/\r/' > "$out"
echo "made $out"
