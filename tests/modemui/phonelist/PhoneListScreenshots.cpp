// Writes pictures of the phone list window and its entry editor in both
// modes, for looking at the layouts: phonelist_screens OUTPUT_DIR (with
// QT_QPA_PLATFORM=offscreen, or on a display; QT_SCALE_FACTOR applies).
#include "Screenshots.h"

#include "modemui/phonelist/frmPhoneList.h"
#include "modemui/phonelist/frmPhoneUpdate.h"
#include "platform/Database.h"

#include <QFile>

#include <memory>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Screenshots run(argc, argv, "phonelist_screens OUTPUT_DIR");
    if (run.status() != 0)
        return run.status();
    // Copies the templates into the working lists as start-up does; QFile::copy does not
    // overwrite, so an existing target ends the run with 1.
    for (const auto &[file, source] : {std::pair{u"phonelst"_s, u"Dphonelst"_s}, std::pair{u"modem"_s, u"Dmodem"_s}}) {
        const QString target = run.paths.file(file);
        if (!QFile::copy(run.paths.file(source), target))
            return 1;
        QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
    }
    {
        Database db(run.paths.file(u"phonelst"_s));
        // Twelve rows cycle through these four descriptions with the row number appended, giving
        // long, quoted and accented texts for the layouts.
        const char *sites[] = {"Head office, reception desk", "Depot 'North'", "Zoë's school", "Annex"};
        for (int i = 0; i < 12; ++i)
            db.exec(u"INSERT INTO PhoneList (Description, PhoneNumber) VALUES (?, ?)"_s,
                    {QString::fromUtf8(sites[i % 4]) + u' ' + QString::number(i), u"9,1-555-0%1-4477 ext 12"_s.arg(i)});
    }

    // Each mode gets a picture of its list and one of the entry editor opened on row 1's
    // description and value.
    for (const bool commands : {false, true}) {
        frmPhoneList list(run.ctx, commands ? PhoneListMode::Commands : PhoneListMode::Dialling);
        list.show();
        const QString mode = commands ? u"commands"_s : u"dialling"_s;
        run.save(list, mode + u"_list.png"_s);
        list.selectRow(1);
        std::unique_ptr<frmPhoneUpdate> editor(
            list.makeEntryEditor(PhoneEntry{.description = list.cellText(1, PhoneListModel::DescriptionColumn),
                                            .value = list.cellText(1, PhoneListModel::ValueColumn)}));
        editor->show();
        run.save(*editor, mode + u"_editor.png"_s);
        // The editor is hidden before the unique_ptr deletes it at the end of the iteration.
        editor->hide();
    }
    return 0;
}
