#include "forms/message_file_texts.h"

#include "core/record.h"

namespace message_file_texts {

namespace {

// A count as the window's Portuguese writes it: the thousands set off by a
// dot ("65.536").
QString Grouped(std::int64_t n) {
    QString digits = QString::number(n);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u'.');
    return digits;
}

}  // namespace

const QString kSaveQuestion = QStringLiteral("Salvar alterações na mensagem?");
const QString kSaveCaption = QStringLiteral("Confirmar");
const QString kDeleteQuestion = QStringLiteral("Deseja realmente excluir esta mensagem?");
const QString kDeleteCaption = QStringLiteral("Exclusão");
const QString kCreateFailed = QStringLiteral(
    "Impossível criar arquivo. Este disco não suporta gravação de dados ou está protegido.");
const QString kCreateFailedCaption = QStringLiteral("Erro na criação do arquivo");
const QString kFileFull =
    QStringLiteral("O arquivo de mensagens está cheio: ele já guarda %1 mensagens, o máximo possível. "
                   "Exclua alguma mensagem para poder incluir outra.")
        .arg(Grouped(velumar::core::MaxRecords));
const QString kFileFullCaption = QStringLiteral("Arquivo cheio");
const QString kFileProblemCaption = QStringLiteral("Arquivo de mensagens");
const QString kSubjectLimit =
    QStringLiteral("O assunto aceita até %1 caracteres").arg(Grouped(std::int64_t(velumar::core::SubjectMax)));
const QString kTextLimit =
    QStringLiteral("A mensagem aceita até %1 caracteres").arg(Grouped(std::int64_t(velumar::core::TextMax)));

QString WhereKept(const QString& path) {
    // The people's days live beside them, and go to another computer with them.
    return QStringLiteral("Suas mensagens ficam no arquivo %1; as datas (janela Datas), em DATAS.VCF na mesma pasta")
        .arg(path);
}

// Why a step on the data file failed, in words a person can act on. The
// system's own message (English, and about a system call) never reaches
// the user.
QString Reason(const velumar::core::IoError& error) {
    using velumar::core::ErrorKind;
    using velumar::core::ErrorPlace;
    const ErrorPlace place = error.Place();
    switch (error.Kind()) {
    case ErrorKind::DiskFull:
        return QStringLiteral("o disco está cheio");
    case ErrorKind::NotWritable:
        return QStringLiteral("a pasta ou o arquivo não permite gravação");
    case ErrorKind::HeldByOtherCopy:
        return QStringLiteral("outra cópia do programa está usando o arquivo");
    case ErrorKind::Damaged:
        return QStringLiteral("o arquivo VL32.DAT está danificado");
    case ErrorKind::InTheWay:
        if (place == ErrorPlace::TempFile)
            return QStringLiteral("na pasta do programa há uma pasta (ou outro item que não é um arquivo comum) "
                                  "chamada TEMP.DAT, que impede a compactação. Mova-a para outro lugar ou "
                                  "dê outro nome a ela");
        if (place == ErrorPlace::DataFile)
            return QStringLiteral("na pasta do programa, VL32.DAT não é um arquivo comum (é uma pasta, por "
                                  "exemplo). Mova-o para outro lugar ou dê outro nome a ele");
        return QStringLiteral("a pasta do programa não pôde ser usada");
    case ErrorKind::Missing:
        if (place == ErrorPlace::Folder)
            return QStringLiteral("a pasta do programa não existe mais");
        if (place == ErrorPlace::TempFile)
            return QStringLiteral("o arquivo TEMP.DAT desapareceu durante a compactação");
        return QStringLiteral("o arquivo VL32.DAT (ou o lugar para onde o atalho VL32.DAT aponta) não existe mais");
    case ErrorKind::Other:
        break;
    }
    return QStringLiteral("o sistema não conseguiu concluir a operação (erro número %1)").arg(error.ErrorNumber());
}

// A character left out, as the notice names it: by its code, which any
// font can show (the character itself may draw as an empty box, or as
// nothing at all: a joiner, an accent on its own, an emoji).
namespace {

QString Shown(const QString& character) {
    const char32_t code = character.size() == 2 ? QChar::surrogateToUcs4(character[0], character[1])
                                                : char32_t(character[0].unicode());
    return QStringLiteral("U+%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

QString LeftOut(const QStringList& unstorable, const QString& limit, int overLimit) {
    QStringList parts;
    if (!unstorable.isEmpty()) {
        // One line of the status panel holds three codes and the rest.
        constexpr qsizetype kNamed = 3;
        QStringList named;
        for (const QString& c : unstorable.mid(0, kNamed))
            named << Shown(c);
        QString list = named.join(QStringLiteral(", "));
        if (unstorable.size() > kNamed)
            list += QStringLiteral(" e mais %1").arg(unstorable.size() - kNamed);
        parts << (unstorable.size() == 1 ? QStringLiteral("Ficou de fora (o arquivo não o guarda): %1.")
                                         : QStringLiteral("Ficaram de fora (o arquivo não os guarda): %1."))
                     .arg(list);
    }
    if (overLimit > 0)
        parts << limit + QStringLiteral(": ") +
                     (overLimit == 1 ? QStringLiteral("1 ficou de fora")
                                     : QStringLiteral("%1 ficaram de fora").arg(overLimit)) +
                     u'.';
    return parts.join(u' ');
}

QString CompactionFailed(const velumar::core::IoError& failed) {
    QString text;
    if (const auto* damaged = dynamic_cast<const velumar::core::DamagedFileError*>(&failed)) {
        const std::int64_t records = damaged->Records();
        const std::int64_t extra = damaged->ExtraBytes();
        const bool one = extra == 1;
        const QString bytes = one ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(extra);
        const QString form = one ? QStringLiteral("forma") : QStringLiteral("formam");
        QString what;
        if (records == 0)
            what = QStringLiteral("ele tem só %1, que não %2 uma mensagem inteira.").arg(bytes, form);
        else if (records == 1)
            what = QStringLiteral("depois da sua única mensagem há %1 que não %2 uma mensagem inteira.")
                       .arg(bytes, form);
        else
            what = QStringLiteral("depois das suas %1 mensagens há %2 que não %3 uma mensagem inteira.")
                       .arg(records)
                       .arg(bytes, form);
        text = QStringLiteral("O arquivo de mensagens VL32.DAT está danificado: %1\n\nNenhuma mensagem foi "
                              "alterada e as mensagens excluídas continuam no arquivo. Uma nova mensagem "
                              "salva no fim ocupará o lugar %2.")
                   .arg(what, one ? QStringLiteral("desse byte") : QStringLiteral("desses bytes"));
    } else {
        text = QStringLiteral("O arquivo de mensagens VL32.DAT não pôde ser compactado: %1.\n\nNenhuma "
                              "mensagem foi perdida; as mensagens excluídas continuam no arquivo até a "
                              "próxima compactação.")
                   .arg(Reason(failed));
    }
    return text;
}

QString SaveFailed(const velumar::core::IoError& failed) {
    return QStringLiteral("A mensagem não foi gravada: %1.\n\nEla continua na janela; "
                          "tente \"Salvar\" de novo quando o problema for resolvido.")
        .arg(Reason(failed));
}

QString SavedElsewhere(velumar::core::MessageSession::Saved saved, int position, std::int64_t count) {
    const QString where = QStringLiteral("(mensagem %1 de %2)").arg(position).arg(count);
    if (saved == velumar::core::MessageSession::Saved::Moved)
        return QStringLiteral("Outra cópia do Velumar alterou o arquivo de mensagens enquanto esta mensagem "
                              "estava aberta: ela mudou de lugar. As alterações foram gravadas no lugar onde "
                              "ela está agora %1.")
            .arg(where);
    return QStringLiteral("Outra cópia do Velumar alterou o arquivo de mensagens enquanto esta mensagem "
                          "estava aberta: a mensagem foi alterada ou excluída por ela. Para que nada se "
                          "perca, o texto da janela foi gravado como uma nova mensagem %1.")
        .arg(where);
}

QString DeletedElsewhere(velumar::core::MessageSession::Deleted deleted) {
    if (deleted == velumar::core::MessageSession::Deleted::Moved)
        return QStringLiteral("Outra cópia do Velumar alterou o arquivo de mensagens enquanto esta "
                              "mensagem estava aberta: ela tinha mudado de lugar e foi excluída no "
                              "lugar onde estava.");
    return QStringLiteral("Outra cópia do Velumar alterou o arquivo de mensagens enquanto esta "
                          "mensagem estava aberta: ela já tinha sido alterada ou excluída por "
                          "essa cópia, e nada foi excluído.");
}

}  // namespace message_file_texts
