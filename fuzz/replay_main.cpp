// Replays a fuzz target's named seeds without libFuzzer, so that the cases found and written down
// run with every test: each file of the folders given whose name says what it holds (the
// corpus's own finds, named by their hashes, are left to the fuzzer). A case that fails aborts.
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    const QRegularExpression hashed(QStringLiteral("^[0-9a-f]{40}$"));
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const QDir folder(QString::fromLocal8Bit(argv[i]));
        if (!folder.exists()) {
            std::fprintf(stderr, "no folder %s\n", argv[i]);
            return 2;
        }
        for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
            if (hashed.match(name).hasMatch()) {
                continue;
            }
            QFile file(folder.filePath(name));
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
                return 2;
            }
            const QByteArray bytes = file.readAll();
            std::printf("%s\n", qPrintable(name));
            std::fflush(stdout);
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                   static_cast<std::size_t>(bytes.size()));
            ++replayed;
        }
    }
    std::printf("%d named seeds replayed\n", replayed);
    return replayed > 0 ? 0 : 2;
}
