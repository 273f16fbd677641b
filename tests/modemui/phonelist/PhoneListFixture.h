#pragma once

#include "TempAppFolder.h"
#include "WindowControls.h"

#include "platform/Database.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

// A temporary application folder holding the phone list "phonelst" and the
// modem-command list "modem" made from their templates, as start-up makes
// them, with direct access to the phone list's table.
class PhoneListFixture : public ::testing::Test, public WindowControls {
protected:
    using Rows = QList<std::pair<QString, QString>>;

    void SetUp() override
    {
        for (const auto &[file, source] : {std::pair{"phonelst", "Dphonelst"}, std::pair{"modem", "Dmodem"}}) {
            const QString target = ctx().paths.file(QString::fromLatin1(file));
            ASSERT_TRUE(QFile::copy(ctx().paths.file(QString::fromLatin1(source)), target));
            QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
        }
        phones = std::make_unique<Database>(ctx().paths.file(QStringLiteral("phonelst")));
        ASSERT_TRUE(phones->isOpen());
        ctx().state.variant.ProductTitle = QStringLiteral("Linnet Programming Tool");
    }

    AppContext &ctx() { return folder.context(); }
    ScriptedPrompter &prompter() { return folder.prompter(); }

    // Replaces the phone list's rows.
    void store(const Rows &rows)
    {
        ASSERT_TRUE(phones->exec(QStringLiteral("DELETE FROM PhoneList")));
        for (const auto &[description, number] : rows)
            ASSERT_TRUE(phones->exec(QStringLiteral("INSERT INTO PhoneList (Description, PhoneNumber) VALUES (?, ?)"),
                                     {description, number}));
    }

    // The phone list's rows in list order.
    Rows stored()
    {
        Rows result;
        const auto rows = phones->rows(
            QStringLiteral("SELECT Description, PhoneNumber FROM PhoneList ORDER BY Description, PhoneNumber, rowid"));
        EXPECT_TRUE(rows.has_value());
        for (const QVariantList &r : rows.value_or(QList<QVariantList>{}))
            result.append({r.value(0).toString(), r.value(1).toString()});
        return result;
    }

    // The logged failures as "module/procedure".
    QStringList logged()
    {
        Database errors(ctx().paths.ErrorsDbPath());
        QStringList result;
        for (const QVariantList &r :
             errors.rows(QStringLiteral("SELECT errmodule, errfcn FROM Error")).value_or(QList<QVariantList>{}))
            result << r.value(0).toString() + QLatin1Char('/') + r.value(1).toString();
        return result;
    }

    TempAppFolder folder;
    std::unique_ptr<Database> phones;
};
