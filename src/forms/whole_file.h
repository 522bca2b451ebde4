// A file the user names (a card's picture, a printed card's PDF, an export
// of the contacts), written whole or not at all: under another name beside
// it, flushed, then given its name, and its folder flushed so that the name
// survives a power cut too. A failure leaves nothing behind.
#pragma once

#include "core/io_error.h"

#include <QString>

#include <functional>
#include <optional>

class QIODevice;

namespace whole_file {

struct Outcome {
    // Why nothing was written, for a box; empty when the file stands whole
    // under its name.
    QString failed;
    // The file stands whole under its name, but the system did not confirm
    // that the name is on the disk.
    std::optional<velumar::core::IoError> unconfirmed;
};

// `write` puts the contents into the new file, false when it could not;
// `whole` says what would not fit on a full disk ("o cartão inteiro").
Outcome Write(const QString& path, const std::function<bool(QIODevice&)>& write, const QString& whole);

}  // namespace whole_file
