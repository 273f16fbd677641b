#include "MemoryWorkingCopy.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
// The schema and every row of every table, in a fixed order.
QStringList contents(Database &db)
{
    QStringList out;
    const auto tables = db.rows(QStringLiteral("SELECT name, sql FROM sqlite_master ORDER BY name"));
    for (const QVariantList &table : tables.value_or(QList<QVariantList>{})) {
        out << table.value(1).toString();
        const auto rows = db.rows(
            QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(Database::quoted(table.value(0).toString())));
        for (const QVariantList &row : rows.value_or(QList<QVariantList>{})) {
            QStringList values;
            for (const QVariant &v : row)
                values << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            out << values.join(u'|');
        }
    }
    return out;
}
} // namespace

// Whatever an input did to the working copy, the next reset puts back the
// template's schema and rows: changes inside the savepoint a reset opens, changes
// the code under test committed past it, and a changed schema.
TEST(MemoryWorkingCopy, AResetPutsBackTheTemplateWhateverTheInputDid)
{
    MemoryWorkingCopy working(QStringLiteral(LINNET_TEMPLATE_DIR "/DEFAULT"), QStringLiteral("linnet-test-reset"));
    ASSERT_TRUE(working.ok()) << qPrintable(working.lastError());
    ASSERT_TRUE(working.reset()) << qPrintable(working.lastError());
    Database &db = working.connection();
    const QStringList pristine = contents(db);
    ASSERT_GT(pristine.size(), 100);

    const auto edits = [](Database &d) {
        return d.exec(QStringLiteral("UPDATE Clid SET clid_string = 'CHANGED' WHERE clid_station = 5")) &&
               d.exec(QStringLiteral("DELETE FROM PageGroup WHERE rowid = 3")) &&
               d.exec(QStringLiteral("INSERT INTO Event (Schedule, StartTime, Tone, Duration, PageGroup1) "
                                     "VALUES (1, '08:50', 1, 3, 1)"));
    };
    const struct {
        const char *input;
        std::function<bool(Database &)> run;
    } cases[] = {{"changes inside the savepoint", edits},
                 {"changes committed past the savepoint",
                  [&](Database &d) { return d.exec(QStringLiteral("COMMIT")) && edits(d); }},
                 {"a transaction rolled back with the savepoint in it",
                  [&](Database &d) { return d.exec(QStringLiteral("ROLLBACK")) && edits(d); }},
                 {"a column added", [&](Database &d) {
                      return d.exec(QStringLiteral("COMMIT")) &&
                             d.exec(QStringLiteral("ALTER TABLE Clid ADD COLUMN extra INTEGER DEFAULT 7")) && edits(d);
                  }}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.input);
        ASSERT_TRUE(c.run(db)) << qPrintable(db.lastError());
        ASSERT_NE(contents(db), pristine);
        ASSERT_TRUE(working.reset()) << qPrintable(working.lastError());
        // Read by the statements the connection prepared before the reset.
        EXPECT_EQ(contents(db), pristine);
    }
}
