/*
 * Finds tags in a DICOM summary and builds from them the relative path of a scanner's 2D preset.
 * The folder part comes from the scanner name, the file part from the open study's volume and the
 * pixel spacing. The other look-ups go through buscarTagDicom.
 */
#include "stores/ConsultaResumoDicom.h"

#include "platform/NomesSeguros.h"
#include "stores/EstudoAbertoDicom.h"

#include <QStringList>

namespace {
/// `nome` as one path component: empty stays empty, a safe name stays as it
/// is, anything else is made safe (a name of only dots and spaces is empty).
QString componenteSeguro(const QString& nome) {
    if (nome.isEmpty() || ozra::plataforma::ehNomeArquivoSeguro(nome)) return nome;
    bool soPontosEspacos = true;
    for (QChar c : nome)
        if (c != QLatin1Char('.') && c != QLatin1Char(' ')) soPontosEspacos = false;
    // A name such as ". ." has nothing usable in it, so it counts as no name.
    if (soPontosEspacos) return {};
    return ozra::plataforma::nomeArquivoSeguro(nome);
}
}  // namespace

const ElementoDicom* buscarTagDicom(const ResumoDicom& lista, const QString& chave) {
    const QString entreParenteses = QLatin1Char('(') + chave + QLatin1Char(')');
    for (const ElementoDicom& e : lista)
        if (e.tag == chave || e.tag == entreParenteses) return &e;
    return nullptr;
}

QString lerTagDicom(const ResumoDicom& lista, const QString& chave) {
    const ElementoDicom* e = buscarTagDicom(lista, chave);
    return e ? e->valor : QString();
}

QString espacamentoPixel(const ResumoDicom& lista) {
    const ElementoDicom* e = buscarTagDicom(lista, QStringLiteral("0028,0030"));
    if (!e) return {};
    // "0.3\0.25" gives "0.3"; a value without a backslash comes back whole.
    return e->valor.section(QLatin1Char('\\'), 0, 0);
}

QString fabricanteModelo(const ResumoDicom& lista) {
    const ElementoDicom* modelo = buscarTagDicom(lista, QStringLiteral("0008,1090"));
    // The cut comes before the name is made safe: "ABCDEFG" becomes "abcde". An empty model name
    // falls through to the manufacturer.
    if (modelo && !modelo->valor.isEmpty()) return componenteSeguro(modelo->valor.left(5).toLower());
    // A manufacturer entry decides the result even when its value is empty; the open study is
    // asked only when there is no entry.
    if (const ElementoDicom* fabricante = buscarTagDicom(lista, QStringLiteral("0008,0070")))
        return componenteSeguro(fabricante->valor.left(5).toLower());
    const std::optional<EstudoAbertoDicom> estudo = estudoAbertoDicom();
    if (estudo && !estudo->aparelho.isEmpty()) return componenteSeguro(estudo->aparelho);
    return {};
}

QString nomeFovVoxel(const ResumoDicom& lista) {
    const ElementoDicom* espacamento = buscarTagDicom(lista, QStringLiteral("0028,0030"));
    if (!buscarTagDicom(lista, QStringLiteral("0028,0010")) || !buscarTagDicom(lista, QStringLiteral("0028,0011")) ||
        !espacamento)
        return {};
    const std::optional<EstudoAbertoDicom> estudo = estudoAbertoDicom();
    if (!estudo || !estudo->temVolume) return {};
    const double* b = estudo->limites;
    // The extent loses its fraction before the division, then the centimetres are rounded: 155.7
    // becomes 155, then 15.5, then 16.
    const int largura = static_cast<int>(static_cast<int>(b[1] - b[0]) / 10.0 + 0.5);
    const int altura = static_cast<int>(static_cast<int>(b[5] - b[4]) / 10.0 + 0.5);
    bool ok = false;
    double passo = espacamento->valor.section(QLatin1Char('\\'), 0, 0).trimmed().toDouble(&ok);
    // A spacing that is not a number still gives a name, ending in "_Voxel0".
    if (!ok) passo = 0;
    // "%g" drops trailing zeros, so "0.300" and "0.3" lead to the same preset.
    return QStringLiteral("FOV%1x%2_Voxel%3").arg(largura).arg(altura).arg(QString::asprintf("%g", passo));
}

QString nomePresetAparelho(const ResumoDicom& lista) {
    // Either part may be empty, and the slash and the suffix stay: with both empty the result is
    // "/.f2d".
    return fabricanteModelo(lista) + QLatin1Char('/') + nomeFovVoxel(lista) + QLatin1String(".f2d");
}
