// The link's framing reading a record's row: the records are a library above
// the link's own folder, refused.
#include "link/LinkFrame.h"
#include "link/records/RecordTypes.h"
