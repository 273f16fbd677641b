// Progress on the console: one updating line on a terminal, a line per step elsewhere.
#include "ProgressLine.h"

#include <gtest/gtest.h>

TEST(ProgressLine, TerminalOverwritesInPlaceAndOtherOutputPrintsEveryStep)
{
    for (const bool terminal : {true, false}) {
        QString text;
        {
            QTextStream out(&text);
            ProgressLine progress(out, terminal);
            progress.show(QStringLiteral("Receiving Stations 10 %"));
            progress.show(QStringLiteral("Receiving Clocks 5 %"));
            progress.show(QStringLiteral("Done 100 %"));
            progress.end();
            out << "Saved x.mdb\n";
            progress.end(); // nothing open: nothing printed
        }
        if (terminal)
            EXPECT_EQ(text, QStringLiteral("\rReceiving Stations 10 %\rReceiving Clocks 5 %   \rDone 100 %          \n"
                                           "Saved x.mdb\n"));
        else
            EXPECT_EQ(text, QStringLiteral("Receiving Stations 10 %\nReceiving Clocks 5 %\nDone 100 %\nSaved x.mdb\n"));
    }
}
