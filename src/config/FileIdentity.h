#pragma once

#include <QByteArray>
#include <QString>

// What a user's file held when the tool last copied it or wrote it: its size
// and a hash of its content. Compared before the file is written over, it
// tells whether another program (the command line's stations import, a copy
// from another machine, a second tool on another application folder) changed
// the file meanwhile, so that their work is not lost without a word.
//
// The content decides, not the time: a file touched without a change loses
// nothing when written over, and a copy that keeps the old time is still a
// change. A file that is gone holds nothing to lose either.
class FileIdentity {
public:
    // Nothing known: never reports a change (a new configuration, nothing open).
    FileIdentity() = default;

    // Reads the file at path now. Unknown when it cannot be read.
    static FileIdentity of(const QString &path);

    bool isKnown() const { return m_known; }

    // The file at path exists and no longer holds what it held. False when
    // nothing is known, when the file is gone, or when it cannot be read now
    // (writing over it will say what is wrong).
    bool changedOnDisk(const QString &path) const;

    bool operator==(const FileIdentity &) const = default;

private:
    bool m_known = false;
    qint64 m_size = 0;
    QByteArray m_hash;
};
