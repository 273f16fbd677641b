/*
 * Classifies a file named as a configuration by checking, in order, whether it can be read,
 * whether it has a Jet header, the SQLite header, and then the database's user version and
 * application id. It only reads.
 */
#include "config/ConfigFileProbe.h"

#include "config/Schema.h"
#include "core/FileProblems.h"
#include "platform/Database.h"
#include "platform/JetReader.h"

#include <QFile>

namespace ConfigFileProbe {
namespace {
const QByteArray kSqliteMagic("SQLite format 3\0", 16);
constexpr int kSqliteHeaderSize = 100;
} // namespace

Kind probe(const QString &file)
{
    // The reason FileProblems gives tells a missing file apart from one that exists but cannot be
    // read.
    if (const QString why = FileProblems::whyNotReadable(file); !why.isEmpty())
        return FileProblems::isMissing(why) ? Kind::Missing : Kind::Unreadable;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return Kind::Unreadable;
    const QByteArray header = f.read(kSqliteHeaderSize);
    f.close();
    // Jet is checked before the SQLite magic, so an Access file is never reported as not a
    // database.
    if (JetReader::readHeader(file).format != JetReader::Format::NotJet)
        return Kind::Jet;
    if (header.size() < kSqliteHeaderSize || !header.startsWith(kSqliteMagic))
        return Kind::NotADatabase;
    Database db(file, Database::Mode::ReadOnly);
    if (!db.isOpen())
        return Kind::NotADatabase;
    const int format = db.userVersion();
    const auto application = db.scalar(QStringLiteral("PRAGMA application_id"));
    const int id = application ? application->toInt() : -1;
    // An application id of 0 also counts as ours. A database with any other id, or with a format
    // of 0 or at least the current one, is reported as Current.
    const bool ours = id == Schema::kApplicationId || id == 0;
    if (ours && format >= 1 && format < Schema::kCurrentFormat)
        return Kind::OldFormat;
    return Kind::Current;
}

} // namespace ConfigFileProbe
