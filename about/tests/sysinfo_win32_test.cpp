// The launcher on real Windows registry calls: stores values with
// RegSetValueExA and RegSetValueExW, reads them back through GetKeyValue and
// the Win32 registry, runs StartSysInfo against the two real locations with
// real program launches (beside planted look-alikes and scripts), and reads
// the program's version record, built into this program, back through the
// version API. Under Wine each run has a prefix of its own.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "about/sysinfo.h"
#include "about/wide_text_win32.h"
#include "tests/support/launcher_fakes.h"
#include "toolkit/program_identity.h"

namespace {

using velistra::KeyValueResult;
using velistra::Utf8;
using velistra::Wide;
using velistra::fakes::RecordingRegistry;

// One check of a table's row: a failure says what was checked and what came.
void Check(bool ok, const std::string &what, const std::string &detail = {}) {
    EXPECT_TRUE(ok) << what << (detail.empty() ? "" : ": ") << detail;
}

std::string Shown(const std::string &text) {
    std::string shown = "\"";
    for (const char c : text) {
        if (c == '\0') {
            shown += "\\0";
        } else {
            shown += c;
        }
    }
    if (shown.size() > 60) {
        shown = shown.substr(0, 40) + "...(" + std::to_string(text.size()) + " bytes)";
    }
    return shown + "\"";
}

// ---- Values stored through the real registry ---------------------------------

const char *const kCheckKey = "SOFTWARE\\Velistra Check";
const char *const kLocation1 = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const char *const kLocation2 = "SOFTWARE\\Microsoft\\Shared Tools Location";

HKEY CreateKey(const char *name) {
    HKEY key = nullptr;
    const LSTATUS result = RegCreateKeyExA(HKEY_LOCAL_MACHINE, name, 0, nullptr, 0, KEY_ALL_ACCESS,
                                           nullptr, &key, nullptr);
    Check(result == ERROR_SUCCESS, std::string("create HKLM\\") + name,
          "result " + std::to_string(result));
    return key;
}

void Store(HKEY key, const char *name, DWORD type, const std::string &bytes) {
    // RegSetValueExA stores one byte more than it is given when a text ends
    // without a NUL and the byte after it is one. A byte that is not a NUL
    // follows the data, so that a text without NUL is stored as given.
    const std::string data = bytes + 'X';
    const LSTATUS result =
        RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE *>(data.data()),
                       static_cast<DWORD>(bytes.size()));
    Check(result == ERROR_SUCCESS, std::string("store ") + name,
          "result " + std::to_string(result));
}

// A text stored as a Windows program stores it, in UTF-16, with its
// terminating NUL: characters outside the ANSI code page included.
void StoreWide(HKEY key, const char *name, DWORD type, const std::wstring &text) {
    const LSTATUS result = RegSetValueExW(key, Wide(name).c_str(), 0, type,
                                          reinterpret_cast<const BYTE *>(text.c_str()),
                                          static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    Check(result == ERROR_SUCCESS, std::string("store ") + name,
          "result " + std::to_string(result));
}

std::string DwordBytes(std::uint32_t value) {
    return std::string(reinterpret_cast<const char *>(&value), sizeof value);
}

struct ValueCase {
    const char *Name;
    DWORD Type;
    std::string Data;
    KeyValueResult Result;
    std::string KeyVal;  // KeyVal holds "before" on entry
};

std::vector<ValueCase> ValueCases() {
    using namespace std::string_literals;
    const auto kRead = KeyValueResult::kRead;
    std::vector<ValueCase> cases = {
        {"TextWithNul", REG_SZ, "C:\\Programmi\\Velistra\\tool.exe\0"s, kRead,
         "C:\\Programmi\\Velistra\\tool.exe"},
        {"TextWithoutNul", REG_SZ, "C:\\Programmi\\Velistra\\tool.exe", kRead,
         "C:\\Programmi\\Velistra\\tool.exe"},
        {"OnlyNul", REG_SZ, "\0"s, kRead, ""},
        {"ZeroBytes", REG_SZ, "", KeyValueResult::kError, "before"},
        {"FillsTheBuffer", REG_SZ, std::string(1024, 'f'), kRead, std::string(1024, 'f')},
        {"FillsTheBufferWithNul", REG_SZ, std::string(1023, 'f') + "\0"s, kRead,
         std::string(1023, 'f')},
        {"LongerThanTheBuffer", REG_SZ, std::string(1100, 'x') + "\0"s, KeyValueResult::kNotRead,
         ""},
        {"Dword261", REG_DWORD, DwordBytes(261), kRead, "261"},
        {"Dword0", REG_DWORD, DwordBytes(0), kRead, "0"},
        {"DwordAllBitsSet", REG_DWORD, DwordBytes(0xFFFFFFFF), kRead, "4294967295"},
        {"DwordTooLong", REG_DWORD, std::string(8, '\xFF'), KeyValueResult::kError, "before"},
        {"ExpandableText", REG_EXPAND_SZ, "%SystemRoot%\\system32\0"s, kRead, "before"},
    };
    // Byte E8 is "è" in the Western code page; other code pages decode it
    // differently, so the case only stands where that page is in force.
    if (GetACP() == 1252) {
        cases.push_back({"AnsiText", REG_SZ, "Perch\xE8\0"s, kRead, "Perch\u00E8"});
    } else {
        std::printf("note ANSI code page is %u, not 1252: accented case left out\n", GetACP());
    }
    return cases;
}

// Texts stored in UTF-16 (`Data` in UTF-8, or the code units themselves):
// every character comes back as stored, never as a look-alike of the code
// page, and 1,024 characters fit as 1,024 bytes of an ANSI text did.
struct WideCase {
    const char *Name;
    std::wstring Data;
    KeyValueResult Result;
    std::string KeyVal;
};

std::vector<WideCase> WideCases() {
    const auto kRead = KeyValueResult::kRead;
    return {
        {"WideFullwidthLetter", L"C:\\t\\\xFF58.exe", kRead, "C:\\t\\\uFF58.exe"},
        {"WideFullwidthBackslash", L"C:\xFF3Cx.exe", kRead, "C:\uFF3Cx.exe"},
        {"WideFullwidthExtension", L"C:\\t\\x\xFF0E\xFF45\xFF58\xFF45", kRead,
         "C:\\t\\x\uFF0E\uFF45\uFF58\uFF45"},
        {"WideLatinA", L"C:\\t\\\x0101.exe", kRead, "C:\\t\\\u0101.exe"},
        {"WideSurrogatePair", L"C:\\\xD835\xDC31.exe", kRead, "C:\\\U0001D431.exe"},
        {"WideHighSurrogateAlone", L"C:\\\xD835.exe", KeyValueResult::kError, "before"},
        {"WideFillsTheLimit", std::wstring(1023, L'w'), kRead, std::string(1023, 'w')},
        {"WideBeyondTheLimit", std::wstring(1024, L'w'), KeyValueResult::kNotRead, ""},
    };
}

void CheckValues() {
    const std::vector<ValueCase> cases = ValueCases();
    const std::vector<WideCase> wideCases = WideCases();
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kCheckKey);
    const HKEY key = CreateKey(kCheckKey);
    for (const ValueCase &c : cases) {
        Store(key, c.Name, c.Type, c.Data);
    }
    for (const WideCase &c : wideCases) {
        StoreWide(key, c.Name, REG_SZ, c.Data);
    }
    RegCloseKey(key);

    RecordingRegistry registry(velistra::PlatformRegistry());
    const auto checkRead = [&registry](const char *name, KeyValueResult expected,
                                       const std::string &expectedKeyVal) {
        std::string keyVal = "before";
        const KeyValueResult result =
            velistra::GetKeyValue(registry, velistra::kHkeyLocalMachine, kCheckKey, name, keyVal);
        Check(result == expected && keyVal == expectedKeyVal, std::string("GetKeyValue ") + name,
              "result " + std::to_string(static_cast<int>(result)) + ", KeyVal " + Shown(keyVal) +
                  ", expected " + std::to_string(static_cast<int>(expected)) + " " +
                  Shown(expectedKeyVal));
    };
    for (const ValueCase &c : cases) {
        checkRead(c.Name, c.Result, c.KeyVal);
    }
    for (const WideCase &c : wideCases) {
        checkRead(c.Name, c.Result, c.KeyVal);
    }
    std::string keyVal = "before";
    Check(velistra::GetKeyValue(registry, velistra::kHkeyLocalMachine, kCheckKey, "Missing",
                                keyVal) == KeyValueResult::kNotRead &&
              keyVal.empty(),
          "GetKeyValue MissingValue");
    Check(velistra::GetKeyValue(registry, velistra::kHkeyLocalMachine, "SOFTWARE\\Velistra None",
                                "Any", keyVal) == KeyValueResult::kNotRead,
          "GetKeyValue MissingKey");

    bool readOnly = true;
    for (const velistra::fakes::OpenCall &open : registry.Opens()) {
        readOnly = readOnly && open.Access == KEY_READ && open.Options == 0;
    }
    Check(readOnly && registry.Opens().size() == cases.size() + wideCases.size() + 2,
          "every key opened once per read, with KEY_READ");
    Check(registry.KeysLeftOpen() == 0 && registry.StrayCalls() == 0,
          "every opened key closed once");
}

// ---- StartSysInfo with real launches -------------------------------------------

std::wstring g_drive = L"C:\\";
std::wstring ToolFolder() {
    return g_drive + L"Velistra Check";
}
std::wstring ToolPath() {
    return ToolFolder() + L"\\msinfo32.exe";
}
// What an unquoted command line "C:\Velistra Check\msinfo32.exe" tries first.
std::wstring PlantedPath() {
    return g_drive + L"Velistra.exe";
}

bool Exists(const std::wstring &path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The file test of the toolkit on Windows: ordinary files only.
std::optional<bool> FileExists(const std::string &path) {
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            return false;
        }
        return std::nullopt;
    }
    return (attributes &
            (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0;
}

// Starts the programs that StartSysInfo hands over as the toolkit's launcher
// does (the toolkit itself runs on Qt, which is not built here): the path is
// the application itself and, quoted, the whole command line. Keeps the process
// handles so that the check can wait for them. The toolkit's own launcher is
// checked on Linux, where a planted program beside a path with blanks must
// never run.
struct Launcher {
    std::vector<std::string> Launches;
    std::vector<HANDLE> Started;

    bool Launch(const std::string &program) {
        Launches.push_back(program);
        const std::wstring path = Wide(program);
        if (path.empty()) {
            return false;
        }
        std::wstring commandLine = L"\"" + path + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_SHOWNORMAL;
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            nullptr, &startup, &process)) {
            return false;
        }
        CloseHandle(process.hThread);
        Started.push_back(process.hProcess);
        return true;
    }

    // Waits for every started program to end.
    bool WaitForAll() {
        bool ended = true;
        for (const HANDLE process : Started) {
            ended = WaitForSingleObject(process, 60000) == WAIT_OBJECT_0 && ended;
            CloseHandle(process);
        }
        Started.clear();
        return ended;
    }
};

void RemoveMarkers() {
    DeleteFileW((ToolPath() + L".ran").c_str());
    DeleteFileW((PlantedPath() + L".ran").c_str());
}

struct Outcome {
    std::vector<std::string> Launches;
    std::vector<std::string> Messages;
    bool ToolRan;
    bool PlantedRan;
};

Outcome RunStartSysInfo() {
    RemoveMarkers();
    Launcher launcher;
    std::vector<std::string> messages;
    RecordingRegistry registry(velistra::PlatformRegistry());
    velistra::StartSysInfo(
        registry, velistra::SysInfoServices{
                      FileExists,
                      [&launcher](const std::string &program) { return launcher.Launch(program); },
                      [&messages](const std::string &text) { messages.push_back(text); }});
    Check(launcher.WaitForAll(), "launched programs ended");
    Check(registry.KeysLeftOpen() == 0 && registry.StrayCalls() == 0, "keys closed");
    return {launcher.Launches, messages, Exists(ToolPath() + L".ran"),
            Exists(PlantedPath() + L".ran")};
}

void CheckStartSysInfo(const std::wstring &markerTool) {
    using namespace std::string_literals;
    CreateDirectoryW(ToolFolder().c_str(), nullptr);
    Check(CopyFileW(markerTool.c_str(), ToolPath().c_str(), FALSE) != 0, "tool in place");
    Check(CopyFileW(markerTool.c_str(), PlantedPath().c_str(), FALSE) != 0,
          "planted program in place");
    const std::string tool = Utf8(ToolPath());
    const std::string folder = Utf8(ToolFolder());
    const std::string emptyFolder = Utf8(g_drive + L"Velistra Empty");
    CreateDirectoryW((g_drive + L"Velistra Empty").c_str(), nullptr);
    const std::string message = velistra::kSysInfoUnavailable;

    // The danger the launcher avoids: run as an unquoted command line, the
    // path starts the planted program instead of the tool.
    {
        RemoveMarkers();
        std::wstring commandLine = ToolPath();
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                           nullptr, &startup, &process)) {
            WaitForSingleObject(process.hProcess, 60000);
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
        Check(Exists(PlantedPath() + L".ran") && !Exists(ToolPath() + L".ran"),
              "an unquoted command line starts the planted program");
    }

    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kLocation1);
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kLocation2);
    const HKEY location1 = CreateKey(kLocation1);
    const HKEY location2 = CreateKey(kLocation2);

    struct StartCase {
        const char *Name;
        std::optional<std::pair<DWORD, std::string>> Path;    // location 1
        std::optional<std::pair<DWORD, std::string>> Folder;  // location 2
        std::vector<std::string> Launches;
        bool ToolRuns;
        bool Message;
    };
    const std::vector<StartCase> cases = {
        {"Location1Launched",
         std::pair{REG_SZ, tool + "\0"s},
         std::pair{REG_SZ, "C:\\Nowhere"s},
         {tool},
         true,
         false},
        {"Location1WithoutNulLaunched", std::pair{REG_SZ, tool}, std::nullopt, {tool}, true, false},
        {"Location1NamesNoFile",
         std::pair{REG_SZ, "C:\\Nowhere\\msinfo32.exe\0"s},
         std::pair{REG_SZ, folder + "\0"s},
         {"C:\\Nowhere\\msinfo32.exe"},
         false,
         true},
        {"Location2FolderWithTool",
         std::nullopt,
         std::pair{REG_SZ, folder + "\0"s},
         {folder + "\\MSINFO32.EXE"},
         true,
         false},
        {"Location2FolderWithoutTool",
         std::nullopt,
         std::pair{REG_SZ, emptyFolder + "\0"s},
         {},
         false,
         true},
        // The empty path names no program file: nothing is launched.
        {"Location1OnlyNul",
         std::pair{REG_SZ, "\0"s},
         std::pair{REG_SZ, folder + "\0"s},
         {},
         false,
         true},
        {"Location1ZeroBytes",
         std::pair{REG_SZ, ""s},
         std::pair{REG_SZ, folder + "\0"s},
         {},
         false,
         true},
        {"Location1TooLong",
         std::pair{REG_SZ, std::string(1100, 'x') + "\0"s},
         std::pair{REG_SZ, folder + "\0"s},
         {folder + "\\MSINFO32.EXE"},
         true,
         false},
        {"Location1Expandable",
         std::pair{REG_EXPAND_SZ, tool + "\0"s},
         std::pair{REG_SZ, folder + "\0"s},
         {},
         false,
         true},
        {"Location1DwordTooLong",
         std::pair{REG_DWORD, std::string(8, '\x7F')},
         std::pair{REG_SZ, folder + "\0"s},
         {},
         false,
         true},
    };
    for (const StartCase &c : cases) {
        RegDeleteValueA(location1, "PATH");
        RegDeleteValueA(location2, "MSINFO");
        if (c.Path) {
            Store(location1, "PATH", c.Path->first, c.Path->second);
        }
        if (c.Folder) {
            Store(location2, "MSINFO", c.Folder->first, c.Folder->second);
        }
        const Outcome outcome = RunStartSysInfo();
        std::string launches;
        for (const std::string &launch : outcome.Launches) {
            launches += Shown(launch) + " ";
        }
        Check(outcome.Launches == c.Launches, std::string("StartSysInfo ") + c.Name + " launches",
              launches);
        Check(outcome.ToolRan == c.ToolRuns && !outcome.PlantedRan,
              std::string("StartSysInfo ") + c.Name + " runs the tool, never the planted program");
        Check(outcome.Messages ==
                  (c.Message ? std::vector<std::string>{message} : std::vector<std::string>{}),
              std::string("StartSysInfo ") + c.Name + " message");
    }
    RegCloseKey(location1);
    RegCloseKey(location2);
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kLocation1);
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kLocation2);
    RemoveMarkers();
}

// ---- StartSysInfo starts exactly the program file stored -------------------------

// A script that leaves the marker "<its path>.ran" when the command shell runs
// it (a "%" written twice, so that the shell keeps it).
bool PlantScript(const std::wstring &path) {
    std::string marker = Utf8(path) + ".ran";
    std::string escaped;
    for (const char c : marker) {
        escaped += c == '%' ? std::string("%%") : std::string(1, c);
    }
    // The script's own text is in the ANSI code page; its paths are ASCII.
    const std::string script = "@echo ran> \"" + escaped + "\"\r\n";
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    const bool ok =
        WriteFile(file, script.data(), static_cast<DWORD>(script.size()), &written, nullptr) != 0 &&
        written == script.size();
    CloseHandle(file);
    return ok;
}

void CheckExactPaths(const std::wstring &markerTool) {
    const std::wstring t = g_drive + L"t";
    // Programs where a look-alike, a shell or a script would lead, and the
    // programs that the stored paths do name.
    const std::vector<std::wstring> programs = {
        t + L"\\x.exe",       // look-alike of "C:\t\<fullwidth x>.exe"
        t + L"\\\xFF58.exe",  // the fullwidth one itself
        t + L"\\a.exe",       // look-alike of "C:\t\<a with macron>.exe"
        t + L"\\\x0101.exe",
        g_drive + L"x.exe",             // look-alike of "C:<fullwidth backslash>x.exe"
        g_drive + L"t3\\MSINFO32.EXE",  // look-alike of the folder "C:<fullwidth backslash>t3"
        t + L"I\\MSINFO32.EXE",         // look-alike of the folder "C:\t<fullwidth I>"
        t + L"\xFF29\\MSINFO32.EXE",
        t + L"\\x.com",  // program files by content, not by name
        t + L"\\x.lnk",
        t + L"\\pAMD64\\MSINFO32.EXE",  // a folder "p%PROCESSOR_ARCHITECTURE%" expanded
        t + L"\\p%PROCESSOR_ARCHITECTURE%\\MSINFO32.EXE",
    };
    const std::vector<std::wstring> scripts = {
        t + L"\\pAMD64.bat",  // "p%PROCESSOR_ARCHITECTURE%.bat" expanded by the shell
        t + L"\\p%PROCESSOR_ARCHITECTURE%.bat",
        t + L"\\x.cmd",
        t + L"\\x.exe.bat",
        t + L"\\a&calc.cmd",
        t + L"\\a^b.bat",
    };
    std::vector<std::wstring> planted;
    for (const std::wstring &program : programs) {
        CreateDirectoryW(program.substr(0, program.find_last_of(L'\\')).c_str(), nullptr);
        Check(CopyFileW(markerTool.c_str(), program.c_str(), FALSE) != 0,
              "planted " + Utf8(program));
        planted.push_back(program);
    }
    for (const std::wstring &script : scripts) {
        Check(PlantScript(script), "planted " + Utf8(script));
        planted.push_back(script);
    }
    const auto ran = [&planted]() {
        std::vector<std::string> found;
        for (const std::wstring &path : planted) {
            if (Exists(path + L".ran")) {
                found.push_back(Utf8(path));
            }
        }
        return found;
    };
    const auto removeMarkers = [&planted]() {
        for (const std::wstring &path : planted) {
            DeleteFileW((path + L".ran").c_str());
        }
    };

    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kLocation1);
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kLocation2);
    const HKEY location1 = CreateKey(kLocation1);
    const HKEY location2 = CreateKey(kLocation2);

    struct ExactCase {
        const char *Name;
        std::optional<std::wstring> Path;    // location 1
        std::optional<std::wstring> Folder;  // location 2
        std::vector<std::wstring> Runs;      // the programs that must run, and no other
        bool Message;
    };
    const std::vector<ExactCase> cases = {
        // Best-fit look-alikes: the stored path or nothing.
        {"FullwidthLetter", t + L"\\\xFF58.exe", std::nullopt, {t + L"\\\xFF58.exe"}, false},
        {"LatinAWithMacron", t + L"\\\x0101.exe", std::nullopt, {t + L"\\\x0101.exe"}, false},
        {"FullwidthBackslash", g_drive.substr(0, 2) + L"\xFF3Cx.exe", std::nullopt, {}, true},
        {"FullwidthExtension", t + L"\\x\xFF0E\xFF45\xFF58\xFF45", std::nullopt, {}, true},
        {"Location2FullwidthBackslash", std::nullopt, g_drive.substr(0, 2) + L"\xFF3Ct3", {}, true},
        {"Location2FullwidthLetter",
         std::nullopt,
         t + L"\xFF29",
         {t + L"\xFF29\\MSINFO32.EXE"},
         false},
        // Only a program file: never a script, which the command shell would run.
        {"Batch", t + L"\\p%PROCESSOR_ARCHITECTURE%.bat", std::nullopt, {}, true},
        {"CommandScript", t + L"\\x.cmd", std::nullopt, {}, true},
        {"ExeThenBatch", t + L"\\x.exe.bat", std::nullopt, {}, true},
        {"AmpersandInScriptName", t + L"\\a&calc.cmd", std::nullopt, {}, true},
        {"CaretInScriptName", t + L"\\a^b.bat", std::nullopt, {}, true},
        {"ComFile", t + L"\\x.com", std::nullopt, {}, true},
        {"Shortcut", t + L"\\x.lnk", std::nullopt, {}, true},
        {"Location2ShellCharactersInTheFolder",
         std::nullopt,
         t + L"\\p%PROCESSOR_ARCHITECTURE%",
         {t + L"\\p%PROCESSOR_ARCHITECTURE%\\MSINFO32.EXE"},
         false},
    };
    const std::string message = velistra::kSysInfoUnavailable;
    for (const ExactCase &c : cases) {
        RegDeleteValueA(location1, "PATH");
        RegDeleteValueA(location2, "MSINFO");
        if (c.Path) {
            StoreWide(location1, "PATH", REG_SZ, *c.Path);
        }
        if (c.Folder) {
            StoreWide(location2, "MSINFO", REG_SZ, *c.Folder);
        }
        removeMarkers();
        Launcher launcher;
        std::vector<std::string> messages;
        RecordingRegistry registry(velistra::PlatformRegistry());
        velistra::StartSysInfo(
            registry,
            velistra::SysInfoServices{
                FileExists,
                [&launcher](const std::string &program) { return launcher.Launch(program); },
                [&messages](const std::string &text) { messages.push_back(text); }});
        const bool ended = launcher.WaitForAll();
        // A script's shell may leave its marker a moment after it ends.
        Sleep(200);
        std::vector<std::string> expected;
        for (const std::wstring &run : c.Runs) {
            expected.push_back(Utf8(run));
        }
        std::string shown;
        for (const std::string &path : ran()) {
            shown += Shown(path) + " ";
        }
        std::string launches;
        for (const std::string &launch : launcher.Launches) {
            launches += Shown(launch) + " ";
        }
        const std::string name = std::string("StartSysInfo exactly ") + c.Name;
        Check(ended && ran() == expected, name + " runs",
              "ran " + shown + "after launching " + launches);
        Check(messages ==
                  (c.Message ? std::vector<std::string>{message} : std::vector<std::string>{}),
              name + " message");
    }
    removeMarkers();
    RegCloseKey(location1);
    RegCloseKey(location2);
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kLocation1);
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kLocation2);
}

// ---- The version record ----------------------------------------------------------

std::string VersionString(const std::vector<char> &info, const std::string &name) {
    void *value = nullptr;
    UINT length = 0;
    const std::string query = "\\StringFileInfo\\041004B0\\" + name;
    if (!VerQueryValueA(info.data(), query.c_str(), &value, &length) || value == nullptr) {
        return "<missing>";
    }
    return std::string(static_cast<const char *>(value));
}

void CheckVersionRecord(const char *self) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(self, &ignored);
    Check(size > 0, "version record present");
    if (size == 0) {
        return;
    }
    std::vector<char> info(size);
    Check(GetFileVersionInfoA(self, 0, size, info.data()) != 0, "version record read");

    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    if (VerQueryValueA(info.data(), "\\", reinterpret_cast<void **>(&fixed), &length) &&
        fixed != nullptr) {
        const DWORD high = MAKELONG(VELISTRA_VERSION_MINOR, VELISTRA_VERSION_MAJOR);
        const DWORD low = MAKELONG(0, VELISTRA_VERSION_REVISION);
        const std::string version = std::to_string(VELISTRA_VERSION_MAJOR) + '.' +
                                    std::to_string(VELISTRA_VERSION_MINOR) + '.' +
                                    std::to_string(VELISTRA_VERSION_REVISION) + ".0";
        Check(fixed->dwSignature == VS_FFI_SIGNATURE, "fixed file information");
        Check(fixed->dwFileVersionMS == high && fixed->dwFileVersionLS == low,
              "file version " + version);
        Check(fixed->dwProductVersionMS == high && fixed->dwProductVersionLS == low,
              "product version " + version);
        Check((fixed->dwFileFlags & fixed->dwFileFlagsMask) == 0, "no file flags");
        Check(fixed->dwFileOS == VOS__WINDOWS32, "operating system Win32");
        Check(fixed->dwFileType == VFT_APP, "file type application");
    } else {
        Check(false, "fixed file information");
    }

    WORD *translation = nullptr;
    if (VerQueryValueA(info.data(), "\\VarFileInfo\\Translation",
                       reinterpret_cast<void **>(&translation), &length) &&
        length >= 4) {
        Check(translation[0] == 0x0410 && translation[1] == 0x04B0, "translation Italian, Unicode");
    } else {
        Check(false, "translation Italian, Unicode");
    }

    // The string table writes the version as major "." and a two-digit minor.
    char versionText[16];
    std::snprintf(versionText, sizeof versionText, "%d.%02d", VELISTRA_VERSION_MAJOR,
                  VELISTRA_VERSION_MINOR);
    const struct {
        const char *Name;
        std::string Value;
    } strings[] = {
        {"CompanyName", "-"},
        {"FileVersion", versionText},
        {"ProductVersion", versionText},
        {"ProductName", VELISTRA_TITLE_TEXT},
        {"InternalName", VELISTRA_TITLE_TEXT},
        {"OriginalFilename", VELISTRA_TITLE_TEXT ".exe"},
    };
    for (const auto &entry : strings) {
        const std::string value = VersionString(info, entry.Name);
        Check(value == entry.Value, std::string("string table 041004B0 ") + entry.Name,
              Shown(value) + ", expected " + Shown(entry.Value));
    }

    Check(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, 32, 32, 0) !=
              nullptr,
          "program icon 1 loads at 32 x 32");
}

// The stand-in for the system-information tool (tests/windows/marker_tool.cpp).
std::wstring MarkerTool() {
    return Wide(VELISTRA_MARKER_TOOL);
}

TEST(Win32RegistryTest, GetKeyValueReadsWhatWasStored) {
    std::printf("note ANSI code page %u\n", GetACP());
    CheckValues();
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kCheckKey);
}

TEST(Win32RegistryTest, StartSysInfoLaunchesTheRegisteredTool) {
    CheckStartSysInfo(MarkerTool());
}

TEST(Win32RegistryTest, StartSysInfoStartsExactlyTheStoredProgram) {
    CheckExactPaths(MarkerTool());
}

TEST(VersionRecordTest, CarriesTheProgramsIdentity) {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    CheckVersionRecord(self);
}

}  // namespace
