/*
 * Walks the wizard's pages by number. RunCommWizard shows each page through the callback; pageLeft
 * turns the way the page was left into WizardBack, WizardDone and FoundPort; and MoveIndex picks
 * the next page number from WizardBack. The loop ends once WizardDone is set: on Cancel, on Finish
 * outside the results page, or when the index steps past the results page.
 */
#include "modem/ports/CommWizard.h"

#include "core/ErrorLog.h"

namespace {
const QString kModule = QStringLiteral("ModWizards");
constexpr int kFirstPage = CommWizard::TypePage;
// Moving on from the last page ends the wizard.
constexpr int kPastLastPage = CommWizard::ResultsPage + 1;
} // namespace

void CommWizard::RunCommWizard(int commPort, const ShowPage &showPage)
{
    FoundPort = commPort;
    WizardDone = false;
    int index = kFirstPage;
    for (;;) {
        // Reset before each page, so only the page just left decides the direction.
        WizardBack = false;
        if (WizardDone)
            return;
        if (index >= kFirstPage && index < kPastLastPage) {
            if (!showPage) {
                m_log.LogError(ErrNo::ObjectRequired, QStringLiteral("no wizard pages"), kModule, kModule,
                               QStringLiteral("RunCommWizard"));
                return;
            }
            pageLeft(index, showPage(Page(index)));
        } else {
            // Example: Next or Finish on page 3 moves the index to 4; this pass sets WizardDone
            // and the next pass returns.
            WizardDone = true;
        }
        index = MoveIndex(index);
    }
}

void CommWizard::pageLeft(int page, Exit how)
{
    switch (how) {
    case Exit::Next: break;
    case Exit::Previous:
        if (page == ResultsPage)
            FoundPort = -1;
        WizardBack = true;
        break;
    case Exit::Finish:
        // Only the results page offers Finish; from any other page it ends
        // the wizard just the same.
        if (page != ResultsPage)
            WizardDone = true;
        break;
    case Exit::Cancel:
        if (page == ResultsPage)
            FoundPort = -1;
        WizardDone = true;
        break;
    }
}

int CommWizard::MoveIndex(int index)
{
    if (index < kFirstPage) {
        m_log.LogError(ErrNo::SubscriptOutOfRange, QStringLiteral("page ") + QString::number(index), kModule, kModule,
                       QStringLiteral("MoveIndex"));
        return kFirstPage;
    }
    if (WizardBack)
        return index > kFirstPage ? index - 1 : kFirstPage;
    return index + 1;
}
