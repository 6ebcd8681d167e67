// The headless console's contract, through a probe program.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include "headless.h"

using zrtest::run;

namespace {

// The probe shows each key it reads on its own row, rows wrapping, and exits 0 on Esc, so expected
// rows follow the script's key order.
const std::string probe = ZR_PROBE;

TEST(Headless, DumpFormatAndExitDump) {
    // The script's dump gives the first record; Esc then ends the probe, and its exit leaves a
    // second one, "exit 0".
    auto r = run(probe, {"keys"}, "key F1\ndump\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 2u);
    const auto& d = r.dumps[0];
    EXPECT_EQ(d.program, "probe");
    EXPECT_EQ(d.event, "dump");
    EXPECT_EQ(d.rows, 25);
    EXPECT_EQ(d.mode, 3);
    EXPECT_EQ(d.cursor_shape, "normal");
    EXPECT_EQ(d.row(1), zrtest::pad80("key 186 scan 59 ticks 0"));
    std::string grey;
    // Every cell of row 1 carries attribute 07, the probe's video.attribute of 7.
    for (int i = 0; i < 80; i++) grey += "07";
    EXPECT_EQ(d.attr[0], grey);
    EXPECT_EQ(r.dumps[1].event, "exit 0");
}

TEST(Headless, InputEndedEndsWithStatusThree) {
    // Comment and blank lines are skipped, "type ab" gives one key per character, and a script
    // that runs out ends the program with status 3 and an "input ended" dump.
    auto r = run(probe, {"keys"}, "# comment\n\ntype ab\n");
    EXPECT_EQ(r.status, 3);
    ASSERT_EQ(r.dumps.size(), 1u);
    EXPECT_EQ(r.dumps[0].event, "input ended");
    EXPECT_EQ(r.dumps[0].row(1), zrtest::pad80("key 97 scan 30 ticks 0"));
    EXPECT_EQ(r.dumps[0].row(2), zrtest::pad80("key 98 scan 48 ticks 0"));
}

TEST(Headless, WheelNotchIsThreeLines) {
    // One wheel notch arrives as three key events: rows 1-3 hold the downward notch, rows 4-6 the
    // upward one.
    auto r = run(probe, {"keys"}, "wheel down\nwheel up\n");
    ASSERT_EQ(r.dumps.size(), 1u);
    for (int i = 1; i <= 3; i++)
        EXPECT_EQ(r.dumps[0].row(i), zrtest::pad80("key 207 scan 80 ticks 0"));
    for (int i = 4; i <= 6; i++)
        EXPECT_EQ(r.dumps[0].row(i), zrtest::pad80("key 199 scan 72 ticks 0"));
}

TEST(Headless, WaitAndDelayAdvanceVirtualTime) {
    // "key d" makes the probe delay 1000 ms and "key b" rings the bell once; the expected counts
    // fit about 18.2 ticks a second: 1000 ms gives 18, and 1250 ms in all gives 22.
    auto r = run(probe, {"keys"}, "key d\nkey a\nwait 250\nkey b\nkey Esc\n");
    ASSERT_EQ(r.status, 0);
    const auto& d = r.last();
    EXPECT_EQ(d.row(2), zrtest::pad80("key 97 scan 30 ticks 18"));
    // 1000 ms of delay, then bgetch steps through the wait 1 ms at a time.
    EXPECT_EQ(d.bells, 1);
    EXPECT_EQ(d.row(3), zrtest::pad80("key 98 scan 48 ticks 22"));
}

TEST(Headless, MouseLinesAreSeenByStatusReads) {
    auto r = run(probe, {"mouse"}, "mouse 10 3 left\nmouse 10 3\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The press reads as button 1 at 72,16, which is (10-1)*8 and (3-1)*8, while the dump keeps
    // the pointer at cell 10,3.
    EXPECT_EQ(r.last().row(1), zrtest::pad80("button 1 at 72,16"));
    EXPECT_EQ(r.last().mouse_col, 10);
    EXPECT_EQ(r.last().mouse_row, 3);
    EXPECT_TRUE(r.last().mouse_shown);
    // With ZR_MOUSE=0 the click shows nothing: row 1 holds the Esc key.
    auto none = run(probe, {"mouse"}, "mouse 10 3 left\nkey Esc\n", {{"ZR_MOUSE", "0"}});
    EXPECT_EQ(none.last().row(1), zrtest::pad80("key 27 scan 1 ticks 0"));
}

TEST(Headless, WaitAnyWaitsOutTheHeldButtonAndDropsTheKey) {
    // The button that opened the wait is still down: only a new press or a key ends it.
    auto r =
        run(probe, {"mouse"}, "key w\nmouse 5 5 left\nwait 50\ndump\nmouse 5 5\nkey x\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 2u);
    // While the button is still held after wait 50, row 2 is blank: the wait has not ended.
    EXPECT_EQ(r.dumps[0].row(2), zrtest::pad80(""));
    EXPECT_EQ(r.dumps[1].row(2), zrtest::pad80("waited"));
    // Key x ended the wait and was consumed, so the next row shows Esc, not x.
    EXPECT_EQ(r.dumps[1].row(3), zrtest::pad80("key 27 scan 1 ticks 0"));
    // Released first, a fresh press ends the wait as well.
    auto click = run(probe, {"mouse"}, "key w\nmouse 5 5\nmouse 5 5 left\nmouse 5 5\nkey Esc\n");
    EXPECT_EQ(click.last().row(2), zrtest::pad80("waited"));
}

TEST(Headless, ChildGoesOnWithTheScriptAndWritesToTheSameDump) {
    // "key c" starts a child probe that reads on in the same script: x and Esc go to it, y and Esc
    // to the parent.
    auto r = run(probe, {"keys"}, "key c\nkey x\nkey Esc\nkey y\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 2u);
    EXPECT_EQ(r.dumps[0].event, "exit 0"); // the child's
    EXPECT_EQ(r.dumps[0].row(1), zrtest::pad80("key 120 scan 45 ticks 0"));
    // Row 1 is the parent's c, row 2 the child's exit status.
    EXPECT_EQ(r.dumps[1].row(2), zrtest::pad80("child 0"));
    EXPECT_EQ(r.dumps[1].row(3), zrtest::pad80("key 121 scan 21 ticks 0"));
}

// The child's position file is made fresh in TMPDIR: links planted at the
// names it once had in /tmp lead nowhere.
TEST(Headless, ChildPositionFileIsFreshInTmpdir) {
    std::string dir = zrtest::scratch_dir(), tmp = dir + "/tmp", victim = dir + "/victim";
    ASSERT_EQ(mkdir(tmp.c_str(), 0700), 0);
    zrtest::write_file(victim, "keep me\n");
    // The probe's child: plants the links for its parent, notes what the
    // position file it was given is.
    std::string wrapper = dir + "/probe.sh";
    // $PPID in the wrapper is the probe that started it; a name already taken makes ln fail and is
    // not noted.
    zrtest::write_file(
        wrapper, "#!/bin/sh\n"
                 "for n in 0 1 2; do\n"
                 "  l=/tmp/zr-input-pos-$PPID-$n\n"
                 "  ln -s \"$VICTIM\" $l 2>/dev/null && echo $l >>\"$PLANTED\"\n"
                 "done\n"
                 "[ -n \"$ZR_INPUT_POS\" ] && stat -c '%a %F %n' \"$ZR_INPUT_POS\" >\"$REPORT\"\n"
                 "exec " +
                     probe + " \"$@\"\n");
    chmod(wrapper.c_str(), 0755);
    auto r = run(probe, {"keys"}, "key c\nkey x\nkey Esc\nkey y\nkey Esc\n",
                 {{"TMPDIR", tmp},
                  {"VICTIM", victim},
                  {"PLANTED", dir + "/planted"},
                  {"REPORT", dir + "/report"},
                  {"PROBE_CHILD", wrapper}});
    std::string planted = zrtest::read_file(dir + "/planted");
    // The links are removed before any assertion, as a failing ASSERT returns at once and would
    // leave them behind.
    for (size_t a = 0, b; (b = planted.find('\n', a)) != std::string::npos; a = b + 1)
        unlink(planted.substr(a, b - a).c_str());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(planted.empty()); // the links were there for the child
    EXPECT_EQ(zrtest::read_file(victim), "keep me\n");
    std::string report = zrtest::read_file(dir + "/report");
    // stat reports mode 600 and an empty regular file, named under TMPDIR.
    EXPECT_EQ(report.rfind("600 regular empty file " + tmp + "/zr-input-pos-", 0), 0u) << report;
    // The script went on where the child left it, and nothing is left behind.
    ASSERT_EQ(r.dumps.size(), 2u);
    EXPECT_EQ(r.dumps[1].row(2), zrtest::pad80("child 0"));
    EXPECT_EQ(r.dumps[1].row(3), zrtest::pad80("key 121 scan 21 ticks 0"));
    std::string left;
    // Names starting with a dot are skipped, so the . and .. entries do not count.
    if (DIR* d = opendir(tmp.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') left += e->d_name;
        closedir(d);
    }
    EXPECT_EQ(left, "");
}

TEST(Headless, RowsAndModeFromTheEnvironment) {
    // 50 rows give mode 64; ZR_MODE sets the mode directly.
    auto r = run(probe, {"keys"}, "key Esc\n", {{"ZR_ROWS", "50"}});
    EXPECT_EQ(r.last().rows, 50);
    EXPECT_EQ(r.last().mode, 64);
    auto m = run(probe, {"keys"}, "key Esc\n", {{"ZR_MODE", "7"}});
    EXPECT_EQ(m.last().mode, 7);
}

} // namespace
