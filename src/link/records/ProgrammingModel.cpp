#include "link/records/ProgrammingModel.h"

#include "link/records/RecordMessages.h"
#include "link/records/RecordTypes.h"

ProgrammingModel ProgrammingModel::fromBodies(const QStringList &bodies)
{
    ProgrammingModel model;
    // The tone page groups are read as a receive stores them, with the boards
    // of the X record, which a send puts first.
    for (const QString &body : bodies) {
        if (body.startsWith(u'X'))
            if (const auto boards = RecordMessages::parseConfig(body))
                model.boards = *boards;
    }
    for (const QString &body : bodies) {
        const RecordType *type = body.isEmpty() ? nullptr : RecordTypes::find(body.front());
        if (!type || !type->decode || !type->decode(model, body))
            model.unreadable << body;
    }
    return model;
}
