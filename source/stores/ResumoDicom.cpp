/*
 * Builds a list of tag, name and value entries for a study, either from an existing "dicom.xml" or
 * from the header of a DICOM file, and writes such documents. Loading tries the documents in a
 * fixed order and asks the shared guard for a header only when none is found. The two writers
 * share the helpers that build the document but differ in tag form and escaping: one takes a list
 * already in memory, the other goes straight from a header to the file.
 */
#include "stores/ResumoDicom.h"

#include "app/EscaparXml.h"
#include "app/Log.h"
#include "platform/BuscaSemCaixa.h"
#include "platform/CGuardaDicom.h"
#include "platform/GravacaoSegura.h"
#include "stores/EstudoAbertoDicom.h"
#include "stores/ListagemPastas.h"
#include "stores/ValorDicom.h"
#include "stores/ValoresXml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>
#include <utility>
#include <vector>

using ozra::plataforma::CabecalhoDicom;
using ozra::plataforma::CGuardaDicom;

namespace {

const QByteArray kFimLinha = QByteArrayLiteral("\r\n");

// Adds the separator only when it is missing, so a root folder such as "/" does not give "//name".
QString juntar(const QString& pasta, const QString& nome) {
    return pasta.endsWith(QLatin1Char('/')) ? pasta + nome : pasta + QLatin1Char('/') + nome;
}

/// An existing file at `caminho`, found without regard to case; empty when none.
QString documentoExistente(const QString& caminho) {
    return ozra::plataforma::encontrarSemCaixa(caminho, ozra::plataforma::TipoEntrada::Arquivo);
}

/// The plain files of `pasta` (no FIFOs, sockets or devices), by name
/// without regard to case (names equal but for case by their own order).
QStringList arquivosDaPasta(const QString& pasta) {
    return listarArquivos(pasta, QStringLiteral("*"));
}

/// "<caminho>_imagens/dicom.xml", both names whatever their case; empty
/// when there is no such file.
QString documentoImagens(const QString& caminho) {
    return documentoExistente(caminho + QLatin1String("_imagens/dicom.xml"));
}

/// "dicom.xml" among the files of `pasta`, whatever its case; empty when none.
QString documentoNaLista(const QString& pasta, const QStringList& todos) {
    const QStringList achados = ozra::plataforma::nomesSemCaixa(todos, QStringLiteral("dicom.xml"));
    return achados.isEmpty() ? QString() : juntar(pasta, achados.first());
}

/// The header of the first file of `arquivos` (names in `pasta`) that the
/// guard reads; the others before it are logged by the guard.
bool primeiroLegivel(const QString& pasta, const QStringList& arquivos, CabecalhoDicom& saida) {
    CGuardaDicom& guarda = CGuardaDicom::compartilhada();
    for (const QString& nome : arquivos) {
        // Each attempt overwrites `saida`, so after a false result it holds a failed header, or is
        // unchanged when the list was empty; use it only on true.
        saida = guarda.lerCabecalho(juntar(pasta, nome));
        if (saida.lido) return true;
    }
    return false;
}

// Appends without clearing; the callers pass a list that is already empty.
void preencherDoCabecalho(ResumoDicom& lista, const CabecalhoDicom& c) {
    lista.reserve(c.elementos.size());
    for (const auto& e : c.elementos) {
        ElementoDicom d;
        // Upper-case hexadecimal padded to four digits: group 0x7FE0 with element 0x10 gives
        // "7FE0,0010".
        d.tag = QString::asprintf("%04X,%04X", e.grupo, e.elemento);
        d.nome = QString::fromUtf8(e.nome);
        d.valor = textoDicomWindows1252(valorExibicaoDicom(e.grupo, e.elemento, e.valor));
        lista.push_back(std::move(d));
    }
}

QByteArray inicioDocumento() {
    return QByteArrayLiteral("<?xml version='1.0' encoding='utf-8'?>") + kFimLinha + "<DicomInfo>" + kFimLinha +
           "<Elements>" + kFimLinha;
}

QByteArray fimDocumento() {
    return QByteArrayLiteral("</Elements>") + kFimLinha + "</DicomInfo>" + kFimLinha;
}

// Inserts the three texts as they are, so the caller must have escaped them; a raw "<" in a value
// would break the document.
void anexarElemento(QByteArray& doc, const QByteArray& tag, const QByteArray& nome, const QByteArray& valor) {
    doc += "<Element>" + kFimLinha;
    doc += "<Tag>" + tag + "</Tag>" + kFimLinha;
    doc += "<Name>" + nome + "</Name>" + kFimLinha;
    doc += "<Value>" + valor + "</Value>" + kFimLinha;
    doc += "</Element>" + kFimLinha;
}

}  // namespace

QStringList listarArquivosDicom(const QString& pasta) {
    return filtrarArquivosDicom(arquivosDaPasta(pasta));
}

QStringList filtrarArquivosDicom(const QStringList& nomes) {
    // Those named "*.dcm", or all when none is.
    QStringList r;
    // With "a.dcm", "b.DCM" and "notes.txt" the first two are kept; with only "IM1" and "IM2" both
    // are returned. The order of the input is kept either way.
    for (const QString& n : nomes)
        if (n.endsWith(QLatin1String(".dcm"), Qt::CaseInsensitive)) r << n;
    return r.isEmpty() ? nomes : r;
}

ResumoDicom listarResumoDicom(const QString& caminho) {
    ResumoDicom r;
    carregarResumoDicom(r, caminho);
    return r;
}

ResumoDicom listarResumoDicomAtual() {
    const std::optional<EstudoAbertoDicom> estudo = estudoAbertoDicom();
    // With no study open there is no folder to look in, so the result is an empty list, the same
    // as for a study that yields nothing.
    if (!estudo) return {};
    return listarResumoDicom(estudo->pastaOrigem);
}

void carregarResumoDicom(ResumoDicom& lista, const QString& caminhoDado) {
    carregarResumoDicom(lista, caminhoDado, estudoAbertoDicom());
}

void carregarResumoDicom(ResumoDicom& lista, const QString& caminhoDado,
                         const std::optional<EstudoAbertoDicom>& estudo) {
    lista.clear();
    if (caminhoDado.isEmpty()) return;
    // The cleaned form has no trailing slash, which both the "_imagens" suffix and the comparison
    // with the study's source folder need: "/a/b/" must become "/a/b" to give
    // "/a/b_imagens/dicom.xml".
    const QString caminho = QDir::cleanPath(caminhoDado);
    // Returns true as soon as a document exists, even if reading it yields no entries. An empty or
    // unreadable document therefore ends the search, and no later source is tried.
    const auto ler = [&lista](const QString& doc) {
        if (doc.isEmpty()) return false;
        lerResumoDicomXml(lista, doc);
        return true;
    };
    if (ler(documentoImagens(caminho))) return;
    // One listing of the folder serves the look-up of "dicom.xml" and the
    // choice of the DICOM file.
    const bool ehPasta = QFileInfo(caminho).isDir();
    // For a path that is not a folder, the folder around it is searched instead.
    const QString pasta = ehPasta ? caminho : QFileInfo(caminho).absolutePath();
    const QStringList todos = arquivosDaPasta(pasta);
    if (ehPasta && ler(documentoNaLista(pasta, todos))) return;
    // The study's own document counts only when the path is its source folder. It comes after that
    // folder's "dicom.xml", but before the one beside a path that is not a folder.
    if (estudo && !estudo->pastaOrigem.isEmpty() && QDir::cleanPath(estudo->pastaOrigem) == caminho &&
        ler(documentoExistente(estudo->pastaEstudo + QLatin1String("/dicom.xml"))))
        return;
    if (!ehPasta && ler(documentoNaLista(pasta, todos))) return;
    CabecalhoDicom c;
    // Last resort, reached with the list still empty. If no file can be read it stays empty, and
    // the caller gets no other signal.
    if (primeiroLegivel(pasta, filtrarArquivosDicom(todos), c)) preencherDoCabecalho(lista, c);
}

void lerResumoDicomXml(ResumoDicom& lista, const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return;
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.hasError()) break;
        if (xml.isStartElement() && xml.name() == QLatin1String("Element")) {
            // An entry cut short by an XML error is still appended, with the parts read so far;
            // the check after it then ends the loop.
            lista.push_back(lerElementoDicom(xml));
            if (xml.hasError()) break;
        }
    }
}

// The reader must already be on the Element's start tag. Children may come in any order, a missing
// one leaves its text empty, and a repeated one replaces the earlier value.
ElementoDicom lerElementoDicom(QXmlStreamReader& xml) {
    ElementoDicom e;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.hasError()) break;
        if (xml.isEndElement() && xml.name() == QLatin1String("Element")) break;
        if (!xml.isStartElement()) continue;
        const auto nome = xml.name();
        // Each branch consumes its child up to the end tag, nested tags included. An "Element"
        // nested inside a child therefore cannot be taken for the end of this entry.
        if (nome == QLatin1String("Tag"))
            e.tag = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (nome == QLatin1String("Name"))
            e.nome = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (nome == QLatin1String("Value"))
            e.valor = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        else
            xml.skipCurrentElement();
    }
    return e;
}

bool lerCabecalhoDicom(ResumoDicom& lista, const QString& pasta, const QString& arquivo) {
    lista.clear();
    // Either separator marks `arquivo` as a path of its own, and `pasta` is then ignored:
    // "x/1.dcm" is opened as given, "1.dcm" inside `pasta`.
    const bool caminhoCompleto = arquivo.contains(QLatin1Char('/')) || arquivo.contains(QLatin1Char('\\'));
    const CabecalhoDicom c =
        CGuardaDicom::compartilhada().lerCabecalho(caminhoCompleto ? arquivo : juntar(pasta, arquivo));
    if (!c.lido) return false;
    preencherDoCabecalho(lista, c);
    return true;
}

bool salvarResumoDicom(const ResumoDicom& lista, const QString& caminho) {
    // The document is built whole in memory before the file is touched, so the write is a single
    // step that succeeds or fails as one.
    QByteArray doc = inicioDocumento();
    for (const ElementoDicom& e : lista)
        anexarElemento(doc, ozra::xml::escaparTextoExato(e.tag).toUtf8(), ozra::xml::escaparTextoExato(e.nome).toUtf8(),
                       ozra::xml::escaparTextoExato(e.valor).toUtf8());
    doc += fimDocumento();
    QString erro;
    if (ozra::plataforma::gravarArquivoSeguro(caminho, doc, &erro)) return true;
    gravarLog(QStringLiteral("[DICOM] Resumo DICOM nao gravado em %1: %2").arg(caminho, erro));
    return false;
}

bool exportarDicomInfoPasta(const QString& saida, const QString& pasta) {
    const QStringList arquivos = listarArquivosDicom(pasta);
    // An empty folder returns without a log line; a folder whose files all fail to read is logged
    // below. In both cases the output is not touched.
    if (arquivos.isEmpty()) return false;
    CabecalhoDicom c;
    if (!primeiroLegivel(pasta, arquivos, c)) {
        gravarLog(QStringLiteral("[DICOM] %1 nao gravado: nenhum arquivo DICOM legivel em %2").arg(saida, pasta));
        return false;
    }
    QByteArray doc = inicioDocumento();
    for (const auto& e : c.elementos) {
        // Lower-case and in parentheses, unlike the list's tags: group 0x7FE0 with element 0x10
        // gives "(7fe0,0010)". The padding matters, since number() alone would give "10".
        const QByteArray tag = "(" + QByteArray::number(e.grupo, 16).rightJustified(4, '0') + "," +
                               QByteArray::number(e.elemento, 16).rightJustified(4, '0') + ")";
        // The value's bytes go to escaparXml without being decoded to text first, unlike in
        // preencherDoCabecalho.
        anexarElemento(doc, tag, escaparXml(e.nome), escaparXml(valorExibicaoDicom(e.grupo, e.elemento, e.valor)));
    }
    doc += fimDocumento();
    QString erro;
    if (ozra::plataforma::gravarArquivoSeguro(saida, doc, &erro)) return true;
    gravarLog(QStringLiteral("[DICOM] %1 nao gravado: %2").arg(saida, erro));
    return false;
}

bool exportarDicomInfo(const QString& saida) {
    const std::optional<EstudoAbertoDicom> estudo = estudoAbertoDicom();
    if (!estudo) return false;
    return exportarDicomInfoPasta(saida, estudo->pastaOrigem);
}
