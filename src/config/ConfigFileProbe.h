#pragma once

#include <QString>

// What a file named as a configuration is, before anything is copied from it:
// missing, unreadable (a folder, a device, no permission), not a database, a
// configuration of one of the older formats (which Open offers to convert),
// one of the current format, or a Jet (Access) database (which Open offers to
// import). Reads the file's header and, for an SQLite database, its format
// version and application id; writes nothing.
namespace ConfigFileProbe {
enum class Kind { Missing, Unreadable, NotADatabase, OldFormat, Current, Jet };

Kind probe(const QString &file);
} // namespace ConfigFileProbe
