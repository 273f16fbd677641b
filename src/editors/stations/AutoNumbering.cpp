/*
 * Checks the last arch number a user enters for an auto-numbering run and plans the run. check
 * applies the tests in a fixed order: station capacity of the fitted boards, a last number below
 * the first, a pair where one number begins another, and then the short-first-number range test.
 * It returns the first failing message. AutoNumberPlan::make then lists the new number of each
 * station after the start and the outside stations that conflict with it. Numbers are read with
 * value, which takes only leading digits.
 */
#include "editors/stations/AutoNumbering.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace AutoNumbering {
const QString kRequiresArchNumber = u"This function requires a defined Architectural Number.\r\n\r\n"
                                    u"Select 'Edit Station Entry' to define an Architectural Number for the current "
                                    u"station."_s;
const QString kExceedsLastStation = u"The auto numbering range exceeds the last valid station."_s;
const QString kLastBelowFirst = u"Last Arch Number must be greater than starting arch number."_s;
const QString kConflictsInRange = u"Cannot perform auto numbering.\r\n\r\nArchitectural conflicts will occur."_s;
const QString kOutsideConflicts = u"Arch number conflicts with stations outside of "
                                  u"auto-numbering range have been found.\r\n\r\n"
                                  u"Save new Arch Numbers and delete arch numbers from conflicting "
                                  u"stations?"_s;

int value(const QString &text)
{
    qsizetype digits = 0;
    // At most nine leading ASCII digits are read, which keeps toInt within int range: "12a" gives
    // 12 and "" gives 0.
    while (digits < text.size() && digits < 9 && text.at(digits).isDigit() && text.at(digits).unicode() < 0x80)
        ++digits;
    return text.left(digits).toInt();
}

bool Exceeds_Max_Station(int startStation, int first, int last, int expansionBoards)
{
    // A board count outside 0..3 never counts as exceeding.
    if (expansionBoards < 0 || expansionBoards > 3)
        return false;
    // Start 20, first 5, last 10 gives 20 + 5 = 25 > 24 with no expansion board, so the run is
    // refused; with one board the limit is 48.
    return startStation + (last - first) > 24 * (expansionBoards + 1);
}

bool Conflicts_In_Range(const QString &firstText, int first, int last)
{
    if (firstText.size() > 2)
        return false;
    // Same as last >= 10 * first: first 3, last 30 gives 27 >= 27, so the run is refused.
    return last - first >= 9 * first;
}

std::optional<LeadingPair> leadingPairInRun(int startStation, const QString &firstText, int last)
{
    // The run's numbers: the first as it is stored, then the following ones
    // without leading zeros. After sorting, a number that begins another is
    // directly followed by one that begins with it.
    QList<QPair<QString, int>> numbers{{firstText.trimmed(), startStation}};
    const int first = value(firstText);
    for (int n = first + 1; n <= last; ++n)
        numbers.append({QString::number(n), startStation + (n - first)});
    // Pairs sort by text and then by station. With "001" at station 5 up to 20, "19", "2" and "20"
    // end up adjacent, so "2" (station 6) and "20" (station 24) form the pair.
    std::sort(numbers.begin(), numbers.end());
    for (qsizetype i = 0; i + 1 < numbers.size(); ++i) {
        const auto &[shorter, shorterStation] = numbers[i];
        const auto &[longer, longerStation] = numbers[i + 1];
        // An empty first text is skipped, since every text begins with it.
        if (!shorter.isEmpty() && longer.startsWith(shorter))
            return LeadingPair{shorterStation, shorter, longerStation, longer};
    }
    return std::nullopt;
}

QString LeadingPair::message() const
{
    return kConflictsInRange +
           u"\r\n\r\nStation %1 would hold \"%2\" and station %3 \"%4\", which begins with it."_s.arg(shorterStation)
               .arg(shorter)
               .arg(longerStation)
               .arg(longer);
}

std::optional<QString> check(int startStation, const QString &firstText, const QString &lastText, int expansionBoards)
{
    const int first = value(firstText);
    const int last = value(lastText);
    if (Exceeds_Max_Station(startStation, first, last, expansionBoards))
        return kExceedsLastStation;
    if (first > last)
        return kLastBelowFirst;
    // Any two numbers of the run where one begins the other ("001" then 2 ..
    // 20 makes "2" and "20"), whatever the length of the first number.
    if (const std::optional<LeadingPair> pair = leadingPairInRun(startStation, firstText, last))
        return pair->message();
    if (Conflicts_In_Range(firstText, first, last))
        return kConflictsInRange;
    return std::nullopt;
}

int lastStation(int startStation, const QString &firstText, const QString &lastText)
{
    // Start 3, "07" to "12" gives 12 - 7 + 3 = 8.
    return value(lastText) - value(firstText) + startStation;
}
} // namespace AutoNumbering

AutoNumberPlan AutoNumberPlan::make(const QList<StationEntry> &outsideStations, int startStation,
                                    const QString &firstNumber, int lastStation)
{
    AutoNumberPlan plan;
    int number = AutoNumbering::value(firstNumber);
    // The start station keeps its own number, so numbering begins at the next station: start 3,
    // "07", last station 5 gives (4, "8") and (5, "9").
    for (int station = startStation + 1; station <= lastStation; ++station) {
        const QString text = QString::number(++number);
        plan.numbers.append({station, text});
        plan.conflicts.append(Find_Auto_Conflicts(outsideStations, text));
    }
    return plan;
}
