// vek-levels run as a level maker runs it: import, export and check on small files, the limits it
// gives, its errors and exit statuses.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "formats/level_set_format.h"
#include "tests/files/file_bytes.h"
#include "tests/files/temp_folder.h"
#include "tests/support/bench.h"

namespace {

// Runs the command-line tool as a process of its own and judges it by its exit status, its words
// and the files it leaves. Levels starts the program through the shell and returns a ToolRun; the
// tests write small inputs to a temporary folder, run the tool and read the results back with
// ReadText or Records. Where one run's output is the next run's input, the order of the calls
// matters. Bench stands in for the game when a set has to be opened or a solution saved. The tests
// hold the tool to status 0 for success, 1 for a bad file or failing level, 2 for wrong use and 3
// for undecided.
struct ToolRun {
  int status = -1;
  std::string output;  // what it printed, both streams
};

// The arguments reach the shell unquoted, so a space splits them. Joining the error stream to the
// output lets a test look for a message without knowing which stream carried it. The status stays
// -1 when the pipe cannot be opened or the shell does not exit normally, a value no test expects.
ToolRun Levels(const std::string& arguments) {
  ToolRun run;
  FILE* pipe = ::popen((std::string(VEK_LEVELS) + " " + arguments + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  // Appending by count keeps zero bytes. The pipe is read to its end before it is closed, or a
  // tool with much to say could be cut off while writing.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
  const int status = ::pclose(pipe);
  // pclose returns a wait status, not the exit code, so the code has to be taken out of it.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
  WriteBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}
std::string ReadText(const std::filesystem::path& path) {
  const std::vector<std::uint8_t> bytes = ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// Splits the file into records of LEVEL_RECORD_BYTES, in file order. A tail too short for a record
// is not decoded, but it fails the check on the remainder.
std::vector<LevelRecord> Records(const std::filesystem::path& path) {
  const std::vector<std::uint8_t> bytes = ReadBytes(path);
  std::vector<LevelRecord> records;
  // The sum stands on the left because the sizes are unsigned: subtracting a record from the size
  // of an empty file would wrap round to a huge number.
  for (std::size_t at = 0; at + LEVEL_RECORD_BYTES <= bytes.size(); at += LEVEL_RECORD_BYTES)
    records.push_back(*DecodeLevelRecord(std::span(bytes).subspan(at, LEVEL_RECORD_BYTES), {}).record);
  // An EXPECT, since the ASSERT macros return without a value and cannot be used in a function
  // that returns one.
  EXPECT_EQ(bytes.size() % LEVEL_RECORD_BYTES, 0u);
  return records;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Solved in 9 steps (a walk, then eight pushes): an automatic limit of 20.
const char* kCorridor = "#############\n#@ $       .#\n#############\n";
// Solved in 3 steps.
const char* kRoom = "#######\n#@ $ .#\n#######\n";
// The crate stands in a corner it can never leave.
const char* kStuck = "#####\n#@ .#\n#  $#\n#####\n";

TEST(LevelTool, ImportWritesTheFittingLevelsAndNamesTheOthers) {
  TempFolder folder;
  // Blank lines part the three levels. The middle one has the man on a goal, so it is left out and
  // the corridor moves up to become the second record.
  WriteText(folder / "c.txt", std::string(kRoom) + "\n#####\n#+$ #\n#####\n\n" + kCorridor);
  const ToolRun run = Levels("import " + (folder / "c.txt").string() + " -o " + (folder / "s.vek").string());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(Contains(run.output, "level 2 skipped: the man starts on a goal")) << run.output;
  EXPECT_TRUE(Contains(run.output, "2 of 3 levels written")) << run.output;
  const std::vector<LevelRecord> records = Records(folder / "s.vek");
  ASSERT_EQ(records.size(), 2u);
  // The room is 7 cells wide on a row of 14, which leaves 4 zeros on its left and 3 on its right.
  // Its middle row "#@ $ .#" turns into 1624231.
  EXPECT_EQ(BoardPicture(records[0].levelMap),
            BoardPicture(GridFromRows({"", "", "", "", "00001111111000", "00001624231000", "00001111111000"})));
  // Neither the text nor the command names a limit, so both levels get 3000.
  EXPECT_EQ(records[0].stepLimit, 3000);
  EXPECT_EQ(records[1].stepLimit, 3000);
  {
    Bench b;  // the game plays the set as written
    b.ws.QueueAnswer(ChooseFile(folder / "s.vek"));
    ASSERT_TRUE(b.Command(ID_FILE_OPEN));
    EXPECT_EQ(b.Board(), BoardPicture(records[0].levelMap));
    ASSERT_TRUE(b.Command(ID_NEXT_LEVEL));
    EXPECT_EQ(b.Board(), BoardPicture(records[1].levelMap));
    EXPECT_EQ(b.Pane(1), "共3000步");
  }

  // Writes over the set of the first run, so the records read next must all carry the new limit.
  ASSERT_EQ(Levels("import " + (folder / "c.txt").string() + " --limit 77 -o " + (folder / "s.vek").string()).status, 0);
  for (const LevelRecord& r : Records(folder / "s.vek")) EXPECT_EQ(r.stepLimit, 77);
}

TEST(LevelTool, ImportWithAnAutomaticLimitProvesEachLevel) {
  TempFolder folder;
  WriteText(folder / "c.txt", std::string(kCorridor) + "\n" + kRoom + "\n" + kStuck);
  const ToolRun run = Levels("import " + (folder / "c.txt").string() + " --limit auto --budget 2 -o " + (folder / "s.vek").string());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(Contains(run.output, "level 1: solved in 9 steps, limit 20")) << run.output;
  // One walk brings the man beside the crate and two pushes bring it home, 3 steps in all.
  EXPECT_TRUE(Contains(run.output, "level 2: solved in 3 steps, limit 10")) << run.output;
  // A level proved to have no solution is still written, with the limit 3000, and the run still
  // counts as a success.
  EXPECT_TRUE(Contains(run.output, "level 3: no solution within 3000 steps; limit 3000")) << run.output;
  const std::vector<LevelRecord> records = Records(folder / "s.vek");
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].stepLimit, 20);
  EXPECT_EQ(records[1].stepLimit, 10);
  EXPECT_EQ(records[2].stepLimit, 3000);
}

TEST(LevelTool, ImportExportImportGivesTheSameSet) {
  TempFolder folder;
  // Three ways of writing a level in one file. The first has a byte order mark, CRLF line ends and
  // run lengths, where "2_5#" is two floor cells and five walls; the second puts its rows on one
  // line, parted by bars. The third is 14 columns wide and is dropped, though the 13 columns of
  // kCorridor fit.
  WriteText(folder / "c.txt",
            "\xEF\xBB\xBFTitle: rle\r\n2_5#\r\n3#3_#\r\n#.@$2_#\r\n7#\r\n\r\n"
            "; bars\n####|#. #|#$ ####|#@   #|######\n\n"
            "too wide\n##############\n#@$.         #\n##############\n");
  const auto path = [&](const char* name) { return (folder / name).string(); };
  // Each command reads the file the one before it wrote, so each must succeed before the next
  // starts. The first import settles the mixed notation, which is why the later comparison is
  // between the two generations and not with c.txt.
  ASSERT_EQ(Levels("import " + path("c.txt") + " -o " + path("one.vek")).status, 0);
  ASSERT_EQ(Levels("export " + path("one.vek") + " -o " + path("one.txt")).status, 0);
  ASSERT_EQ(Levels("import " + path("one.txt") + " -o " + path("two.vek")).status, 0);
  ASSERT_EQ(Levels("export " + path("two.vek") + " -o " + path("two.txt")).status, 0);
  // Without this count, two sets that were both empty would pass as equal.
  EXPECT_EQ(Records(folder / "one.vek").size(), 2u);
  EXPECT_EQ(ReadBytes(folder / "two.vek"), ReadBytes(folder / "one.vek"));
  EXPECT_EQ(ReadText(folder / "two.txt"), ReadText(folder / "one.txt"));
}

TEST(LevelTool, ALevelTheSolverCannotFinishInItsBudgetIsNamed) {
  TempFolder folder;
  ASSERT_EQ(Levels("export --builtin -o " + (folder / "all.txt").string()).status, 0);
  const std::string all = ReadText(folder / "all.txt");
  WriteText(folder / "last.txt", all.substr(all.rfind("Title:")));  // level 100, 40 crates
  // The piece cut out still carries its moves, yet the import reports the level as not proved: the
  // automatic limit rests on the solver. The level is called 1 because levels are counted within
  // the file.
  const ToolRun run = Levels("import " + (folder / "last.txt").string() + " --limit auto --budget 0.001 -o " + (folder / "s.vek").string());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(Contains(run.output, "level 1: not proved within 0.001 s; limit 3000")) << run.output;
  // Running out of budget does not cost the level its place in the set.
  EXPECT_EQ(Records(folder / "s.vek").size(), 1u);
}

TEST(LevelTool, ExportWritesASetAsTextAndASavedSolutionAsItsMoves) {
  TempFolder folder;
  // Two empty rows and one leading 0 put the room's corner at column 1, row 2, which the export
  // writes as "at 1,2".
  const BoardGrid a = GridFromRows({"", "", "011111", "016431", "011111"});
  WriteBytes(folder / "set.vek", Joined({LevelRecordBytes(20, a), LevelRecordBytes(999, a)}));
  const ToolRun run = Levels("export " + (folder / "set.vek").string());
  EXPECT_EQ(run.status, 0) << run.output;
  // Compared whole, and with both streams joined, so a stray message on the error stream would
  // fail here too. A blank line parts the levels and none follows the last.
  EXPECT_EQ(run.output,
            "Title: 第1关\n; vek limit 20 at 1,2\n#####\n#@$.#\n#####\n\n"
            "Title: 第2关\n; vek limit 999 at 1,2\n#####\n#@$.#\n#####\n");

  // A solution saved by the game comes out as the moves that were played.
  {
    Bench b;
    b.StartLevel({"", "", "011111111", "016224231", "011111111"}, 50);
    // Both answers are queued before the keys, since the last key leads straight to the two
    // dialogs; they are used up in this order.
    b.ws.QueueAnswer(PressOk());
    b.ws.QueueAnswer(ChooseFile(folder / "solved.vek"));
    b.Keys({VK_RIGHT, VK_LEFT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT});
    ASSERT_EQ(b.ws.modals.size(), 2u);
  }
  ASSERT_EQ(Levels("export " + (folder / "solved.vek").string() + " -o " + (folder / "solved.txt").string()).status, 0);
  // The step right and back left is kept, not shortened. Two more walks bring the man up to the
  // crate, and the last two keys push it, so they come out as capitals.
  EXPECT_EQ(ReadText(folder / "solved.txt"), "Title: 第1关\n; vek limit 50 at 1,2\n########\n#@--$-.#\n########\nrlrrRR\n");
}

TEST(LevelTool, CheckProvesEachLevelWithinItsLimit) {
  TempFolder folder;
  WriteText(folder / "good.txt", std::string(kRoom) + "\n" + kCorridor);
  ToolRun run = Levels("check " + (folder / "good.txt").string() + " --budget 2");
  EXPECT_EQ(run.status, 0) << run.output;
  // The man starts two cells from the crate: one walk in lower case, then two pushes in capitals.
  EXPECT_TRUE(Contains(run.output, "level 1 (limit 3000): solvable in 3 steps: rRR")) << run.output;
  EXPECT_TRUE(Contains(run.output, "2 of 2 levels pass")) << run.output;

  // Level 1 needs 3 steps but is allowed 2, level 2 has its crate stuck, level 3 has two goals for
  // one crate, and level 4 is sound. The limit line belongs to the first level alone; the next is
  // back at 3000.
  WriteText(folder / "bad.txt", std::string("; vek limit 2\n") + kRoom + "\n" + kStuck + "\n######\n#@$..#\n######\n\n" + kRoom);
  // The option comes before the file here and after it in the run above: both orders must work.
  run = Levels("check --budget 2 " + (folder / "bad.txt").string());
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_TRUE(Contains(run.output, "level 1 (limit 2): FAILS: no solution within its limit")) << run.output;
  EXPECT_TRUE(Contains(run.output, "level 2 (limit 3000): FAILS: no solution within its limit")) << run.output;
  EXPECT_TRUE(Contains(run.output, "level 3 (limit 3000): FAILS: goals and crates differ in number")) << run.output;
  EXPECT_TRUE(Contains(run.output, "1 of 4 levels pass")) << run.output;

  // A level set's records by the layout rules, the tile codes among them.
  BoardGrid manFacingDown = GridFromRows({"", "011111", "016431", "011111"});
  // Replaces the 6 at column 2, row 2 with another tile for the man, so the two records differ in
  // one cell and just the second may fail.
  manFacingDown[CellIndex(2, 2)] = TILE_MAN_DOWN;
  WriteBytes(folder / "set.vek", Joined({LevelRecordBytes(20, GridFromRows({"", "011111", "016431", "011111"})),
                                         LevelRecordBytes(20, manFacingDown)}));
  run = Levels("check " + (folder / "set.vek").string());
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_TRUE(Contains(run.output, "level 1 (limit 20): solvable in 1 step: R")) << run.output;
  EXPECT_TRUE(Contains(run.output, "level 2 (limit 20): FAILS: tile codes other than 0 to 6")) << run.output;
}

TEST(LevelTool, CheckReplaysTheSolutionALevelCarriesAndTellsUndecidedFromFailing) {
  TempFolder folder;
  // The shipped catalogue: every level proved by its own solution, at once.
  ASSERT_EQ(Levels("export --builtin -o " + (folder / "all.txt").string()).status, 0);
  // The budget is far too small for the solver on level 100, as the end of this test shows, so a
  // pass here has to come from replaying the moves in the text.
  ToolRun run = Levels("check " + (folder / "all.txt").string() + " --budget 0.001");
  EXPECT_EQ(run.status, 0) << run.output;
  // The line end right after "pass" rules out a count of failed or undecided levels behind it.
  EXPECT_TRUE(Contains(run.output, "100 of 100 levels pass\n")) << run.output;
  EXPECT_TRUE(Contains(run.output, "level 100 (limit ")) << run.output;
  EXPECT_TRUE(Contains(run.output, "by the solution it carries")) << run.output;

  // Walks written as pushes and pushes as walks are still the game's steps; a solution that runs past
  // the limit, is blocked, or leaves a crate off its goal proves nothing, and the solver decides.
  const std::string room = "; vek limit 5\n#######\n#@ $ .#\n#######\n";
  const std::string last = (folder / "last.txt").string();
  // Level 1 is right but for its letter case. In level 2 the crate is home after 3 steps and the
  // fourth runs on against the wall; level 3 starts by walking up into a wall; level 4 stops with
  // the crate one cell short. Level 5 has a right solution of 3 steps under a limit of 2.
  WriteText(folder / "moves.txt", room + "RrR\n\n" + room + "rrRR\n\n" + room + "uRR\n\n" + room + "rR\n\n" +
                                      "; vek limit 2\n#######\n#@ $ .#\n#######\nrRR\n");
  run = Levels("check " + (folder / "moves.txt").string() + " --budget 2");
  // A wrong solution alone fails no level: the solver rescues levels 2 to 4. Level 5 cannot be
  // done in 2 steps at all, and it alone sets the status to 1.
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_TRUE(Contains(run.output, "level 1 (limit 5): solvable in 3 steps by the solution it carries\n")) << run.output;
  EXPECT_TRUE(Contains(run.output, "level 2 (limit 5): its solution does not solve it within its limit; solvable in 3 steps: rRR"))
      << run.output;
  EXPECT_TRUE(Contains(run.output, "level 3 (limit 5): its solution does not solve it within its limit; solvable in 3")) << run.output;
  EXPECT_TRUE(Contains(run.output, "level 4 (limit 5): its solution does not solve it within its limit; solvable in 3")) << run.output;
  EXPECT_TRUE(Contains(run.output, "level 5 (limit 2): its solution does not solve it within its limit; FAILS: no solution"))
      << run.output;
  EXPECT_TRUE(Contains(run.output, "4 of 5 levels pass, 1 fail\n")) << run.output;

  // A level the solver cannot decide in its budget is undecided, not failing: exit status 3.
  const std::string text = ReadText(folder / "all.txt");
  std::string level100 = text.substr(text.rfind("Title:"));
  // The search starts before the final line end and so finds the one that closes the line above
  // the moves: from "#\nrR\n" it keeps "#\n". With the moves left in, the replay would decide the
  // level and the solver would never run short.
  level100 = level100.substr(0, level100.rfind('\n', level100.size() - 2) + 1);  // without its moves
  WriteText(folder / "last.txt", level100);
  run = Levels("check " + last + " --budget 0.001");
  EXPECT_EQ(run.status, 3) << run.output;
  EXPECT_TRUE(Contains(run.output, "UNDECIDED: not decided within 0.001 s")) << run.output;
  EXPECT_TRUE(Contains(run.output, "0 of 1 level pass, 1 undecided\n")) << run.output;
  WriteText(folder / "both.txt", level100 + "\n" + kStuck);
  EXPECT_EQ(Levels("check " + (folder / "both.txt").string() + " --budget 0.001").status, 1) << "a failure outweighs";
}

TEST(LevelTool, NoOutputIsEverTheInputWhateverItsName) {
  TempFolder folder;
  WriteText(folder / "c.txt", kRoom);
  WriteBytes(folder / "set.vek", LevelRecordBytes(20, GridFromRows({"", "011111", "016431", "011111"})));
  // The path sub/../c.txt leads to c.txt only if sub exists.
  std::filesystem::create_directory(folder / "sub");
  std::filesystem::create_symlink(folder / "c.txt", folder / "link.txt");
  // A hard link is a full name of its own, and no tidying of the path leads back to set.vek. Only
  // the identity of the file on disk gives it away.
  std::filesystem::create_hard_link(folder / "set.vek", folder / "hard.vek");
  const std::string f = folder.path().string();
  const std::string cases[] = {
      "import " + f + "/c.txt -o " + f + "/c.txt",
      "import " + f + "/c.txt -o " + f + "/sub/../c.txt",
      "import " + f + "/c.txt -o " + f + "//./c.txt",
      "import " + f + "/c.txt -o " + f + "/link.txt",
      "import " + f + "/link.txt -o " + f + "/c.txt",
      "export " + f + "/set.vek -o " + f + "/set.vek",
      "export " + f + "/set.vek -o " + f + "/hard.vek",
  };
  // Taken before the first run and compared after each one, so a damaged input is pinned on the
  // command that did it.
  const Bytes text = ReadBytes(folder / "c.txt"), set = ReadBytes(folder / "set.vek");
  for (const std::string& arguments : cases) {
    const ToolRun run = Levels(arguments);
    EXPECT_EQ(run.status, 1) << arguments << "\n" << run.output;
    EXPECT_TRUE(Contains(run.output, "is the input file")) << arguments << "\n" << run.output;
    EXPECT_EQ(ReadBytes(folder / "c.txt"), text) << arguments;
    EXPECT_EQ(ReadBytes(folder / "set.vek"), set) << arguments;
    // Replacing the output by renaming a new file over it would leave a plain file where the link
    // was.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.txt")) << arguments;
  }
  // Both names must still share one file; a fresh file put under either name would bring the count
  // down to 1.
  EXPECT_EQ(std::filesystem::hard_link_count(folder / "set.vek"), 2u);

  // Standard output sent into the input, appended to or opened in place, is the input as well.
  const std::string into_input[] = {
      "import " + f + "/c.txt -o - >> " + f + "/c.txt",
      "export " + f + "/set.vek >> " + f + "/set.vek",
      "export " + f + "/set.vek -o - 1<> " + f + "/hard.vek",
  };
  // These redirections open the input without emptying it. A plain ">" would have the shell empty
  // the file before the tool could look at it.
  for (const std::string& arguments : into_input) {
    // Levels will not do here: it joins the error stream to the output, which is the input file in
    // these cases. The reason goes to a file of its own, started afresh for each command.
    const int status = std::system((std::string(VEK_LEVELS) + " " + arguments + " 2> " + f + "/why").c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << arguments;
    EXPECT_TRUE(Contains(ReadText(folder / "why"), "cannot write standard output: it is the input file")) << arguments;
    EXPECT_EQ(ReadBytes(folder / "c.txt"), text) << arguments;
    EXPECT_EQ(ReadBytes(folder / "set.vek"), set) << arguments;
  }

  // "-o -": the file on standard output, what the tool says on the other stream.
  FILE* pipe = ::popen((std::string(VEK_LEVELS) + " import " + f + "/c.txt -o - 2>/dev/null").c_str(), "r");
  ASSERT_TRUE(pipe);
  // Room for two records where one is expected, so that surplus output shows up as a wrong size
  // and is not cut off unseen.
  Bytes out(2 * LEVEL_RECORD_BYTES);
  out.resize(std::fread(out.data(), 1, out.size(), pipe));
  EXPECT_EQ(::pclose(pipe), 0);
  ASSERT_EQ(out.size(), LEVEL_RECORD_BYTES);
  EXPECT_EQ(DecodeLevelRecord(out, {}).record->stepLimit, 3000);
  const ToolRun text_out = Levels("export " + f + "/set.vek -o -");
  EXPECT_EQ(text_out.status, 0);
  // A search from the back that may start no later than position 0 can match only at the very
  // beginning, so this asks whether the output starts with the title.
  EXPECT_EQ(text_out.output.rfind("Title: 第1关\n", 0), 0u) << text_out.output;
}

TEST(LevelTool, WrongUseAndFilesItCannotUseFailWithAReason) {
  TempFolder folder;
  WriteText(folder / "notes.txt", "no levels in here\n");
  BoardGrid foreign{};
  // One code beyond the tile range in an otherwise zero board. Alone in a file it keeps the file
  // from being taken for a level set.
  foreign[5] = 99;
  WriteBytes(folder / "foreign.vek", LevelRecordBytes(20, foreign));
  WriteText(folder / "c.txt", kRoom);
  WriteBytes(folder / "empty.vek", {});
  // The zero is the third byte, and the message counts from 1.
  WriteBytes(folder / "zero.txt", {'#', '#', 0, '#', '#', '#', '#', '#'});
  // A UTF-16 byte order mark, then characters with a zero as their second byte. The encoding must
  // be named as the reason, not the zero bytes.
  WriteBytes(folder / "wide.txt", {0xFF, 0xFE, '#', 0, '#', 0, '#', 0});
  // Starts with a good level and passes 16 MiB by just the length of that level, so the size is
  // the only ground for refusing it.
  WriteText(folder / "large.txt", std::string(kRoom) + std::string(16 * 1024 * 1024, '\n'));
  // The same bad board behind a good record: now the file counts as a level set, and the tool can
  // name the record, the cell and the code.
  WriteBytes(folder / "damaged.vek", Joined({LevelRecordBytes(20, GridFromRows({"", "011111", "016431", "011111"})),
                                             LevelRecordBytes(20, foreign)}));
  const std::string c = (folder / "c.txt").string();
  // Status 2 is for a command line that makes no sense, 1 for a file that cannot be used. The text
  // in said need only occur somewhere in the output.
  struct Case {
    std::string arguments;
    int status;
    std::string said;
  } cases[] = {
      {"", 2, "no command"},
      {"convert " + c, 2, "unknown command convert"},
      {"import " + c, 2, "import needs a collection and -o SET.vek"},
      {"import " + c + " -o x.vek --limit 0", 2, "--limit takes auto or a number from 1 to 3000, not '0'"},
      {"import " + c + " -o x.vek --limit 3001", 2, "not '3001'"},
      {"check " + c + " --budget soon", 2, "--budget takes a number of seconds above 0, not 'soon'"},
      {"check " + c + " --frobnicate", 2, "unknown option --frobnicate"},
      {"check " + c + " " + c, 2, "one file at a time"},
      {"export --builtin " + c, 2, "export takes one .vek file or --builtin"},
      {"check " + c + " --limit 20", 2, "--limit is for import"},
      {"check " + c + " -o out.txt", 2, "check writes no file"},
      {"import --builtin -o x.vek", 2, "--builtin is for export"},
      {"export", 2, "export takes one .vek file or --builtin"},
      {"check " + (folder / "missing.txt").string(), 1, (folder / "missing.txt").string() + ": No such file or directory"},
      {"check " + folder.path().string(), 1, folder.path().string()},
      {"check " + (folder / "notes.txt").string(), 1, "notes.txt: a text with no level in it"},
      {"export " + (folder / "foreign.vek").string(), 1, "foreign.vek: not a level set, a saved game or a text collection"},
      {"check " + (folder / "empty.vek").string(), 1, "empty.vek: an empty file"},
      {"import " + (folder / "foreign.vek").string() + " -o x.vek", 1, "not a level set"},
      {"import " + (folder / "c.txt").string() + " -o " + (folder / "no" / "x.vek").string(), 1,
       "cannot write " + (folder / "no" / "x.vek").string() + ": No such file or directory"},
      {"import " + c + " -o " + folder.path().string(), 1, "cannot write " + folder.path().string() + ": a folder, not a file"},
      {"check " + folder.path().string(), 1, folder.path().string() + ": a folder, not a file"},
      {"check /dev/null", 1, "/dev/null: not a regular file"},
      {"import " + c + " -o /dev/null", 1, "cannot write /dev/null: not a regular file (-o - writes to standard output)"},
      {"check " + (folder / "zero.txt").string(), 1, "zero.txt: not text: byte 3 is a zero byte"},
      {"check " + (folder / "wide.txt").string(), 1, "wide.txt: UTF-16 text; a collection is read as UTF-8"},
      {"check " + (folder / "large.txt").string(), 1, "large.txt: larger than 16 MiB, the most the game reads as a collection"},
      {"check " + (folder / "damaged.vek").string(), 1,
       "damaged.vek: record 2 is damaged: cell 5 holds the tile code 99, not one of 0 to 13"},
  };
  for (const Case& k : cases) {
    const ToolRun run = Levels(k.arguments);
    EXPECT_EQ(run.status, k.status) << k.arguments << "\n" << run.output;
    EXPECT_TRUE(Contains(run.output, k.said)) << k.arguments << "\n" << run.output;
    // The tool's own English throughout: nothing but ASCII beyond the names of the files.
    std::string words = run.output;
    // The folder's path depends on the machine and may hold letters beyond ASCII, so every
    // occurrence is cut out before the check. Each cut shortens the text, which ends the search.
    for (const std::string& name : {folder.path().string()})
      for (std::size_t at; (at = words.find(name)) != std::string::npos;) words.erase(at, name.size());
    // Where plain char is signed, a byte from 0x80 up would be negative and slip under the bound,
    // hence the cast.
    EXPECT_TRUE(std::all_of(words.begin(), words.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; }))
        << k.arguments << "\n" << run.output;
    if (k.status == 2) {
      EXPECT_TRUE(Contains(run.output, "usage: vek-levels import|export|check FILE")) << run.output;
      // Two lines at most: the reason and the usage.
      EXPECT_LT(std::count(run.output.begin(), run.output.end(), '\n'), 3) << "a short usage line\n" << run.output;
    }
  }
  WriteBytes(folder / "set.vek", LevelRecordBytes(20, GridFromRows({"", "011111", "016431", "011111"})));
  // The set itself is well formed; it is refused because import takes text only.
  const ToolRun reimport = Levels("import " + (folder / "set.vek").string() + " -o " + (folder / "x.vek").string());
  EXPECT_EQ(reimport.status, 1);
  EXPECT_TRUE(Contains(reimport.output, "not a text collection")) << reimport.output;

  const ToolRun version = Levels("--version");
  EXPECT_EQ(version.status, 0);
  // Only the start is fixed, so the number after the point can change without touching the test.
  EXPECT_EQ(version.output.rfind("vek-levels 1.", 0), 0u) << version.output;

  const ToolRun help = Levels("--help");
  // Asking for help is a success, though the same usage text after a wrong command comes with
  // status 2.
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.output.rfind("usage: vek-levels import", 0), 0u) << help.output;
}

// The tool takes a file for what the game takes it for: a collection by its text whatever its name,
// and a file of no level only as text when its name says so.
TEST(LevelTool, TakesAFileForWhatTheGameTakesItFor) {
  TempFolder folder;
  WriteText(folder / "room.levels", kRoom);
  WriteText(folder / "notes", "no levels in here\n");
  // The same words as in the file before, so only the name can change the answer. The ending in
  // capitals must count as well.
  WriteText(folder / "notes.TXT", "no levels in here\n");
  const ToolRun room = Levels("export " + (folder / "room.levels").string());
  EXPECT_EQ(room.status, 0) << room.output;
  // The spaces of the room come out as dashes, the export's sign for floor.
  EXPECT_TRUE(Contains(room.output, "#@-$-.#")) << room.output;
  EXPECT_TRUE(Contains(Levels("check " + (folder / "notes").string()).output, "notes: not a level set, a saved game"));
  EXPECT_TRUE(Contains(Levels("check " + (folder / "notes.TXT").string()).output, "notes.TXT: a text with no level in it"));
}

}  // namespace
