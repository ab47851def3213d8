#include "core/util/ui/plain_paste.h"

#include <QMimeData>

namespace navo {

QString PastedText(const QMimeData* source) {
    if (source == nullptr || !source->hasText()) return {};
    return source->text();
}

}  // namespace navo
