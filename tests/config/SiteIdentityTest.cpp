// The site id a configuration carries: New starts a site, a copy, Save As and
// the conversion of an older file keep it, and the validity check neither
// needs nor minds the table.
#include "LifecycleFixture.h"
#include "OldFormatFile.h"

#include "config/SiteIdentity.h"
#include "config/ValidityCheck.h"

#include <QFile>
#include <QFileInfo>

using SiteIdentityTest = LifecycleTest;

TEST_F(SiteIdentityTest, NewStartsASiteThatSaveAsAndACopyKeep)
{
    files.mnuFileNew_Click();
    const std::optional<QString> first = SiteIdentity::read(paths().TempDbPath());
    ASSERT_TRUE(first.has_value());
    window.saveAnswers = {app.file(QStringLiteral("north.mdb"))};
    files.mnuFileSaveAs_Click();
    const QString saved = state().CurrentFileName;
    ASSERT_TRUE(QFileInfo(saved).isFile()) << prompter().texts().join(u'|').toStdString();
    EXPECT_EQ(SiteIdentity::read(saved), first);

    // Saved again under another name: still the same site.
    window.saveAnswers = {app.file(QStringLiteral("north-2024.mdb"))};
    files.mnuFileSaveAs_Click();
    ASSERT_NE(state().CurrentFileName.value(), saved);
    EXPECT_EQ(SiteIdentity::read(state().CurrentFileName), first);
    const QString copy = app.file(QStringLiteral("copy.mdb"));
    ASSERT_TRUE(QFile::copy(saved, copy));
    EXPECT_EQ(SiteIdentity::read(copy), first);

    // Another New is another site.
    files.mnuFileClose_Click();
    files.mnuFileNew_Click();
    const std::optional<QString> second = SiteIdentity::read(paths().TempDbPath());
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(second, first);
    // The template itself never carries one: every New would share it.
    EXPECT_FALSE(SiteIdentity::read(paths().DefaultDbPath()).has_value());
}

TEST_F(SiteIdentityTest, AMalformedTableIsNoIdAndTheFileStaysValid)
{
    struct Case {
        const char *what;
        QStringList statements;
    };
    const QString id = SiteIdentity::fresh();
    for (const Case &c : {Case{"none", {}}, Case{"empty", {QStringLiteral("CREATE TABLE LinnetSite (SiteId TEXT)")}},
                          Case{"two rows",
                               {QStringLiteral("CREATE TABLE LinnetSite (SiteId TEXT)"),
                                QStringLiteral("INSERT INTO LinnetSite VALUES ('%1'), ('%2')").arg(id, id)}},
                          Case{"not an id",
                               {QStringLiteral("CREATE TABLE LinnetSite (SiteId TEXT)"),
                                QStringLiteral("INSERT INTO LinnetSite VALUES ('north wing')")}},
                          Case{"other shape", {QStringLiteral("CREATE TABLE LinnetSite (Name TEXT, Id INTEGER)")}}}) {
        SCOPED_TRACE(c.what);
        const QString file = validFile(QString::fromLatin1(c.what) + QStringLiteral(".mdb"));
        exec(file, c.statements);
        EXPECT_FALSE(SiteIdentity::read(file).has_value());
        {
            Database db(file, Database::Mode::ReadOnly);
            EXPECT_TRUE(ValidityCheck::check(db).valid);
        }
        // Writing an id repairs whatever was there.
        ASSERT_TRUE(SiteIdentity::write(file, id));
        EXPECT_EQ(SiteIdentity::read(file), id);
        Database db(file, Database::Mode::ReadOnly);
        EXPECT_TRUE(ValidityCheck::check(db).valid);
    }
}

TEST_F(SiteIdentityTest, TheConversionOfAnOlderFileKeepsItsSite)
{
    const QString file = app.file(QStringLiteral("site.mdb"));
    writeOldFormatFile(paths().DefaultDbPath(), file);
    const QString id = SiteIdentity::fresh();
    ASSERT_TRUE(SiteIdentity::write(file, id));
    prompter().answer(Prompter::AnswerYes);
    ASSERT_TRUE(files.OpenDatabase(file)) << prompter().texts().join(u'|').toStdString();
    EXPECT_EQ(SiteIdentity::read(paths().TempDbPath()), id);
    EXPECT_EQ(SiteIdentity::read(file), id) << "the converted file written over the old one";
    // The import met a table the template lacks and said nothing about it.
    EXPECT_EQ(value(paths().ErrorsDbPath(), QStringLiteral("SELECT count(*) FROM \"Error\" WHERE errdesc LIKE "
                                                           "'%LinnetSite%'"))
                  .toInt(),
              0);
}
