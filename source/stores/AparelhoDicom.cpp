/*
 * Derives a case's scanner name from one DICOM header. The folder path picks a file and has the
 * guard read two tags, then joins the path used by callers that already hold a header.
 */
#include "stores/AparelhoDicom.h"

#include "platform/CGuardaDicom.h"
#include "stores/ListagemPastas.h"
#include "stores/RegistroCaso.h"

#include <QDir>
#include <QString>
#include <QStringList>

namespace {

/// A DICOM text value without the byte that pads it to an even length.
QByteArray semPreenchimento(QByteArray v) {
    // At most one byte goes: "ABC " (4 bytes) becomes "ABC", while "AB " (3 bytes) keeps its
    // blank.
    if (!v.isEmpty() && v.size() % 2 == 0 && (v.endsWith(' ') || v.endsWith('\0'))) v.chop(1);
    return v;
}

}  // namespace

void listarDicom(const QString& pasta, RegistroCaso& caso) {
    QStringList arquivos = listarArquivos(pasta, QStringLiteral("*.dcm"));
    if (arquivos.isEmpty()) arquivos = listarArquivos(pasta, QStringLiteral("*"));
    if (arquivos.isEmpty()) arquivos = listarArquivos(pasta, QStringLiteral("*.*"));
    if (arquivos.isEmpty()) return;
    using ozra::plataforma::CGuardaDicom;
    aparelhoDoCabecalho(CGuardaDicom::compartilhada().lerCabecalho(QDir(pasta).filePath(arquivos.first()),
                                                                   {{0x0008, 0x1090}, {0x0008, 0x0070}}),
                        caso);
}

void aparelhoDoCabecalho(const ozra::plataforma::CabecalhoDicom& cabecalho, RegistroCaso& caso) {
    if (!cabecalho.lido) return;
    QByteArray valor;
    // Order is priority. A model name of two spaces keeps one, counts as filled and stops the loop
    // before the manufacturer.
    for (const quint16 elemento : {quint16(0x1090), quint16(0x0070)}) {
        const auto* e = cabecalho.buscar(0x0008, elemento);
        valor = e ? semPreenchimento(e->valor) : QByteArray();
        if (!valor.isEmpty()) break;
    }
    // "Scanner X" gives "scann".
    RegistroCaso::definirTexto(caso.aparelho, QString::fromLatin1(valor).left(5).toLower());
}
