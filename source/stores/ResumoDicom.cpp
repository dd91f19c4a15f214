#include "stores/ResumoDicom.h"

#include "app/Log.h"
#include "platform/BuscaSemCaixa.h"
#include "platform/CGuardaDicom.h"
#include "platform/GravacaoSegura.h"
#include "stores/EstudoAbertoDicom.h"
#include "stores/ListagemPastas.h"
#include "stores/ValorDicom.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>
#include <utility>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

using ozra::plataforma::CabecalhoDicom;
using ozra::plataforma::CGuardaDicom;

namespace {

const QByteArray kFimLinha = QByteArrayLiteral("\r\n");

QString juntar(const QString& pasta, const QString& nome) {
    return pasta.endsWith(QLatin1Char('/')) ? pasta + nome : pasta + QLatin1Char('/') + nome;
}

/// An existing file at `caminho`, found without regard to case; empty when none.
QString documentoExistente(const QString& caminho) {
    const QString c = ozra::plataforma::encontrarSemCaixa(caminho);
    return (!c.isEmpty() && QFileInfo(c).isFile()) ? c : QString();
}

/// The names in the folder `pasta` (hidden ones included, "." and ".."
/// left out), in the order the file system gives them. Read straight from
/// the directory: the parent of a study folder can hold thousands of
/// studies, and a look-up must not cost a file-information object per entry.
QStringList entradasDaPasta(const QString& pasta) {
    QStringList r;
    if (pasta.isEmpty()) return r;
    const QByteArray nativo = QFile::encodeName(pasta);
    DIR* d = ::opendir(nativo.constData());
    if (!d) return r;
    while (const dirent* e = ::readdir(d)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'))) continue;
        r << QFile::decodeName(n);
    }
    ::closedir(d);
    return r;
}

/// The plain files of `pasta` (no FIFOs, sockets or devices), by name
/// without regard to case (names equal but for case by their own order).
QStringList arquivosDaPasta(const QString& pasta) {
    return listarArquivos(pasta, QStringLiteral("*"));
}

/// The entry of `pasta` named `nome` whatever its case (`nome` itself when
/// it exists as written; of several spellings, the first by name); empty
/// when none.
QString entradaSemCaixa(const QString& pasta, const QString& nome) {
    const QString exato = juntar(pasta, nome);
    if (QFileInfo::exists(exato)) return exato;
    QString achado;
    for (const QString& e : entradasDaPasta(pasta))
        if (e.compare(nome, Qt::CaseInsensitive) == 0 && (achado.isEmpty() || e < achado)) achado = e;
    return achado.isEmpty() ? QString() : juntar(pasta, achado);
}

/// "<caminho>_imagens/dicom.xml", both names whatever their case; empty
/// when there is no such file. Only the folder that holds `caminho` is
/// listed, and only when the names as written do not exist.
QString documentoImagens(const QString& caminho) {
    const QString exato = caminho + QLatin1String("_imagens/dicom.xml");
    if (QFileInfo(exato).isFile()) return exato;
    const int barra = caminho.lastIndexOf(QLatin1Char('/'));
    const QString pai = barra == 0 ? QStringLiteral("/") : caminho.left(barra);
    // A relative name, or one whose folders are spelt in another case: the
    // general look-up.
    if (barra < 0 || !QFileInfo(pai).isDir()) return documentoExistente(exato);
    const QString imagens = entradaSemCaixa(pai, caminho.mid(barra + 1) + QLatin1String("_imagens"));
    if (imagens.isEmpty() || !QFileInfo(imagens).isDir()) return {};
    const QString doc = entradaSemCaixa(imagens, QStringLiteral("dicom.xml"));
    return (!doc.isEmpty() && QFileInfo(doc).isFile()) ? doc : QString();
}

/// The DICOM files among them: those named "*.dcm", or all when none is.
QStringList filtrarDicom(const QStringList& todos) {
    QStringList r;
    for (const QString& n : todos)
        if (n.endsWith(QLatin1String(".dcm"), Qt::CaseInsensitive)) r << n;
    return r.isEmpty() ? todos : r;
}

/// "dicom.xml" among the files of `pasta`, whatever its case; empty when none.
QString documentoNaLista(const QString& pasta, const QStringList& todos) {
    const QString nome = QStringLiteral("dicom.xml");
    if (todos.contains(nome)) return juntar(pasta, nome);
    for (const QString& n : todos)
        if (n.compare(nome, Qt::CaseInsensitive) == 0) return juntar(pasta, n);
    return {};
}

/// The header of the first file of `arquivos` (names in `pasta`) that the
/// guard reads; the others before it are logged by the guard.
bool primeiroLegivel(const QString& pasta, const QStringList& arquivos, CabecalhoDicom& saida) {
    CGuardaDicom& guarda = CGuardaDicom::compartilhada();
    for (const QString& nome : arquivos) {
        saida = guarda.lerCabecalho(juntar(pasta, nome));
        if (saida.lido) return true;
    }
    return false;
}

void preencherDoCabecalho(ResumoDicom& lista, const CabecalhoDicom& c) {
    lista.reserve(c.elementos.size());
    for (const auto& e : c.elementos) {
        ElementoDicom d;
        d.tag = QString::asprintf("%04X,%04X", e.grupo, e.elemento);
        d.nome = QString::fromUtf8(e.nome);
        d.valor = textoDicomWindows1252(valorExibicaoDicom(e.grupo, e.elemento, e.valor));
        lista.push_back(std::move(d));
    }
}

/// Text for the UTF-8 document: the five entities; tab, line feed and
/// carriage return as references (so they survive a read); characters XML
/// does not allow as U+FFFD.
QString escaparTexto(const QString& s) {
    QString r;
    r.reserve(s.size() + 8);
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        const ushort u = c.unicode();
        switch (u) {
            case '&': r += QLatin1String("&amp;"); continue;
            case '<': r += QLatin1String("&lt;"); continue;
            case '>': r += QLatin1String("&gt;"); continue;
            case '"': r += QLatin1String("&quot;"); continue;
            case '\'': r += QLatin1String("&apos;"); continue;
            case '\t': r += QLatin1String("&#9;"); continue;
            case '\n': r += QLatin1String("&#10;"); continue;
            case '\r': r += QLatin1String("&#13;"); continue;
            default: break;
        }
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            r += c;
            r += s.at(++i);
        } else if (u < 0x20 || c.isSurrogate() || u == 0xFFFE || u == 0xFFFF) {
            r += QChar(0xFFFD);
        } else {
            r += c;
        }
    }
    return r;
}

/// Bytes for the ASCII export: printable ASCII as it is, the five entities,
/// every other byte as a decimal reference; control bytes that XML does not
/// allow even as references become U+FFFD.
QByteArray escaparBytes(const QByteArray& v) {
    QByteArray r;
    r.reserve(v.size() + 8);
    for (const char ch : v) {
        const unsigned char b = static_cast<unsigned char>(ch);
        switch (b) {
            case '&': r += "&amp;"; continue;
            case '<': r += "&lt;"; continue;
            case '>': r += "&gt;"; continue;
            case '"': r += "&quot;"; continue;
            case '\'': r += "&apos;"; continue;
            default: break;
        }
        if (b >= 0x20 && b <= 0x7F)
            r += ch;
        else if (b < 0x20 && b != '\t' && b != '\n' && b != '\r')
            r += "&#65533;";
        else
            r += "&#" + QByteArray::number(b) + ';';
    }
    return r;
}

QByteArray inicioDocumento() {
    return QByteArrayLiteral("<?xml version='1.0' encoding='utf-8'?>") + kFimLinha + "<DicomInfo>" + kFimLinha +
           "<Elements>" + kFimLinha;
}

QByteArray fimDocumento() {
    return QByteArrayLiteral("</Elements>") + kFimLinha + "</DicomInfo>" + kFimLinha;
}

void anexarElemento(QByteArray& doc, const QByteArray& tag, const QByteArray& nome, const QByteArray& valor) {
    doc += "<Element>" + kFimLinha;
    doc += "<Tag>" + tag + "</Tag>" + kFimLinha;
    doc += "<Name>" + nome + "</Name>" + kFimLinha;
    doc += "<Value>" + valor + "</Value>" + kFimLinha;
    doc += "</Element>" + kFimLinha;
}

}  // namespace

QStringList listarArquivosDicom(const QString& pasta) {
    return filtrarDicom(arquivosDaPasta(pasta));
}

ResumoDicom listarResumoDicom(const QString& caminho) {
    ResumoDicom r;
    carregarResumoDicom(r, caminho);
    return r;
}

ResumoDicom listarResumoDicomAtual() {
    const std::optional<EstudoAbertoDicom> estudo = estudoAbertoDicom();
    if (!estudo) return {};
    return listarResumoDicom(estudo->pastaOrigem);
}

void carregarResumoDicom(ResumoDicom& lista, const QString& caminhoDado) {
    lista.clear();
    if (caminhoDado.isEmpty()) return;
    const QString caminho = QDir::cleanPath(caminhoDado);
    const auto ler = [&lista](const QString& doc) {
        if (doc.isEmpty()) return false;
        lerResumoDicomXml(lista, doc);
        return true;
    };
    if (ler(documentoImagens(caminho))) return;
    // One listing of the folder serves the look-up of "dicom.xml" and the
    // choice of the DICOM file.
    const bool ehPasta = QFileInfo(caminho).isDir();
    const QString pasta = ehPasta ? caminho : QFileInfo(caminho).absolutePath();
    const QStringList todos = arquivosDaPasta(pasta);
    if (ehPasta && ler(documentoNaLista(pasta, todos))) return;
    const std::optional<EstudoAbertoDicom> estudo = estudoAbertoDicom();
    if (estudo && !estudo->pastaOrigem.isEmpty() && QDir::cleanPath(estudo->pastaOrigem) == caminho &&
        ler(documentoExistente(estudo->pastaEstudo + QLatin1String("/dicom.xml"))))
        return;
    if (!ehPasta && ler(documentoNaLista(pasta, todos))) return;
    CabecalhoDicom c;
    if (primeiroLegivel(pasta, filtrarDicom(todos), c)) preencherDoCabecalho(lista, c);
}

void lerResumoDicomXml(ResumoDicom& lista, const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return;
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.hasError()) break;
        if (xml.isStartElement() && xml.name() == QLatin1String("Element")) {
            lista.push_back(lerElementoDicom(xml));
            if (xml.hasError()) break;
        }
    }
}

ElementoDicom lerElementoDicom(QXmlStreamReader& xml) {
    ElementoDicom e;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.hasError()) break;
        if (xml.isEndElement() && xml.name() == QLatin1String("Element")) break;
        if (!xml.isStartElement()) continue;
        const auto nome = xml.name();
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
    const bool caminhoCompleto = arquivo.contains(QLatin1Char('/')) || arquivo.contains(QLatin1Char('\\'));
    const CabecalhoDicom c =
        CGuardaDicom::compartilhada().lerCabecalho(caminhoCompleto ? arquivo : juntar(pasta, arquivo));
    if (!c.lido) return false;
    preencherDoCabecalho(lista, c);
    return true;
}

bool salvarResumoDicom(const ResumoDicom& lista, const QString& caminho) {
    QByteArray doc = inicioDocumento();
    for (const ElementoDicom& e : lista)
        anexarElemento(doc, escaparTexto(e.tag).toUtf8(), escaparTexto(e.nome).toUtf8(),
                       escaparTexto(e.valor).toUtf8());
    doc += fimDocumento();
    QString erro;
    if (ozra::plataforma::gravarArquivoSeguro(caminho, doc, &erro)) return true;
    gravarLog(QStringLiteral("[DICOM] Resumo DICOM nao gravado em %1: %2").arg(caminho, erro));
    return false;
}

bool exportarDicomInfoPasta(const QString& saida, const QString& pasta) {
    const QStringList arquivos = listarArquivosDicom(pasta);
    if (arquivos.isEmpty()) return false;
    CabecalhoDicom c;
    if (!primeiroLegivel(pasta, arquivos, c)) {
        gravarLog(QStringLiteral("[DICOM] %1 nao gravado: nenhum arquivo DICOM legivel em %2").arg(saida, pasta));
        return false;
    }
    QByteArray doc = inicioDocumento();
    for (const auto& e : c.elementos) {
        const QByteArray tag = "(" + QByteArray::number(e.grupo, 16).rightJustified(4, '0') + "," +
                               QByteArray::number(e.elemento, 16).rightJustified(4, '0') + ")";
        anexarElemento(doc, tag, escaparBytes(e.nome), escaparBytes(valorExibicaoDicom(e.grupo, e.elemento, e.valor)));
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
