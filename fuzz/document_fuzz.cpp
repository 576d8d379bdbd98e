// libFuzzer target: the document reader on arbitrary bytes must refuse or accept them without a
// sanitizer report, and a document it accepts must write and read back to the same document.
#include "document/fractal_document.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const DocumentRead read = ReadDocument(bytes);
    if (read.document) {
        const DocumentRead again = ReadDocument(WriteDocument(*read.document));
        if (!again.document || !(*again.document == *read.document)) {
            std::abort();
        }
    } else if (read.error.isEmpty()) {
        std::abort(); // a refusal always says why
    }
    return 0;
}
