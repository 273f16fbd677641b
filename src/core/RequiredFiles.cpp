/*
 * Checks at start-up that the application folder holds each file the tool needs, stopping at the
 * first one missing, which CheckFile has already reported to the user. The order is DEFAULT,
 * Errors, the phone and modem lists (copied from their templates when absent), the report
 * definitions, and last the help file named by the product variant.
 */
#include "core/RequiredFiles.h"

#include "core/AppContext.h"

QStringList RequiredFiles::reportSet()
{
    // Names are relative to the application folder and include the reports subfolder.
    static const QStringList reports = {
        QStringLiteral("reports/sched.rpt"),   QStringLiteral("reports/event.rpt"),
        QStringLiteral("reports/bgm.rpt"),     QStringLiteral("reports/class.rpt"),
        QStringLiteral("reports/clid.rpt"),    QStringLiteral("reports/dip.rpt"),
        QStringLiteral("reports/pagegrp.rpt"), QStringLiteral("reports/phonlst.rpt"),
        QStringLiteral("reports/clocks.rpt"),
    };
    return reports;
}

bool RequiredFiles::CheckFile(const QString &name)
{
    if (m_context.files.IsFile(m_context.paths.file(name)))
        return true;
    m_context.prompter.message(QStringLiteral("File ") + QLatin1Char('\'') + name + QLatin1Char('\'') +
                                   QStringLiteral(" was not found in the application directory. Make sure the "
                                                  "application was properly installed."),
                               m_context.state.variant.ProductTitle, Prompter::Exclamation);
    return false;
}

bool RequiredFiles::ensureFromTemplate(const QString &name, const QString &templateName)
{
    if (m_context.files.IsFile(m_context.paths.file(name)))
        return true;
    // A missing template is reported by CheckFile and ends the check.
    if (!CheckFile(templateName))
        return false;
    // The copy's result is not read here; checking name again afterwards reports a failed copy as
    // a missing file.
    m_context.files.fcnCopyFile(m_context.paths.file(templateName), m_context.paths.file(name));
    return CheckFile(name);
}

bool RequiredFiles::ensureLists()
{
    // The modem list is only tried once the phone list is present.
    return ensureFromTemplate(QStringLiteral("phonelst"), QStringLiteral("Dphonelst")) &&
           ensureFromTemplate(QStringLiteral("modem"), QStringLiteral("Dmodem"));
}

bool RequiredFiles::CheckRequiredFiles()
{
    if (!CheckFile(QStringLiteral("DEFAULT")) || !CheckFile(QStringLiteral("Errors")))
        return false;
    if (!ensureLists())
        return false;
    for (const QString &report : reportSet())
        if (!CheckFile(report))
            return false;
    return CheckFile(m_context.state.variant.HelpFileName);
}
