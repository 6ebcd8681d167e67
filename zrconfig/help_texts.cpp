// Help texts of the question screens, one line per row ("" leaves a row empty).
#include "zrconfig.h"

#include "conio.h"

namespace {

const char* const help1[] = {
    "         In order for Quorvane to do some of it's work, it needs to",
    "         know where to find itself.  Please enter the complete path of",
    "         the directory where the Quorvane programs reside, including",
    "         the drive, for instance \"C:\\UTIL\".  This directory should",
    "         also be in your system's PATH, so that the programs can be",
    "         run from any directory.",
    nullptr};

const char* const help2[] = {
    "     This version of ZR.EXE allows you to view a full screen of directories",
    "     or a full screen of files.  The screen can also be split, with the",
    "     directories on the left and the files on the right.  You can switch",
    "     between the two at any time with \"Toggle Screen\" in the UTIL menu",
    "     or by pressing Alt-T.",
    "",
    "     ZR.EXE starts up in full screen mode unless you answer Y to the",
    "     question below.",
    nullptr};

const char* const help3[] = {
    "    ZR and ZN read your hard disk in a way that is very fast.  Your hard",
    "    disk must be fully DOS compatible for this to work.  On a network",
    "    drive ZR and ZN always use the slower, compatible way of reading.",
    "",
    "    Some network adapters and SCSI hard disks need the slower way even",
    "    on local drives.  For these, ZR and ZN have the \"/C\" (compatible)",
    "    command line parameter.  If you answer Y below, ZR and ZN always",
    "    read your disk the compatible way, just as if you had given them",
    "    the \"/C\" parameter.",
    "",
    "    Reading the disk the compatible way costs some speed, which is only",
    "    noticeable on slow 286 and 8088 machines.  If in doubt, answer N and",
    "    use \"/C\" only when ZR or ZN do not read your disk properly.",
    nullptr};

const char* const help4[] = {
    "        If you have an EGA or VGA monitor, you can have Quorvane",
    "        operate in 43 rows on an EGA monitor or in 50 rows on a VGA",
    "        monitor, so that more directories and files fit on the screen.",
    "        Do not answer Y if you have a monochrome or CGA monitor.  On",
    "        those monitors Quorvane is limited to 25 lines and may not",
    "        operate properly.",
    nullptr};

const char* const help5[] = {"         If you want ZR to run your text editor or word processor,",
                             "         please fill out in information below.",
                             "",
                             "         Please enter the complete pathname of your text editor",
                             "         including the drive but not the filename:",
                             nullptr};

const char* const help6[] = {"         Quorvane comes with its own ASCII file viewer, ZRVIEW.EXE.",
                             "         Any highlighted file can be viewed by pressing \"Enter\".",
                             "         If you would rather use another file viewer, such as",
                             "         Orrindale's List, you can install it by filling in the",
                             "         information below.  If you want to keep using ZRVIEW.EXE,",
                             "         leave these fields untouched.",
                             "",
                             "         Please enter the complete pathname of your view program",
                             nullptr};

const char* const help7[] = {
    "         Quorvane comes with a viewer for files compressed with PKZIP,",
    "         Zip files.  You can view the files inside a Zip file, run them",
    "         and extract them, and you can mark files and zip them into a",
    "         Zip file.  For this Quorvane needs PKUNZIP.EXE and PKZIP.EXE.",
    "",
    "         Please enter the drive and directory where PKUNZIP.EXE and",
    "         PKZIP.EXE reside, for instance \"C:\\PKWARE\", but not the",
    "         filenames:",
    nullptr};

const char* const help8[] = {"     You can mark files and compress them with LHARC/LHA.  You must",
                             "     have your own copy of LHARC.EXE or LHA.EXE.  Please enter the",
                             "     complete path and file name of your LZH archiver, including the",
                             "     drive, for example \"C:\\UTIL\\ARCHIVE\\LHARC.EXE\".",
                             "",
                             "     Another name for LHARC.EXE is LHA.EXE.",
                             nullptr};

const char* const help9[] = {
    "     In order to run programs with a minimum of memory overhead, Quorvane",
    "     swaps itself out of memory when it runs a program.  It can swap",
    "     itself out to disk or to expanded memory.",
    "",
    "     Swapping to expanded memory is faster, but the expanded memory that",
    "     Quorvane uses may leave too little for the programs you run.",
    "",
    "     If you answer Y, Quorvane swaps to expanded memory when it is",
    "     available, otherwise to disk.",
    nullptr};

const char* const help10[] = {
    "        You can run any highlighted COM, EXE or BAT file from Quorvane",
    "        by pressing \"F7\", \"^X\" or by clicking on RUN IT.  Quorvane",
    "        can ask you for command line arguments each time you run a",
    "        program and add them to the program's command line.",
    "",
    nullptr};

const char* const help11[] = {
    "        You can have ZR save a copy of the directory tree to disk.  When",
    "        ZR starts it then reads the copy instead of the whole disk, and",
    "        starts much faster.  ZR keeps the copy current when you make,",
    "        move, remove or rename directories.",
    "",
    "        If the copy gets out of date, press F2 with the current drive",
    "        and ZR reads the directory tree from the disk again.",
    nullptr};

const char* const help12[] = {
    "        The file list given by ZR, ZW and ZN is normally sorted by filename,",
    "        if you would rather it be unsorted or sorted another wayplease",
    "        enter that information below.", nullptr};

const char* const help13[] = {"        I want to be warned when the files I am copying will",
                              "        be overwriting files. (Y/N)",
                              "",
                              "",
                              "        I want to be warned when the files I am moving will",
                              "        be overwriting files. (Y/N)",
                              nullptr};

const char* const help14[] = {
    "        Some printers that print IBM graphics can print the graphics",
    "        characters \xC8,\xCC, \xBA and \xCD.  Epson printers and daisy wheel printers",
    "        can't print these characters.  When ZR prints a directory tree",
    "        it can use the graphics characters or it can use | and =.",
    "",
    "        I want ZR to use the graphics characters \xC8,\xCC, \xBA and \xCD when",
    "        printing a directory tree.",
    nullptr};

const char* const help15[] = {
    "         When you have ZR print a file list or file text, you can",
    "         have it send a set up string to your printer before it",
    "         starts printing, for instance to choose a typeface.  Control",
    "         codes such as Esc are typed as they are.",
    "",
    "",
    "",
    "",
    "",
    "",
    "         When ZR is finished printing, the default operation is to",
    "         send a form feed to the printer, so that the next printout",
    "         starts on a new page.  If you answer N, a line feed and a",
    "         carriage return are sent instead.",
    nullptr};

const char* const help16[] = {"     ZK gives you the option to blank the screen and park the drive",
                              "     heads after 5 minutes of non use",
                              "",
                              "",
                              "",
                              "",
                              "     I want the screen blanked after 5 minutes of non use (Y/N)",
                              "",
                              "     I want the drive heads parked after 5 minutes of non use (Y/N)",
                              nullptr};

const char* const none[] = {nullptr};

const HELP_TEXT texts[] = {
    {4, none},   {4, help1},  {4, help2},  {1, help3},  {4, help4},  {4, help5},
    {4, help6},  {4, help7},  {4, help8},  {4, help9},  {4, help10}, {4, help11},
    {4, help12}, {4, help13}, {4, help14}, {4, help15}, {4, help16}, {4, none},
};

} // namespace

const HELP_TEXT& help_text(int screen) {
    if (screen < 0 || screen >= int(sizeof texts / sizeof texts[0])) screen = 0;
    return texts[screen];
}

void show_help(int screen) {
    const HELP_TEXT& h = help_text(screen);
    for (int i = 0; h.lines[i]; i++)
        if (h.lines[i][0]) write_at(1, h.row + i, h.lines[i]);
}
