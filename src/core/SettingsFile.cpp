/*
 * Moves the tool's settings between its INI file and context.state.settings, one section at a
 * time. ReadIniFile also loads the recent-file list and SaveIniFile also writes it back, while the
 * switchboard's placement is read and written by its own pair of calls. Each access builds a fresh
 * INIClass naming the file and one section. The Debug value is read but not written by any
 * function here.
 */
#include "core/SettingsFile.h"

#include "core/AppContext.h"
#include "core/INIClass.h"

namespace {
const QString kSystem = QStringLiteral("System");
const QString kLastFiles = QStringLiteral("Last Files");
const QString kComPort = QStringLiteral("Com Port");
const QString kLinnetTools = QStringLiteral("Linnet Tools");
const QString kNetworkPort = QStringLiteral("NetworkPort");
const QString kDebug = QStringLiteral("Debug");
const QString kMdiHeight = QStringLiteral("MDI Height");
const QString kMdiWidth = QStringLiteral("MDI Width");
// The key names carry their historic misspellings: existing settings files use them.
const QString kSwitchBoardTop = QStringLiteral("SwitchBorad Top");
const QString kSwitchBoardLeft = QStringLiteral("SwitchBorad Left");
const QString kSwitchBoardWidth = QStringLiteral("SwitchBorad Width");
const QString kSwitchBoardHeight = QStringLiteral("SwitchBorad Heigth");

// The accepted range of serial port numbers.
constexpr int kLowestPort = 1;
constexpr int kHighestPort = 16;

// Returns a reader and writer bound to one section of the settings file.
INIClass section(const AppContext &context, const QString &name)
{
    INIClass ini;
    ini.SetFileName(context.paths.IniFilePath());
    ini.SetSectionName(name);
    return ini;
}

// fileKey(3) gives "File 3".
QString fileKey(int n)
{
    return QStringLiteral("File ") + QString::number(n);
}
} // namespace

namespace modProject {

void ReadIniFile(AppContext &context)
{
    SettingsValues &s = context.state.settings;
    const INIClass ini = section(context, kSystem);
    s.CommPort = ini.ReadINT_From_INI(kComPort);
    // A value outside 1 to 16, such as 0 or 17, falls back to port 1.
    if (s.CommPort < kLowestPort || s.CommPort > kHighestPort)
        s.CommPort = kLowestPort;
    // The network port lives in the "Linnet Tools" section, not in "System", and surrounding
    // spaces are dropped.
    s.NetworkPort = section(context, kLinnetTools).ReadString_From_INI(kNetworkPort).trimmed();
    s.DebugMenu = ini.ReadINT_From_INI(kDebug);
    s.MdiHeight = ini.ReadINT_From_INI(kMdiHeight);
    s.MdiWidth = ini.ReadINT_From_INI(kMdiWidth);
    GetFileArray(context);
}

void SaveIniFile(AppContext &context)
{
    const SettingsValues &s = context.state.settings;
    const INIClass ini = section(context, kSystem);
    ini.WriteINI(kComPort, QString::number(s.CommPort));
    section(context, kLinnetTools).WriteINI(kNetworkPort, s.NetworkPort);
    ini.WriteINI(kMdiHeight, QString::number(s.MdiHeight));
    ini.WriteINI(kMdiWidth, QString::number(s.MdiWidth));
    PutFileArray(context);
}

void GetFileArray(AppContext &context)
{
    const INIClass ini = section(context, kLastFiles);
    auto &files = context.state.settings.FileArray;
    // Keys count from 1 and the array from 0, so key "File 1" fills slot 0; the array's own size
    // sets how many keys are read.
    for (int i = 1; i <= int(files.size()); ++i)
        files[i - 1] = ini.ReadString_From_INI(fileKey(i));
}

void PutFileArray(AppContext &context)
{
    const INIClass ini = section(context, kLastFiles);
    const auto &files = context.state.settings.FileArray;
    for (int i = 1; i <= int(files.size()); ++i)
        ini.WriteINI(fileKey(i), files[i - 1]);
}

void getSwitchBoardValues(AppContext &context)
{
    SettingsValues &s = context.state.settings;
    const INIClass ini = section(context, kSystem);
    // These keys use the misspelt names that existing settings files hold.
    s.SwitchBoardTop = ini.ReadINT_From_INI(kSwitchBoardTop);
    s.SwitchBoardLeft = ini.ReadINT_From_INI(kSwitchBoardLeft);
    s.SwitchBoardWidth = ini.ReadINT_From_INI(kSwitchBoardWidth);
    s.SwitchBoardHeight = ini.ReadINT_From_INI(kSwitchBoardHeight);
}

void PutSwitchBoardVal(AppContext &context)
{
    const SettingsValues &s = context.state.settings;
    const INIClass ini = section(context, kSystem);
    ini.WriteINI(kSwitchBoardTop, QString::number(s.SwitchBoardTop));
    ini.WriteINI(kSwitchBoardLeft, QString::number(s.SwitchBoardLeft));
    ini.WriteINI(kSwitchBoardWidth, QString::number(s.SwitchBoardWidth));
    ini.WriteINI(kSwitchBoardHeight, QString::number(s.SwitchBoardHeight));
}

} // namespace modProject
