/*
 * Makes random keys and keyed UIDs, and passes each file copy to the shared DICOM guard. A call
 * without a key draws a new one, so two such calls give unrelated UIDs.
 */
#include "servicos/AnonimizacaoDicom.h"

#include "platform/CGuardaDicom.h"
#include "platform/protocolo/PerfilAnonimizacao.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

QByteArray novaChaveAnonimizacao() {
    // Four 32-bit words, 16 bytes, become 32 hexadecimal digits.
    quint32 v[4];
    QRandomGenerator::system()->fillRange(v);
    return QByteArray(reinterpret_cast<const char*>(v), sizeof v).toHex();
}

QByteArray uidAnonimo(const QByteArray& chave, const QByteArray& uid) {
    // Trailing pad bytes go before hashing, so "1.2.3" and "1.2.3" with a NUL give the same new
    // UID.
    QByteArray antigo = uid;
    while (!antigo.isEmpty() && (antigo.endsWith('\0') || antigo.endsWith(' '))) antigo.chop(1);
    const QByteArray digest = QCryptographicHash::hash(chave + '\n' + antigo, QCryptographicHash::Md5);
    return QByteArray::fromStdString(
        ozra::plataforma::anonimizacao::uidDeResumo(reinterpret_cast<const unsigned char*>(digest.constData())));
}

bool anonimizarArquivoDicom(const QString& origem, const QString& destino, const QByteArray& chave) {
    // The guard logs the reason of a failure; the caller only needs whether
    // the copy exists.
    return ozra::plataforma::CGuardaDicom::compartilhada().anonimizar(
        origem, destino, QString::fromLatin1(kNomePacienteAnonimo), nullptr,
        chave.isEmpty() ? novaChaveAnonimizacao() : chave);
}
