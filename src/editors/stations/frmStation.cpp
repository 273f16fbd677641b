/*
 * Builds the station dialog and runs its edits. The constructor lays out the two boxes and the
 * move, OK and Cancel buttons, works out the tab's range of stations and shows the opening one.
 * Keys reaching either box pass through eventFilter, which marks the station as typed into and
 * swallows characters the box does not take; the CLID box also checks every finished edit, so a
 * paste with a refused character is undone from m_acceptedClid. OK searches m_rows for conflicts
 * with the trimmed arch number and asks frmConflict only when some are found; a move searches only
 * when the arch number was typed into, hands the shown station to stationEdited, records it in
 * m_rows with keepWritten and shows the next station from m_rows.
 */
#include "editors/stations/frmStation.h"

#include "config/Schema.h"
#include "core/AppContext.h"
#include "editors/stations/ClidCharacters.h"
#include "editors/stations/StationLine.h"
#include "editors/stations/frmConflict.h"
#include "ui/WindowUtil.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const QString kWindowName = u"frmStation"_s;

// A key that types a character (Backspace included), not one that moves the
// focus, confirms or cancels.
bool typesCharacter(const QKeyEvent *key)
{
    // A key that carries no text types nothing.
    if (key->text().isEmpty())
        return false;
    // Tab, Return, Enter and Escape carry text too, so they are told apart by their key code and
    // left to the dialog.
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: return false;
    default: return true;
    }
}

bool isControl(QChar c)
{
    // C0 control characters and DEL. Backspace arrives as one, so the key filters let it reach the
    // box instead of judging it as a character.
    return c.unicode() < 0x20 || c.unicode() == 0x7f;
}
} // namespace

frmStation::frmStation(AppContext &context, int tab, QList<StationEntry> rows, int station, const QString &archnum,
                       const QString &clid, QWidget *parent)
    : QDialog(parent), m_context(context), m_rows(std::move(rows))
{
    setObjectName(kWindowName);
    setModal(true);

    m_lblStation = new QLabel(this);
    m_lblStation->setObjectName(u"lblStation"_s);
    m_txtArchnum = new QLineEdit(this);
    m_txtArchnum->setObjectName(u"txtArchnum"_s);
    // The validator also stops pasted non-digits; typed ones are swallowed earlier by archnumKey.
    m_txtArchnum->setMaxLength(Schema::kArchNumWidth);
    m_txtArchnum->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), m_txtArchnum));
    m_txtClid = new QLineEdit(this);
    m_txtClid->setObjectName(u"txtClid"_s);
    m_txtClid->setMaxLength(Schema::kClidWidth);
    // Both boxes report focus and key events to eventFilter: focus selects the whole text, keys
    // set the change flags and are screened.
    m_txtArchnum->installEventFilter(this);
    m_txtClid->installEventFilter(this);
    // Edits that are no typed key (Delete, cut, paste, undo) change the
    // station too, so they count as typing.
    connect(m_txtArchnum, &QLineEdit::textEdited, this, [this] { ChangeArchNum = true; });
    // Besides flagging the change, this undoes an edit that brought in a refused character.
    connect(m_txtClid, &QLineEdit::textEdited, this, &frmStation::txtClid_Edited);

    auto *lblArch = new QLabel(u"&Architectural Number :"_s, this);
    lblArch->setBuddy(m_txtArchnum);
    auto *lblClid = new QLabel(u"&CLID Description :"_s, this);
    lblClid->setBuddy(m_txtClid);
    auto *lblStn = new QLabel(u"Station :"_s, this);

    auto *fields = new QGridLayout;
    fields->addWidget(lblStn, 0, 0);
    fields->addWidget(m_lblStation, 0, 1);
    fields->addWidget(lblArch, 1, 0);
    fields->addWidget(m_txtArchnum, 1, 1);
    fields->addWidget(lblClid, 2, 0);
    fields->addWidget(m_txtClid, 2, 1);
    fields->setColumnStretch(1, 1);
    // Room for eight digits plus the box's frame.
    m_txtArchnum->setMaximumWidth(m_txtArchnum->fontMetrics().horizontalAdvance(u"00000000"_s) + 12);
    m_txtClid->setMinimumWidth(m_txtClid->fontMetrics().horizontalAdvance(u"WWWWWWWWWWWWWWW"_s) / 2 + 60);

    const QStringList moveCaptions{u"<<"_s, u"<"_s, u">"_s, u">>"_s};
    const QStringList moveNames{u"First station"_s, u"Previous station"_s, u"Next station"_s, u"Last station"_s};
    auto *moves = new QHBoxLayout;
    // The index i is the move cmdMove_Click reads: 0 first (kFirst), 1 previous, 2 next, 3 last
    // (kLast).
    for (int i = 0; i < 4; ++i) {
        auto *b = commandButton(moveCaptions[i], u"cmdMove"_s + QString::number(i), this);
        b->setMinimumWidth(36);
        b->setAccessibleName(moveNames[i]);
        b->setToolTip(moveNames[i]);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdMove_Click(i); });
        moves->addWidget(b);
    }
    moves->addStretch();
    auto *cmdOK = commandButton(u"OK"_s, u"cmdOK"_s, this);
    auto *cmdCancel = commandButton(u"Cancel"_s, u"cmdCancel"_s, this);
    connect(cmdOK, &QPushButton::clicked, this, &frmStation::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmStation::cmdCancel_Click);
    moves->addWidget(cmdOK);
    moves->addWidget(cmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addSpacing(6);
    layout->addLayout(moves);

    tab_index = tab;
    // With 24 stations per tab, tab 2 walks stations 49 to 72.
    min_station = kStationsPerTab * tab_index + 1;
    max_station = kStationsPerTab * tab_index + kStationsPerTab;
    // The station's offset within its tab, e.g. station 50 on tab 2 gives 1; a station below the
    // range gives 0.
    ClidIndex = std::max(0, station - min_station);
    showStation(station, archnum, clid);
    adjustSize();
    CenterScreen(this);
}

void frmStation::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Set at show time so the arch number box starts with the focus and, through the filter, with
    // its text selected.
    m_txtArchnum->setFocus(Qt::OtherFocusReason);
}

void frmStation::showStation(int station, const QString &archnum, const QString &clid)
{
    // The boxes show the values without their padding, so that a digit typed
    // after the blanks cannot make an arch number with a blank inside it.
    m_station = station;
    m_lblStation->setText(QString::number(station));
    m_txtArchnum->setText(StationLine::trimBlanks(archnum));
    m_txtClid->setText(StationLine::trimBlanks(clid));
    // Starting from the shown text, a refused paste right after a move restores this station's
    // CLID.
    m_acceptedClid = m_txtClid->text();
    setWindowTitle(u"Station "_s + QString::number(station));
    // Reset for each shown station, so a move away from a station nobody typed into writes
    // nothing.
    ChangeArchNum = false;
    ChangeClid = false;
}

bool frmStation::eventFilter(QObject *watched, QEvent *e)
{
    // Each box selects its whole text when it gets the focus, so typing replaces the value.
    if (e->type() == QEvent::FocusIn && (watched == m_txtArchnum || watched == m_txtClid)) {
        // After the focus change, which may itself place the cursor.
        QTimer::singleShot(0, watched, [box = static_cast<QLineEdit *>(watched)] { box->selectAll(); });
    } else if (e->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(e);
        // The key helpers return true to swallow the key and false to let the box handle it.
        if (watched == m_txtArchnum)
            return archnumKey(key);
        if (watched == m_txtClid)
            return clidKey(key);
    }
    return QDialog::eventFilter(watched, e);
}

bool frmStation::archnumKey(QKeyEvent *key)
{
    if (!typesCharacter(key))
        return false;
    // Set before the character is judged, so a swallowed key also marks the station as typed into.
    ChangeArchNum = true;
    const QChar c = key->text().front();
    // Only the first character of the key's text is judged: digits and control characters reach
    // the box, anything else is swallowed.
    return !isControl(c) && !(c >= u'0' && c <= u'9');
}

bool frmStation::clidKey(QKeyEvent *key)
{
    if (!typesCharacter(key))
        return false;
    ChangeClid = true;
    // The first refused character shows the message and swallows the whole key.
    for (QChar c : key->text()) {
        if (isControl(c))
            continue;
        if (!Schema::isShownByController(c)) {
            m_context.prompter.message(ClidCharacters::refusedMessage(c), m_context.state.variant.ProductTitle,
                                       Prompter::Exclamation);
            return true;
        }
    }
    return false;
}

void frmStation::txtClid_Edited(const QString &text)
{
    ChangeClid = true;
    // The whole new text is checked; one refused character puts back the last accepted text,
    // undoing the entire edit.
    if (const auto refused = ClidCharacters::firstRefused(text)) {
        m_txtClid->setText(m_acceptedClid);
        m_context.prompter.message(ClidCharacters::refusedMessage(*refused), m_context.state.variant.ProductTitle,
                                   Prompter::Exclamation);
        return;
    }
    // Only text that passed the check becomes the text to restore.
    m_acceptedClid = text;
}

void frmStation::searchConflicts(const QString &archnum)
{
    // Kept in m_conflicts, which shownStation hands on as the stations to clear and conflicts()
    // exposes.
    m_conflicts = Find_Conflicts(m_rows, m_station, archnum);
}

Prompter::Answer frmStation::askAboutConflicts(const QString &archnum)
{
    // The answer decides what OK or a move does with the station.
    frmConflict dialog(m_station, archnum, m_conflicts, this);
    dialog.exec();
    return dialog.answer();
}

StationEdit frmStation::shownStation() const
{
    // The boxes' text as it stands, with the conflicts of the last search as the stations whose
    // arch numbers go with it.
    return {m_station, m_txtArchnum->text(), m_txtClid->text(), m_conflicts};
}

// The dialog's copy of the stations as the window writes an edit: the values
// as the table stores them, the cleared stations without their numbers.
void frmStation::keepWritten(const StationEdit &edit)
{
    for (StationEntry &row : m_rows) {
        if (row.station == edit.station) {
            row.archnum = ClidTable::storedArchnum(edit.archnum);
            row.clid = ClidTable::storedClid(edit.clid);
        }
        // A conflicting station loses only its arch number; its CLID stays.
        for (const Conflict &c : edit.cleared)
            if (row.station == c.Station)
                row.archnum = ClidTable::storedArchnum({});
    }
}

void frmStation::cmdOk_Click()
{
    // Trimmed, so blanks around the number take no part in the search.
    const QString archnum = StationLine::trimBlanks(m_txtArchnum->text());
    searchConflicts(archnum);
    // Without conflicts nothing is asked and the station counts as confirmed.
    Save_Stn_Response = m_conflicts.isEmpty() ? Prompter::AnswerYes : askAboutConflicts(archnum);
    switch (Save_Stn_Response) {
    case Prompter::AnswerYes:
        m_edit = shownStation();
        done(Accepted);
        break;
    // No closes without an edit, so edit() stays empty.
    case Prompter::AnswerNo: done(Rejected); break;
    // Any other answer leaves the dialog open on the same station.
    default: break;
    }
}

void frmStation::cmdCancel_Click()
{
    done(Rejected);
}

void frmStation::cmdMove_Click(int index)
{
    bool write = false;
    // Only a typed arch number is searched; No or Cancel skips the write, yet the move below still
    // takes place.
    if (ChangeArchNum) {
        const QString archnum = StationLine::trimBlanks(m_txtArchnum->text());
        searchConflicts(archnum);
        write = m_conflicts.isEmpty() || askAboutConflicts(archnum) == Prompter::AnswerYes;
    } else if (ChangeClid) {
        m_conflicts.clear();
        write = true;
    }
    if (write) {
        // Handed to the window first, then recorded in the dialog's own copy.
        const StationEdit edit = shownStation();
        emit stationEdited(edit);
        keepWritten(edit);
    }

    // At the ends of the tab Previous and Next stay put, e.g. Previous on station 49 of tab 2
    // keeps 49.
    int next = m_station;
    switch (index) {
    case kFirst: next = min_station; break;
    case kPrevious:
        if (m_station > min_station)
            --next;
        break;
    case kNext:
        if (m_station < max_station)
            ++next;
        break;
    case kLast: next = max_station; break;
    // An index outside 0 to 3 returns here, after any write above, without moving.
    default: return;
    }
    ClidIndex = next - min_station;

    // The next station's values come from m_rows, which already holds the write just made.
    for (const StationEntry &row : std::as_const(m_rows)) {
        if (row.station == next) {
            showStation(row.station, row.archnum, row.clid);
            break;
        }
    }
    // After a move the CLID box gets the focus, with its text selected.
    m_txtClid->setFocus(Qt::OtherFocusReason);
    // Emitted even when the move stays on the same station.
    emit stationShown(next);
}
