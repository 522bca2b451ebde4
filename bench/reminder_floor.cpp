// The floor for "velumar --lembrete" on a day with nothing: a bare Qt
// program that makes its application object, reads DATAS.VCF of the
// current folder whole and ends. The reminder's run must cost no more
// than a little above it (counted by callgrind, scripts/bench.sh).
#include <QCoreApplication>
#include <QFile>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QFile file(QStringLiteral("DATAS.VCF"));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    return file.readAll().isEmpty() ? 1 : 0;
}
