#pragma once

#include <QString>

// Whether a changed value of the stations looks like a spreadsheet's doing
// rather than the user's: a spreadsheet that opens our CSV file re-types every
// value it can read as something else, and writes it back in its own form.
// Found by comparing the value held now (from) with the file's (to):
// - a text of digits that lost its leading zeros ("0035" → "35");
// - a formula replaced by its result, or a formula's error value;
// - a number written in or out of exponent form ("1e5" → "100000");
// - the same number written differently ("2.10" → "2.1", "+44" → "44",
//   "1,234" → "1234", "1.5" → "1,5"), also as a percentage ("50%" → "50.00%"
//   or "0.5"), as money ("$5" → "5.00") or, in parentheses, as a negative
//   amount ("(5)" → "-5");
// - the same date or time in another form ("1/2" → "01/02/26",
//   "12:30" → "12:30:00 PM");
// - UTF-8 text read as Windows-1252 and saved again ("Café" → "CafÃ©"), found
//   from the new value alone.
// Returns why, in the user's words, or nothing for an ordinary change.
QString spreadsheetRetyping(const QString &from, const QString &to);

// Text that a spreadsheet read from UTF-8 as if it were Windows-1252 (or
// Latin-1) and saved again: the characters of text, as Windows-1252 bytes,
// are valid UTF-8 holding at least one character beyond ASCII. Returns that
// text as it was meant ("CafÃ©" → "Café"), or nothing.
QString misreadUtf8(const QString &text);
