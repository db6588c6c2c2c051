/*
 * Checks how the system information tool is found and started, from the bytes stored in the
 * registry to the launch or the message. Most tests are tables: a row gives the stored values and
 * the files and programs that exist, and then the exact trace expected. The code under test talks
 * to a recorder wrapped around an in-memory registry, and to recorded services in place of real
 * file tests, launches and messages. Further tables check the folder rule and the reading of a
 * single value on their own, and the last tests check the in-memory registry that the others rest
 * on.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "about/sysinfo.h"
#include "about/tests/registry_memory.h"
#include "tests/support/launcher_fakes.h"

namespace {

using velistra::GetKeyValue;
using velistra::KeyValueResult;
using velistra::kHkeyLocalMachine;
using velistra::MemoryRegistry;
using velistra::fakes::RecordingRegistry;
using velistra::fakes::RecordingServices;
using Bytes = std::vector<std::uint8_t>;

// The first place looked at; its "PATH" value names the program itself. The second place, below,
// holds only a folder in "MSINFO", to which the program's file name is added.
const std::string kLocation1 = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const std::string kLocation2 = "SOFTWARE\\Microsoft\\Shared Tools Location";
// This differs from kFolderTool in letter case only, so the recorded launch tells which of the two
// locations the path came from.
const std::string kTool = "C:\\Program Files\\Common Files\\Microsoft Shared\\MSInfo\\msinfo32.exe";
const std::string kFolder = "C:\\Program Files\\Common Files\\Microsoft Shared\\MSInfo";
// Built from kFolder, so it has to stay below it: constants of one file are initialized from top
// to bottom.
const std::string kFolderTool = kFolder + "\\MSINFO32.EXE";
const char *const kMessage = "Le informazioni sul sistema non sono attualmente disponibili.";

// As the registry stores it, in UTF-16, without a terminating NUL.
Bytes Text(const std::string &text) {
    return velistra::fakes::StoredText(text);
}

// The terminator is one UTF-16 code unit, so two zero bytes are added: "abc" takes 6 bytes without
// it and 8 with it.
Bytes TextWithNul(const std::string &text) {
    Bytes bytes = Text(text);
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

const Bytes kNul = {0, 0};  // a text that is only its terminating NUL

// Lowest byte first, as a DWORD is stored: 261 is 0x0105 and gives 05 01 00 00. Each cast keeps
// the low eight bits of the shifted number.
Bytes Dword(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

// One value to put below HKEY_LOCAL_MACHINE before the run; the root is not part of a row because
// the test uses that one throughout.
struct StoredValue {
    std::string Key;
    std::string Name;
    std::uint32_t Type;
    Bytes Data;
};

// Fixes the key and value name that are looked up first, so a row varies only in type and bytes. A
// row that needs another value name there spells out the whole StoredValue.
StoredValue Location1(std::uint32_t type, Bytes data) {
    return {kLocation1, "PATH", type, std::move(data)};
}

StoredValue Location2(std::uint32_t type, Bytes data) {
    return {kLocation2, "MSINFO", type, std::move(data)};
}

// ---- StartSysInfo ---------------------------------------------------------

struct StartCase {
    // Becomes the last part of the test's name, so it must be unique within its table and made of
    // letters, digits and underscores, or GoogleTest rejects it.
    const char *Name;
    // Both locations can be filled at once; a row then shows which one is used, and whether the
    // second is left alone.
    std::vector<StoredValue> Values;
    std::vector<std::string> Files;     // ordinary files that exist
    // Kept apart from Files, so a file can exist and still fail to start. Rows for location 1 can
    // leave Files empty, as that path is launched without a file test.
    std::vector<std::string> Programs;  // paths that start when launched
    // Makes the file test itself fail, which is not the same as answering that the file is
    // missing. Either way nothing is launched and the message is shown.
    bool FileTestFails;
    // What must happen:
    std::vector<std::string> Opened;  // keys opened (or tried), in order
    // The paths asked about, in order. An empty list in a row for location 2 means that the folder
    // was refused before the disk was looked at.
    std::vector<std::string> FileTests;
    // Attempts, including those that fail: a program that does not start is listed here and the
    // message is expected as well.
    std::vector<std::string> Launches;
    // True stands for exactly one message with the text of kMessage, false for none at all.
    bool Message;
};

// GoogleTest prints a failing row with this operator; without it the row would appear as a dump of
// its bytes. It has to stay in the namespace of StartCase to be found.
std::ostream &operator<<(std::ostream &out, const StartCase &c) {
    return out << c.Name;
}

class StartSysInfoTest : public testing::TestWithParam<StartCase> {};

// Builds the registry and the services from the row, runs once, and compares everything recorded
// with the row. Lists are compared whole, so an extra, missing or reordered call fails as well.
TEST_P(StartSysInfoTest, LaunchesOrShowsTheMessage) {
    const StartCase &c = GetParam();
    MemoryRegistry memory;
    // Rows without values still start from a registry that has the parent key. The results do not
    // depend on it, as OpenKey looks up the whole path and reports a missing parent and a missing
    // last key alike.
    memory.CreateKey(kHkeyLocalMachine, "SOFTWARE\\Microsoft");
    for (const StoredValue &value : c.Values) {
        memory.SetValue(kHkeyLocalMachine, value.Key, value.Name, value.Type, value.Data);
    }
    // The code under test gets the recorder, not the memory behind it, so that its opens and
    // closes can be compared with the row.
    RecordingRegistry registry(memory);
    RecordingServices services;
    // The services have to be filled before the run, since they answer from these sets while it
    // goes on.
    services.Files.insert(c.Files.begin(), c.Files.end());
    services.Programs.insert(c.Programs.begin(), c.Programs.end());
    services.FileTestFails = c.FileTestFails;

    velistra::StartSysInfo(registry, services.Services());

    // The order matters: location 1 comes first, and location 2 may appear only in rows where
    // location 1 could not be read.
    EXPECT_EQ(registry.OpenedNames(), c.Opened);
    // Every open is checked, the failed ones included, as a request for too many rights would be
    // wrong even on a key that is missing.
    for (const velistra::fakes::OpenCall &open : registry.Opens()) {
        EXPECT_EQ(open.Root, kHkeyLocalMachine) << open.Name;
        EXPECT_EQ(open.Options, 0u) << open.Name;
        // The number is written out, so a change to the rights asked for shows up here even if the
        // named constant changes along with it.
        EXPECT_EQ(open.Access, 0x20019u) << open.Name << ": read access only";
    }
    EXPECT_EQ(registry.KeysLeftOpen(), 0u);
    // Counted a second time in the store itself: a handle is gone from there only when the close
    // really reached it.
    EXPECT_EQ(memory.OpenKeyCount(), 0u);
    EXPECT_EQ(registry.StrayCalls(), 0);
    EXPECT_EQ(services.FileTests, c.FileTests);
    EXPECT_EQ(services.Launches, c.Launches);
    if (c.Message) {
        // Comparing the whole list also catches a message that is shown twice.
        EXPECT_EQ(services.Messages, std::vector<std::string>{kMessage});
    } else {
        EXPECT_TRUE(services.Messages.empty());
    }
}

// One character more than the 1,024 that a read takes, and 2,050 bytes as stored. Location 1 then
// counts as not read, and location 2 gets its turn.
const Bytes kTooLong = Text(std::string(1025, 'x'));
// Fills the buffer, no NUL.
const std::string kLongest = "C:\\" + std::string(1017, 'p') + ".exe";

// Location 2 is tried only when location 1 cannot be read: its key or value is missing, or its
// data is too long. Once location 1 has given an answer, even a useless one such as a lone NUL, no
// bytes, another type or an oversized number, the run ends with the message, although location 2
// would work in those rows. A failed launch does not lead on to location 2 either. The longest
// text is 3 + 1,017 + 4 = 1,024 characters, which just fits.
INSTANTIATE_TEST_SUITE_P(
    Locations, StartSysInfoTest,
    testing::Values(
        // The tool lies under "C:\Program Files\...": only a read-only open of
        // the key below HKEY_LOCAL_MACHINE is granted, and the path is launched
        // whole as the program.
        StartCase{"Location1Launched",
                  {Location1(velistra::kRegSz, TextWithNul(kTool)),
                   Location2(velistra::kRegSz, TextWithNul(kFolder))},
                  {kFolderTool},
                  {kTool, kFolderTool},
                  false,
                  {kLocation1},
                  {},
                  {kTool},
                  false},
        StartCase{"Location1NamesNoProgram",
                  {Location1(velistra::kRegSz, TextWithNul("C:\\Nowhere\\msinfo32.exe")),
                   Location2(velistra::kRegSz, TextWithNul(kFolder))},
                  {kFolderTool},
                  {kFolderTool},
                  false,
                  {kLocation1},
                  {},
                  {"C:\\Nowhere\\msinfo32.exe"},
                  true},
        StartCase{"Location2FolderWithTool",
                  {Location2(velistra::kRegSz, TextWithNul(kFolder))},
                  {kFolderTool},
                  {kFolderTool},
                  false,
                  {kLocation1, kLocation2},
                  {kFolderTool},
                  {kFolderTool},
                  false},
        StartCase{"Location2FolderWithoutTool",
                  {Location2(velistra::kRegSz, TextWithNul(kFolder))},
                  {},
                  {kFolderTool},
                  false,
                  {kLocation1, kLocation2},
                  {kFolderTool},
                  {},
                  true},
        StartCase{"Location1KeyWithoutValue",
                  {{kLocation1, "OTHER", velistra::kRegSz, TextWithNul(kTool)},
                   Location2(velistra::kRegSz, TextWithNul(kFolder))},
                  {kFolderTool},
                  {kFolderTool},
                  false,
                  {kLocation1, kLocation2},
                  {kFolderTool},
                  {kFolderTool},
                  false},
        StartCase{"NeitherLocation", {}, {}, {}, false, {kLocation1, kLocation2}, {}, {}, true},
        StartCase{"TextWithoutNul",
                  {Location1(velistra::kRegSz, Text(kTool))},
                  {},
                  {kTool},
                  false,
                  {kLocation1},
                  {},
                  {kTool},
                  false},
        StartCase{"TextFillingTheBuffer",
                  {Location1(velistra::kRegSz, Text(kLongest))},
                  {},
                  {kLongest},
                  false,
                  {kLocation1},
                  {},
                  {kLongest},
                  false},
        StartCase{"AccentedText",
                  {Location1(velistra::kRegSz, TextWithNul("C:\\Perch\u00E8\\msinfo32.exe"))},
                  {},
                  {"C:\\Perch\u00E8\\msinfo32.exe"},
                  false,
                  {kLocation1},
                  {},
                  {"C:\\Perch\u00E8\\msinfo32.exe"},
                  false},
        // The empty path names no program file: nothing is launched.
        StartCase{
            "Location1OnlyNulLaunchesNothing",
            {Location1(velistra::kRegSz, kNul), Location2(velistra::kRegSz, TextWithNul(kFolder))},
            {kFolderTool},
            {kFolderTool},
            false,
            {kLocation1},
            {},
            {},
            true},
        StartCase{
            "Location1ZeroBytes",
            {Location1(velistra::kRegSz, {}), Location2(velistra::kRegSz, TextWithNul(kFolder))},
            {kFolderTool},
            {kFolderTool},
            false,
            {kLocation1},
            {},
            {},
            true},
        StartCase{"Location2ZeroBytes",
                  {Location2(velistra::kRegSz, {})},
                  {kFolderTool},
                  {kFolderTool},
                  false,
                  {kLocation1, kLocation2},
                  {},
                  {},
                  true},
        StartCase{"Location1TooLongForTheBuffer",
                  {Location1(velistra::kRegSz, kTooLong),
                   Location2(velistra::kRegSz, TextWithNul(kFolder))},
                  {kFolderTool},
                  {kFolderTool},
                  false,
                  {kLocation1, kLocation2},
                  {kFolderTool},
                  {kFolderTool},
                  false},
        StartCase{"Location1OtherType",
                  {Location1(velistra::kRegExpandSz, TextWithNul(kTool)),
                   Location2(velistra::kRegSz, TextWithNul(kFolder))},
                  {kFolderTool},
                  {kTool, kFolderTool},
                  false,
                  {kLocation1},
                  {},
                  {},
                  true},
        // A number too long for 32 bits is an error inside the trap: the
        // message, and location 2 is not tried.
        StartCase{"Location1DwordTooLong",
                  {Location1(velistra::kRegDword, Bytes(8, 0xFF)),
                   Location2(velistra::kRegSz, TextWithNul(kFolder))},
                  {kFolderTool},
                  {kFolderTool},
                  false,
                  {kLocation1},
                  {},
                  {},
                  true},
        StartCase{"FileTestFails",
                  {Location2(velistra::kRegSz, TextWithNul(kFolder))},
                  {kFolderTool},
                  {kFolderTool},
                  true,
                  {kLocation1, kLocation2},
                  {kFolderTool},
                  {},
                  true},
        StartCase{"Location2LaunchFails",
                  {Location2(velistra::kRegSz, TextWithNul(kFolder))},
                  {kFolderTool},
                  {},
                  false,
                  {kLocation1, kLocation2},
                  {kFolderTool},
                  {kFolderTool},
                  true}),
    [](const testing::TestParamInfo<StartCase> &info) { return std::string(info.param.Name); });

// The folder of location 2 must be one of its own: an empty or relative text
// would find "\MSINFO32.EXE" wherever the current drive and folder are.
using namespace std::string_literals;
// The s suffix keeps what follows the NUL; built from a plain literal, the string would end there.
// The text ends in ".exe", so its ending alone would let it pass, while the system would start
// "C:\Tools\msinfo32.exe".
const std::string kNulInPath = "C:\\Tools\\msinfo32.exe\0 C:\\Other\\x.exe"s;
// TextWithNul adds a second NUL, and reading drops only the last one, so this one stays in the
// folder. With "\MSINFO32.EXE" added, the system would still see just "C:\Tools\planted.exe".
const std::string kNulInFolder = "C:\\Tools\\planted.exe\0"s;
// In the refused rows the joined path exists and would start, so nothing but the check on the text
// holds it back. The check has to look at the folder before the file name is added: "C:" alone is
// refused, yet joined it reads "C:\MSINFO32.EXE" and looks like a proper path. The network share
// is the row that must pass, which shows that two leading backslashes are not mistaken for a path
// on the current drive.
INSTANTIATE_TEST_SUITE_P(
    FolderTexts, StartSysInfoTest,
    testing::Values(StartCase{"Location2EmptyFolderLaunchesNothing",
                              {Location2(velistra::kRegSz, kNul)},
                              {"\\MSINFO32.EXE"},
                              {"\\MSINFO32.EXE"},
                              false,
                              {kLocation1, kLocation2},
                              {},
                              {},
                              true},
                    StartCase{"Location2RelativeFolderLaunchesNothing",
                              {Location2(velistra::kRegSz, TextWithNul("MSInfo"))},
                              {"MSInfo\\MSINFO32.EXE"},
                              {"MSInfo\\MSINFO32.EXE"},
                              false,
                              {kLocation1, kLocation2},
                              {},
                              {},
                              true},
                    StartCase{"Location2DriveWithoutRootLaunchesNothing",
                              {Location2(velistra::kRegSz, TextWithNul("C:"))},
                              {"C:\\MSINFO32.EXE"},
                              {"C:\\MSINFO32.EXE"},
                              false,
                              {kLocation1, kLocation2},
                              {},
                              {},
                              true},
                    StartCase{
                        "Location2NetworkShareLaunched",
                        {Location2(velistra::kRegSz, TextWithNul("\\\\server\\tools\\MSInfo"))},
                        {"\\\\server\\tools\\MSInfo\\MSINFO32.EXE"},
                        {"\\\\server\\tools\\MSInfo\\MSINFO32.EXE"},
                        false,
                        {kLocation1, kLocation2},
                        {"\\\\server\\tools\\MSInfo\\MSINFO32.EXE"},
                        {"\\\\server\\tools\\MSInfo\\MSINFO32.EXE"},
                        false},
                    // A NUL inside the data: the system would see the path end there.
                    StartCase{"Location1NulInsideLaunchesNothing",
                              {Location1(velistra::kRegSz, TextWithNul(kNulInPath))},
                              {},
                              {kNulInPath, "C:\\Tools\\msinfo32.exe"},
                              false,
                              {kLocation1},
                              {},
                              {},
                              true},
                    StartCase{"Location2NulInsideLaunchesNothing",
                              {Location2(velistra::kRegSz, TextWithNul(kNulInFolder))},
                              {kNulInFolder + "\\MSINFO32.EXE"},
                              {kNulInFolder + "\\MSINFO32.EXE"},
                              false,
                              {kLocation1, kLocation2},
                              {},
                              {},
                              true}),
    [](const testing::TestParamInfo<StartCase> &info) { return std::string(info.param.Name); });

// Only a program file is launched, whatever the path holds: Windows would run
// a script through the command shell, which expands %VAR% and reads & and ^.
// Every path here would start if launched.
StartCase Location1Refused(const char *name, const std::string &path) {
    // The fields follow the order of StartCase, two to a line: Files is empty and Programs holds
    // the path, so the launch would succeed if it were tried. The empty Launches shows that it is
    // not, and location 2 is not opened instead.
    return {name,  {Location1(velistra::kRegSz, TextWithNul(path))},
            {},    {path},
            false, {kLocation1},
            {},    {},
            true};
}

// The counterpart of Location1Refused with the same registry and programs; only the launch and the
// absent message differ.
StartCase Location1Launched(const char *name, const std::string &path) {
    return {name,  {Location1(velistra::kRegSz, TextWithNul(path))},
            {},    {path},
            false, {kLocation1},
            {},    {path},
            false};
}

// What counts is the very end of the path: ".exe" in any mix of ASCII upper and lower case.
// "x.exe.bat" therefore fails, and so do "x.exe." and "x.exe ", whose last dot or blank Windows
// itself would drop from a file name. Fullwidth letters are not folded to ASCII. In the last row
// both the literal folder and the one with the variable expanded hold the tool, so an expansion
// would show as a different path in the file test and the launch.
INSTANTIATE_TEST_SUITE_P(
    ProgramFiles, StartSysInfoTest,
    testing::Values(
        Location1Refused("Batch", "C:\\t\\x.bat"),
        Location1Refused("CommandScript", "C:\\t\\x.cmd"),
        Location1Refused("ComProgram", "C:\\t\\x.com"),
        Location1Refused("Shortcut", "C:\\t\\x.lnk"),
        Location1Refused("ExeThenBatch", "C:\\t\\x.exe.bat"),
        Location1Refused("VariableInBatchName", "C:\\t\\p%PROCESSOR_ARCHITECTURE%.bat"),
        Location1Refused("AmpersandInScriptName", "C:\\t\\a&calc.cmd"),
        Location1Refused("CaretInScriptName", "C:\\t\\a^&b.bat"),
        Location1Refused("NoExtension", "C:\\t\\msinfo32"),
        Location1Refused("ExeThenDot", "C:\\t\\x.exe."),
        Location1Refused("ExeThenBlank", "C:\\t\\x.exe "),
        Location1Refused("FullwidthExtension", "C:\\t\\x\uFF0E\uFF45\uFF58\uFF45"),
        Location1Launched("UpperCaseExe", "C:\\T\\X.EXE"),
        Location1Launched("MixedCaseExe", "C:\\t\\x.ExE"),
        // No shell: these characters are part of the program's name.
        Location1Launched("ShellCharactersInAProgramName",
                          "C:\\t\\p%PROCESSOR_ARCHITECTURE%&^.exe"),
        StartCase{
            "Location2ShellCharactersInTheFolder",
            {Location2(velistra::kRegSz, TextWithNul("C:\\t\\p%PROCESSOR_ARCHITECTURE%&^"))},
            {"C:\\t\\p%PROCESSOR_ARCHITECTURE%&^\\MSINFO32.EXE", "C:\\t\\pAMD64\\MSINFO32.EXE"},
            {"C:\\t\\p%PROCESSOR_ARCHITECTURE%&^\\MSINFO32.EXE", "C:\\t\\pAMD64\\MSINFO32.EXE"},
            false,
            {kLocation1, kLocation2},
            {"C:\\t\\p%PROCESSOR_ARCHITECTURE%&^\\MSINFO32.EXE"},
            {"C:\\t\\p%PROCESSOR_ARCHITECTURE%&^\\MSINFO32.EXE"},
            false}),
    [](const testing::TestParamInfo<StartCase> &info) { return std::string(info.param.Name); });

// The path launched is the one stored, character for character: a fullwidth
// letter or backslash is never read as its ASCII look-alike, which names
// another file (beside every path here lies the look-alike's program).
const std::string kFullwidthX = "C:\\t\\\uFF58.exe";
// The character after the colon is U+FF3C, not a backslash, so the text has no root. Read as ASCII
// it would become "C:\x.exe".
const std::string kFullwidthBackslash = "C:\uFF3Cx.exe";
const std::string kFullwidthFolder = "C:\uFF3Ct3";
// The file that would be found if either fullwidth folder were turned into ASCII. Rows list it as
// existing and startable, so such a conversion could not go unnoticed.
const std::string kLookAlikeFolderTool = "C:\\t3\\MSINFO32.EXE";
// The two literals join into one text: "C:\", a fullwidth t and a 3. Unlike kFullwidthFolder it
// has a real root, so it passes the folder check and gets as far as the file test.
const std::string kFullwidthLetterFolder =
    "C:\\\uFF54"
    "3";
// The first row lets both programs start, so the recorded path decides. In the second only the
// look-alike would start: the launch of the stored text must fail and bring the message. In the
// third the folder is refused before any file test, although its tool exists. In the fourth the
// file test is asked about the stored path, finds nothing there, and no launch follows.
INSTANTIATE_TEST_SUITE_P(
    StoredCharacters, StartSysInfoTest,
    testing::Values(StartCase{"Location1FullwidthLetter",
                              {Location1(velistra::kRegSz, TextWithNul(kFullwidthX))},
                              {},
                              {"C:\\t\\x.exe", kFullwidthX},
                              false,
                              {kLocation1},
                              {},
                              {kFullwidthX},
                              false},
                    StartCase{"Location1FullwidthBackslash",
                              {Location1(velistra::kRegSz, TextWithNul(kFullwidthBackslash))},
                              {},
                              {"C:\\x.exe"},
                              false,
                              {kLocation1},
                              {},
                              {kFullwidthBackslash},
                              true},
                    // "C:" and a fullwidth backslash is no folder of its own.
                    StartCase{"Location2FullwidthBackslash",
                              {Location2(velistra::kRegSz, TextWithNul(kFullwidthFolder))},
                              {kLookAlikeFolderTool, kFullwidthFolder + "\\MSINFO32.EXE"},
                              {kLookAlikeFolderTool, kFullwidthFolder + "\\MSINFO32.EXE"},
                              false,
                              {kLocation1, kLocation2},
                              {},
                              {},
                              true},
                    StartCase{"Location2FullwidthLetter",
                              {Location2(velistra::kRegSz, TextWithNul(kFullwidthLetterFolder))},
                              {kLookAlikeFolderTool},
                              {kLookAlikeFolderTool},
                              false,
                              {kLocation1, kLocation2},
                              {kFullwidthLetterFolder + "\\MSINFO32.EXE"},
                              {},
                              true}),
    [](const testing::TestParamInfo<StartCase> &info) { return std::string(info.param.Name); });

// A folder text and whether it names a place that does not depend on the current drive or folder.
struct FolderCase {
    const char *Name;
    std::string Folder;
    bool Rooted;
};

std::ostream &operator<<(std::ostream &out, const FolderCase &c) {
    return out << c.Name;
}

class RootedFolderTest : public testing::TestWithParam<FolderCase> {};

// Calls the check directly, without registry or services, so a wrong answer here points at the
// rule itself and not at the way StartSysInfo uses it.
TEST_P(RootedFolderTest, OnlyADriveRootOrAShareRootsAFolder) {
    EXPECT_EQ(velistra::IsRootedFolder(GetParam().Folder), GetParam().Rooted);
}

// Two forms pass: an ASCII letter, a colon and a slash of either kind, or two backslashes with a
// server and a share that are both not empty. "C:MSInfo" fails since it starts from the current
// folder of that drive, and "\MSInfo" since it starts from the current drive. A NUL or a quote
// makes an otherwise rooted folder fail, wherever it stands.
INSTANTIATE_TEST_SUITE_P(
    Folders, RootedFolderTest,
    testing::Values(FolderCase{"DriveRoot", "C:\\", true},
                    FolderCase{"FolderOnADrive", kFolder, true},
                    FolderCase{"LowerCaseDrive", "d:\\Tools", true},
                    FolderCase{"ForwardSlash", "C:/Tools", true},
                    FolderCase{"NetworkShare", "\\\\server\\share", true},
                    FolderCase{"FolderOnAShare", "\\\\server\\share\\MSInfo", true},
                    FolderCase{"Empty", "", false}, FolderCase{"Relative", "MSInfo", false},
                    FolderCase{"DotRelative", ".\\MSInfo", false},
                    FolderCase{"RootOfTheCurrentDrive", "\\MSInfo", false},
                    FolderCase{"DriveWithoutRoot", "C:", false},
                    FolderCase{"DriveRelative", "C:MSInfo", false},
                    FolderCase{"ServerWithoutShare", "\\\\server", false},
                    FolderCase{"ServerWithEmptyShare", "\\\\server\\", false},
                    FolderCase{"EmptyServer", "\\\\\\share", false},
                    FolderCase{"DigitForDrive", "1:\\Tools", false},
                    FolderCase{"NulInside", kNulInFolder, false},
                    FolderCase{"QuoteInside", "C:\\Tools\" \\x", false}),
    [](const testing::TestParamInfo<FolderCase> &info) { return std::string(info.param.Name); });

// Each click reads the registry afresh and keeps nothing from the last one.
TEST(StartSysInfoTest, EveryRunStartsAfresh) {
    // The registry and the services live through both runs, so what they have recorded at the end
    // is the sum of the two.
    MemoryRegistry memory;
    RecordingRegistry registry(memory);
    RecordingServices services;
    services.Programs.insert(kTool);

    velistra::StartSysInfo(registry, services.Services());
    // The first run found neither location and showed the message. Storing the value now, which
    // also creates its key, must be enough for the second run to launch the tool.
    memory.SetValue(kHkeyLocalMachine, kLocation1, "PATH", velistra::kRegSz, TextWithNul(kTool));
    velistra::StartSysInfo(registry, services.Services());

    // One message from the first run and one launch from the second. A remembered failure would
    // give two messages and no launch.
    EXPECT_EQ(services.Messages.size(), 1u);
    EXPECT_EQ(services.Launches, std::vector<std::string>{kTool});
    EXPECT_EQ(registry.KeysLeftOpen(), 0u);
}

// ---- GetKeyValue ------------------------------------------------------------

struct ValueCase {
    const char *Name;
    std::uint32_t Type;
    // The bytes exactly as stored, with a terminating NUL only where the row adds one; their count
    // is the size that the query reports.
    Bytes Data;
    KeyValueResult Result;
    // What the caller's string holds afterwards. It tells three endings apart: replaced by the
    // text, emptied when the value was not read, or still "before" after an error or data of a
    // type that gives no text.
    std::string KeyVal;  // KeyVal holds "before" on entry
};

std::ostream &operator<<(std::ostream &out, const ValueCase &c) {
    return out << c.Name;
}

class GetKeyValueTest : public testing::TestWithParam<ValueCase> {};

TEST_P(GetKeyValueTest, TurnsTheDataIntoText) {
    const ValueCase &c = GetParam();
    MemoryRegistry memory;
    // Creates the key along with the value, so a row can fail only because of its data, not
    // because something is missing.
    memory.SetValue(kHkeyLocalMachine, "SOFTWARE\\Velistra", "Value", c.Type, c.Data);
    RecordingRegistry registry(memory);

    // Not empty on purpose of the comparison below: with an empty start, a string that was cleared
    // and one left alone would look the same.
    std::string keyVal = "before";
    EXPECT_EQ(GetKeyValue(registry, kHkeyLocalMachine, "SOFTWARE\\Velistra", "Value", keyVal),
              c.Result);
    EXPECT_EQ(keyVal, c.KeyVal);
    // One open for one read, whatever the outcome, and the key is closed again on the failing
    // paths too.
    EXPECT_EQ(registry.Opens().size(), 1u);
    EXPECT_EQ(registry.KeysLeftOpen(), 0u);
    EXPECT_EQ(registry.StrayCalls(), 0);
}

// Does not promise a text taken from the data: binary and expandable values within the limit end
// this way as well and leave the caller's string as it was.
const auto kRead = KeyValueResult::kRead;
// The outcome for a missing key or value and for data that is too long. These are the cases in
// which StartSysInfo goes on to location 2.
const auto kNotRead = KeyValueResult::kNotRead;
// The outcome for empty data, half a surrogate pair and numbers beyond 32 bits. For StartSysInfo
// it means the message at once, without a look at location 2.
const auto kError = KeyValueResult::kError;

// Only one closing NUL is dropped: "ab", a NUL and the terminator give three characters. A number
// is judged by its value and not its length: 1 followed by seven zero bytes is 1, while a 1 in the
// fifth byte is 4294967296 and an error. The length limit comes before that, so 1,025 zero bytes
// are not read although their value would be 0. Too much data also wins over the type: 1,024
// binary bytes keep the entry text, 1,025 empty it.
INSTANTIATE_TEST_SUITE_P(
    Values, GetKeyValueTest,
    testing::Values(
        ValueCase{"TextWithNul", velistra::kRegSz, TextWithNul("abc"), kRead, "abc"},
        ValueCase{"TextWithoutNul", velistra::kRegSz, Text("abc"), kRead, "abc"},
        ValueCase{"OnlyNul", velistra::kRegSz, kNul, kRead, ""},
        ValueCase{"OnlyTheLastNulDropped", velistra::kRegSz, TextWithNul(std::string("ab\0", 3)),
                  kRead, std::string("ab\0", 3)},
        ValueCase{"ZeroBytes", velistra::kRegSz, {}, kError, "before"},
        ValueCase{"FillsTheBuffer", velistra::kRegSz, Text(std::string(1024, 'z')), kRead,
                  std::string(1024, 'z')},
        ValueCase{"FillsTheBufferWithNul", velistra::kRegSz, TextWithNul(std::string(1023, 'z')),
                  kRead, std::string(1023, 'z')},
        ValueCase{"LongerThanTheBuffer", velistra::kRegSz, Text(std::string(1025, 'z')), kNotRead,
                  ""},
        // Every character as stored, those outside any code page included:
        // no look-alike stands in for a fullwidth letter or backslash.
        ValueCase{
            "CharactersAsStored", velistra::kRegSz,
            TextWithNul("C:\uFF3C\uFF58\uFF0E\uFF45\uFF58\uFF45\u2215\u0101\u20AC\u00E8\u0081"),
            kRead, "C:\uFF3C\uFF58\uFF0E\uFF45\uFF58\uFF45\u2215\u0101\u20AC\u00E8\u0081"},
        ValueCase{"SurrogatePair", velistra::kRegSz, TextWithNul("C:\\\U0001D431.exe"), kRead,
                  "C:\\\U0001D431.exe"},
        // Half a surrogate pair has no UTF-8 form: an error, as zero bytes are.
        ValueCase{"HighSurrogateAlone",
                  velistra::kRegSz,
                  {'C', 0, 0x35, 0xD8, 'x', 0, 0, 0},
                  kError,
                  "before"},
        ValueCase{"LowSurrogateAlone", velistra::kRegSz, {0x31, 0xDC, 0, 0}, kError, "before"},
        // An odd last byte is half a character and no part of the text.
        ValueCase{"OddLastByte", velistra::kRegSz, {'a', 0, 'b', 0, 'c'}, kRead, "ab"},
        ValueCase{"OneByte", velistra::kRegSz, {'a'}, kError, "before"},
        ValueCase{"Dword261", velistra::kRegDword, Dword(261), kRead, "261"},
        ValueCase{"Dword0", velistra::kRegDword, Dword(0), kRead, "0"},
        ValueCase{"Dword32767", velistra::kRegDword, Dword(0x7FFF), kRead, "32767"},
        ValueCase{"DwordHighByteZero", velistra::kRegDword, Dword(0x00010000), kRead, "65536"},
        // Unsigned: all bits set is 4294967295, not -1, and the top bit alone
        // is 2147483648.
        ValueCase{"DwordAllBitsSet", velistra::kRegDword, Dword(0xFFFFFFFF), kRead, "4294967295"},
        ValueCase{"DwordTopBit", velistra::kRegDword, Dword(0x80000000), kRead, "2147483648"},
        ValueCase{"DwordOneByte", velistra::kRegDword, {0x05}, kRead, "5"},
        ValueCase{"DwordOneZeroByte", velistra::kRegDword, {0x00}, kRead, "0"},
        ValueCase{
            "DwordLeadingZeroBytes", velistra::kRegDword, {1, 0, 0, 0, 0, 0, 0, 0}, kRead, "1"},
        ValueCase{"DwordTooLongFor32Bits", velistra::kRegDword, {0, 0, 0, 0, 1}, kError, "before"},
        ValueCase{"DwordZeroBytes", velistra::kRegDword, {}, kError, "before"},
        ValueCase{"ExpandableTextKeepsEntryText", velistra::kRegExpandSz, TextWithNul("%WINDIR%"),
                  kRead, "before"},
        ValueCase{"BinaryKeepsEntryText", velistra::kRegBinary, {1, 2, 3}, kRead, "before"},
        ValueCase{"OtherTypeTooLong", velistra::kRegBinary, Bytes(2000, 1), kNotRead, ""},
        // Data other than text is limited to 1,024 bytes, texts to 1,024
        // characters.
        ValueCase{"OtherTypeFillsTheLimit", velistra::kRegBinary, Bytes(1024, 1), kRead, "before"},
        ValueCase{"OtherTypeJustTooLong", velistra::kRegBinary, Bytes(1025, 1), kNotRead, ""},
        ValueCase{"DwordJustTooLong", velistra::kRegDword, Bytes(1025, 0), kNotRead, ""},
        ValueCase{"ExpandableTextTooLong", velistra::kRegExpandSz, Text(std::string(1025, 'z')),
                  kNotRead, ""}),
    [](const testing::TestParamInfo<ValueCase> &info) { return std::string(info.param.Name); });

// Both kinds of absence give the same result and an emptied string, so a caller cannot tell a
// missing key from a missing value.
TEST(GetKeyValueTest, MissingKeyOrValueIsNotRead) {
    MemoryRegistry memory;
    memory.SetValue(kHkeyLocalMachine, "SOFTWARE\\Velistra", "Value", velistra::kRegSz,
                    TextWithNul("abc"));
    RecordingRegistry registry(memory);

    std::string keyVal = "before";
    EXPECT_EQ(GetKeyValue(registry, kHkeyLocalMachine, "SOFTWARE\\Nothing", "Value", keyVal),
              kNotRead);
    EXPECT_EQ(keyVal, "");
    // Set again because the first call emptied it; otherwise the next check would pass even if the
    // second call left the string alone.
    keyVal = "before";
    // Here the key does open and only the value is missing, so this is the call that could leave a
    // handle behind; the count at the end would show it.
    EXPECT_EQ(GetKeyValue(registry, kHkeyLocalMachine, "SOFTWARE\\Velistra", "Other", keyVal),
              kNotRead);
    EXPECT_EQ(keyVal, "");
    // Names are compared without regard to case, as Windows does.
    EXPECT_EQ(GetKeyValue(registry, kHkeyLocalMachine, "software\\VELISTRA", "value", keyVal),
              kRead);
    // The string was empty before this call, so the text can only come from the stored value.
    EXPECT_EQ(keyVal, "abc");
    EXPECT_EQ(registry.KeysLeftOpen(), 0u);
}

// ---- The in-memory registry ----------------------------------------------------

// Below HKEY_LOCAL_MACHINE a standard user may read and nothing more: the
// rights that GetKeyValue asks for are the ones granted.
TEST(MemoryRegistryTest, GrantsOnlyReadingBelowLocalMachine) {
    MemoryRegistry registry;
    // The key has to exist, as OpenKey looks for it before it checks the rights. Without it every
    // request would end in kErrorFileNotFound and say nothing about access.
    registry.CreateKey(kHkeyLocalMachine, kLocation1);

    struct Request {
        std::uint32_t Access;
        velistra::RegistryResult Result;
    };
    // Rights are granted whole or not at all: 0x2003F includes every bit of the read access
    // 0x20019, yet the bits beyond it make the entire request fail instead of being trimmed away.
    for (const Request request : {Request{0x2003F, velistra::kErrorAccessDenied},
                                  Request{0xF003F, velistra::kErrorAccessDenied},
                                  Request{0x0002, velistra::kErrorAccessDenied},
                                  Request{velistra::kKeyRead, velistra::kErrorSuccess},
                                  Request{velistra::kKeyQueryValue, velistra::kErrorSuccess}}) {
        velistra::RegistryKey key = 0;
        EXPECT_EQ(registry.OpenKey(kHkeyLocalMachine, kLocation1, 0, request.Access, key),
                  request.Result)
            << std::hex << request.Access;
        // A refused open gives out no handle, so there is something to close only after a success.
        if (request.Result == velistra::kErrorSuccess) {
            registry.CloseKey(key);
        }
    }
    // Zero proves both halves: the granted handles were closed, and the refused requests did not
    // leave an entry behind.
    EXPECT_EQ(registry.OpenKeyCount(), 0u);
}

TEST(MemoryRegistryTest, ReportsSizesAsWindowsDoes) {
    MemoryRegistry registry;
    // 2,500 bytes are more than the buffer holds. They need not form a sensible text, because the
    // registry hands out bytes without looking at the type.
    registry.SetValue(kHkeyLocalMachine, "SOFTWARE\\Velistra", "Big", velistra::kRegSz,
                      Bytes(2500, 'b'));
    velistra::RegistryKey key = 0;
    ASSERT_EQ(registry.OpenKey(kHkeyLocalMachine, "SOFTWARE\\Velistra", 0, velistra::kKeyRead, key),
              velistra::kErrorSuccess);

    std::vector<std::uint8_t> buffer(velistra::kValueBufferSize);
    std::uint32_t type = 0;
    // Goes in as the room available and comes back as the length of the data, so it has to be set
    // before each query.
    std::uint32_t size = velistra::kValueBufferSize;
    EXPECT_EQ(
        registry.QueryValue(key, "Big", type,
                            velistra::ValueBuffer(buffer.data(), velistra::kValueBufferSize), size),
        velistra::kErrorMoreData);
    // The full length is reported although nothing was copied, which lets a caller tell how much
    // room the value needs.
    EXPECT_EQ(size, 2500u);
    // The failed query left 2,500 here, which is more than the buffer really has.
    size = velistra::kValueBufferSize;
    EXPECT_EQ(
        registry.QueryValue(key, "Missing", type,
                            velistra::ValueBuffer(buffer.data(), velistra::kValueBufferSize), size),
        velistra::kErrorFileNotFound);
    registry.CloseKey(key);
    // The same query gave kErrorMoreData while the key was open. The variable still holds the old
    // number, but the handle is checked before the value is looked up.
    EXPECT_EQ(
        registry.QueryValue(key, "Big", type,
                            velistra::ValueBuffer(buffer.data(), velistra::kValueBufferSize), size),
        velistra::kErrorInvalidHandle);
    // A failed open leaves the variable untouched and opens nothing, so no close follows.
    EXPECT_EQ(registry.OpenKey(kHkeyLocalMachine, "SOFTWARE\\Missing", 0, velistra::kKeyRead, key),
              velistra::kErrorFileNotFound);
}

}  // namespace
