/*
 * Fills a patient record from DICOM header values. lerPacienteDicom has the shared guard read the
 * header for the tags of tagsPacienteDicom and passes it to pacienteDeCabecalho, which batch
 * callers use directly; valor and dataDicom clean the raw values on the way.
 */
#include "workstation/PacienteDicom.h"

#include "app/TextoWindows1252.h"
#include "platform/CGuardaDicom.h"
#include "stores/DataDigitos.h"
#include "stores/Paciente.h"

#include <QDate>

#include <limits>

using ozra::plataforma::CabecalhoDicom;
using ozra::plataforma::CGuardaDicom;
using ozra::plataforma::TagDicom;

namespace {

/// The value without the spaces and NULs DICOM pads it with.
QByteArray valor(const CabecalhoDicom& cab, quint16 grupo, quint16 elemento) {
    const auto* e = cab.buscar(grupo, elemento);
    if (!e) return QByteArray();
    // Spaces and NULs can be mixed at the end, so both are chopped in one loop; trimmed() alone
    // would stop at a NUL.
    QByteArray v = e->valor;
    while (!v.isEmpty() && (v.endsWith(' ') || v.endsWith('\0'))) v.chop(1);
    return v.trimmed();
}

std::int64_t dataDicom(const QByteArray& v) {
    const QString t = QString::fromLatin1(v.left(8));
    // "19800214" is read as day at 6, month at 4 and year at 0, giving 14 February 1980; an
    // invalid date becomes kDataNula.
    const QDate d = t.size() == 8 ? dataDeDigitos(t, 6, 4, 0) : QDate::fromString(t, QStringLiteral("yyyyMMdd"));
    return d.isValid() ? Paciente::deData(d) : Paciente::kDataNula;
}

}  // namespace

// Must list each element pacienteDeCabecalho reads: valor gives an empty value for one the header
// does not hold.
QVector<TagDicom> tagsPacienteDicom() {
    return {{0x0008, 0x0020}, {0x0008, 0x0090}, {0x0010, 0x0010}, {0x0010, 0x0020},
            {0x0010, 0x0030}, {0x0010, 0x0040}, {0x0010, 0x4000}};
}

bool pacienteDeCabecalho(const CabecalhoDicom& cab, Paciente* p) {
    if (!p || !cab.lido) return false;
    bool ok = false;
    // "00123" gives 123, while "A12", "-5" and "2147483648" all end as 0.
    const qlonglong id = valor(cab, 0x0010, 0x0020).toLongLong(&ok);
    // An id that does not fit the record's field is no number for it.
    p->id = ok && id >= 0 && id <= std::numeric_limits<std::int32_t>::max() ? static_cast<std::int32_t>(id) : 0;
    p->definirNome(QString::fromLatin1(valor(cab, 0x0010, 0x0010)));
    p->dataNasc = dataDicom(valor(cab, 0x0010, 0x0030));
    p->sexo = valor(cab, 0x0010, 0x0040).startsWith('F') ? 'F' : 'M';
    p->dataAtend = dataDicom(valor(cab, 0x0008, 0x0020));
    QByteArray indicacao = valor(cab, 0x0008, 0x0090);
    if (indicacao.isEmpty()) indicacao = valor(cab, 0x0010, 0x4000);
    p->definirIndicacao(textoWindows1252(indicacao.constData(), static_cast<std::size_t>(indicacao.size())));
    return true;
}

bool lerPacienteDicom(const QString& arquivo, Paciente* p) {
    if (!p) return false;
    return pacienteDeCabecalho(CGuardaDicom::compartilhada().lerCabecalho(arquivo, tagsPacienteDicom()), p);
}
