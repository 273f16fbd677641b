/*
 * Keeps one fixed row of texts for each product variant and turns the row chosen by the
 * configuration values into the VariantRecord held in the application state. rowFor and table pick
 * rows. helpViewerLevel reads the leading number of the browser version. record copies a row and
 * uses that level to choose between the two help files. iniSysOpt joins these steps, logging a
 * version without a number and a missing icon file.
 */
#include "core/Variant.h"

#include "core/AppContext.h"
#include "core/VariantConfig.h"

namespace {
// Used as both the program and the module of the entries iniSysOpt logs.
const QString kLogName = QStringLiteral("AA_Sys_WhoAmi");

// Every icon name begins with "/", so iniSysOpt can append it directly to appDir().
constexpr VariantRow kCobalt{"Orrin",
                             "Cobalt",
                             "Orrin Cobalt Fairline Communications System",
                             "11/22/2004",
                             "Version - 2.00",
                             "Copyright (c) 2004 Orrin. All rights reserved. Unauthorised copying is prohibited.",
                             "Cobalt.chm",
                             "Cobalt.hlp",
                             "/Cobalt.ico"};
constexpr VariantRow kHeron{"Tarnwick",
                            "Heron",
                            "Tarnwick Heron Programming Tool",
                            "01/09/2003",
                            "Version - 2.00",
                            "Copyright (c) 2003 Tarnwick. All rights reserved. Unauthorised copying is prohibited.",
                            "Linnets.chm",
                            "Linnets.hlp",
                            "/Heron.ico"};
constexpr VariantRow kLinnet{"Tarnwick",
                             "Linnet",
                             "Tarnwick Linnet Programming Tool",
                             "04/24/2006",
                             "Version - 2.01",
                             "Copyright (c) 2006 Tarnwick. All rights reserved. Unauthorised copying is prohibited.",
                             "Linnets.chm",
                             "Linnets.hlp",
                             "/Linnet.ico"};
constexpr VariantRow kSable{"Brightwell",
                            "Sable",
                            "Brightwell Sable Programming Tool",
                            "04/24/2006",
                            "Version - 2.01",
                            "Copyright (c) 2006 Brightwell. All rights reserved. Licensed for use with Sable systems.",
                            "Sable.chm",
                            "Sable.hlp",
                            "/Sable.ico"};
constexpr VariantRow kMarten{"Tutorline",
                             "Marten",
                             "Tutorline Marten Programming Tool",
                             "04/24/2006",
                             "Version - 2.01",
                             "Copyright (c) 2006 Tutorline. All rights reserved. Licensed for use with Marten systems.",
                             "Martenhlp.chm",
                             "Martenhlp.hlp",
                             "/Marten.ico"};
constexpr VariantRow kWren{"Tarnwick",
                           "Wren",
                           "Tarnwick Wren Programming Tool",
                           "04/24/2006",
                           "Version - 2.01",
                           "Copyright (c) 2006 Tarnwick. All rights reserved. Licensed for use with Wren systems.",
                           "Wrenhlp.chm",
                           "Wrenhlp.hlp",
                           "/Wren.ico"};

// The two rows that share the default selector take their help names from helpPlural, whatever
// their constants hold; the other rows keep their own help names.
VariantRow withRowOneHelp(VariantRow row, bool helpPlural)
{
    row.HelpChm = helpPlural ? "Linnets.chm" : "Linnet.chm";
    row.HelpHlp = helpPlural ? "Linnets.hlp" : "Linnet.hlp";
    return row;
}
} // namespace

namespace Variant {

// Selectors 0, 2, 3 and 4 name fixed rows. Any other value, 1 or out of range alike, falls to the
// shared rows, and secondEntry picks the later of the two.
VariantRow rowFor(int selector, bool secondEntry, bool helpPlural)
{
    switch (selector) {
    case 0: return kCobalt;
    case 2: return kSable;
    case 3: return kMarten;
    case 4: return kWren;
    default: return withRowOneHelp(secondEntry ? kLinnet : kHeron, helpPlural);
    }
}

// Follows rowFor's order with the shared selector split in two: index 0 is selector 0, indices 1
// and 2 are the shared rows, and each index i from 3 up is selector i - 1.
std::array<VariantRow, kRows> table(bool helpPlural)
{
    return {kCobalt, withRowOneHelp(kHeron, helpPlural), withRowOneHelp(kLinnet, helpPlural), kSable, kMarten, kWren};
}

VariantRow activeRow()
{
    return rowFor(LINNET_VARIANT_SELECTOR, LINNET_VARIANT_SECOND_ENTRY, LINNET_HELP_PLURAL);
}

int helpViewerLevel(const QString &version, bool *ok)
{
    if (ok)
        *ok = true;
    // A missing version is level 0 and is not an error.
    if (version.isEmpty())
        return 0;
    const int dot = version.indexOf(QLatin1Char('.'));
    bool number = false;
    // Only the text before the first dot counts: "11.0.9600" gives 11 and " 6 .1" gives 6. A
    // version with no dot, or with an empty or non-numeric part before it, gives 0 with ok false.
    const int level = dot < 0 ? 0 : version.left(dot).trimmed().toInt(&number);
    if (!number) {
        if (ok)
            *ok = false;
        return 0;
    }
    return level;
}

VariantRecord record(const VariantRow &row, int helpLevel)
{
    VariantRecord v;
    v.BrandName = QString::fromLatin1(row.BrandName);
    v.ModelName = QString::fromLatin1(row.ModelName);
    v.ProductTitle = QString::fromLatin1(row.ProductTitle);
    v.ReleaseDate = QString::fromLatin1(row.ReleaseDate);
    // Built from the model name, a fixed text and the release date rather than stored in the row.
    v.ReleaseTitle = v.ModelName + QStringLiteral(" Programming Tool  -  ") + v.ReleaseDate;
    v.VersionText = QString::fromLatin1(row.VersionText);
    v.NoticeText = QString::fromLatin1(row.NoticeText);
    v.IconName = QString::fromLatin1(row.IconName);
    // Levels at or above kHtmlHelpLevel take row.HelpChm; lower ones, 0 included, take
    // row.HelpHlp.
    v.HelpFileName = QString::fromLatin1(helpLevel >= kHtmlHelpLevel ? row.HelpChm : row.HelpHlp);
    return v;
}

QString versionText(const QString &program)
{
    const VariantRow row = activeRow();
    // Two lines, each ending in a newline: the program and package version, then the active
    // product title and its version text.
    return program + QLatin1Char(' ') + QStringLiteral(LINNET_PACKAGE_VERSION) + QLatin1Char('\n') +
           QString::fromLatin1(row.ProductTitle) + QLatin1Char(' ') + QString::fromLatin1(row.VersionText) +
           QLatin1Char('\n');
}

} // namespace Variant

void iniSysOpt(AppContext &context)
{
    const QString version =
        context.registry.GetRegString(QString::fromLatin1(Registry::kLocalMachine),
                                      QString::fromLatin1(Registry::kBrowserKey), QStringLiteral("Version"));
    bool ok = true;
    const int level = Variant::helpViewerLevel(version, &ok);
    // The record is still built after this entry, with level 0.
    if (!ok)
        context.log.LogError(ErrNo::TypeMismatch,
                             QStringLiteral("Browser version '") + version +
                                 QStringLiteral("' has no whole-number level"),
                             kLogName, kLogName, QStringLiteral("iniSysOpt"));
    context.state.variant = Variant::record(Variant::activeRow(), level);
    // IsFile matches without regard to case in the own folders and ignores hidden files; the
    // message drops the icon name's leading "/".
    if (!context.files.IsFile(context.paths.appDir() + context.state.variant.IconName))
        context.log.LogError(ErrNo::FileNotFound,
                             QStringLiteral("Icon file ") + context.state.variant.IconName.mid(1) +
                                 QStringLiteral(" not found"),
                             kLogName, kLogName, QStringLiteral("iniSysOpt"));
}
