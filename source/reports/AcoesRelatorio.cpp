/*
 * Carries out a single report action without an editor window. The request's path is resolved to a
 * report file, which is probed for reading and loaded as a layout; the action word then selects an
 * export, printing, opening the patient folder or just a notice. Exports share one route that
 * first obtains a base path inside the patient folder and then hands the document to the exporter
 * for the format. Failures come back as text in an error string and are shown here.
 */
#include "reports/AcoesRelatorio.h"

#include "app/AreaTrabalho.h"
#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "reports/ExportarRelatorio.h"
#include "reports/ReportEditorRequest.h"
#include "stores/CPaginaImpressao.h"
#include "stores/LayoutImpressao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace {

QString tituloEditor() {
    return textoIdioma(QStringLiteral("Editor de Relatorios"), QStringLiteral("Report Editor"));
}

void avisar(CInteracaoUsuario::Icone icone, const QString& texto, const QString& titulo = tituloEditor()) {
    mostrarAviso(icone, texto, titulo);
}

bool terminaCom(const QString& s, const char* fim) {
    return s.endsWith(QLatin1String(fim), Qt::CaseInsensitive);
}

QString textoSemPasta() {
    return textoIdioma(QStringLiteral("Pasta do paciente nao definida."),
                       QStringLiteral("Patient folder not defined."));
}

/// An export into the patient's `subpasta`, told when it fails.
bool exportar(const ReportEditorRequest& pedido, CPaginaImpressao* documento, const QString& subpasta,
              const QString& extensao, const QString& formato,
              bool (*exportador)(CPaginaImpressao*, const QString&, const QString&, QString*, QStringList*)) {
    QString erro;
    // The base path carries no extension. It is appended below rather than substituted, so a dot
    // inside the report's name survives.
    const QString base = caminhoExportacao(pedido, documento, subpasta, &erro);
    if (base.isEmpty()) {
        avisar(CInteracaoUsuario::Icone::Aviso, erro);
        return false;
    }
    if (exportador(documento, pedido.patientPath, base + extensao, &erro, nullptr)) return true;
    // The two-argument arg() fills both places in one pass, so a "%1" or "%2" inside the error
    // text, as a file name may hold, is not replaced in turn.
    avisar(CInteracaoUsuario::Icone::Aviso,
           textoIdioma(QStringLiteral("Nao foi possivel exportar o relatorio em %1: %2"),
                       QStringLiteral("Could not export the report as %1: %2"))
               .arg(formato, erro));
    return false;
}

}  // namespace

// The order of the candidates decides when several files exist: for "laudo.jpg", "laudo.rel.xml"
// wins over "laudo.xml". Only the suffix is looked at, so "laudo.rel.xml" takes the ".xml" branch
// and is tried as it stands.
QString resolverArquivoRelatorio(const QString& caminho) {
    if (caminho.isEmpty()) return caminho;
    QStringList candidatos;
    if (terminaCom(caminho, ".jpg") || terminaCom(caminho, ".jpeg") || terminaCom(caminho, ".bmp")) {
        const int ponto = caminho.lastIndexOf(QLatin1Char('.'));
        // A dot at position 0 is not cut off, since that would leave an empty base: ".jpg" gives
        // ".jpg.rel.xml" and ".jpg.xml".
        const QString base = ponto > 0 ? caminho.left(ponto) : caminho;
        candidatos << base + QStringLiteral(".rel.xml") << base + QStringLiteral(".xml");
    } else if (terminaCom(caminho, ".rel")) {
        candidatos << caminho + QStringLiteral(".xml") << caminho;
    } else if (terminaCom(caminho, ".xml")) {
        candidatos << caminho;
    } else {
        // Any other suffix stays in the name: "laudo.png" is looked for as "laudo.png.rel.xml",
        // then "laudo.png.xml".
        candidatos << caminho + QStringLiteral(".rel.xml") << caminho + QStringLiteral(".xml");
    }
    for (const QString& c : candidatos)
        if (QFileInfo(c).isFile()) return c;
    // A non-empty answer is therefore no proof that the file exists; the caller has to test it, as
    // executarAcaoRelatorio does.
    return caminho;
}

QString caminhoExportacao(const ReportEditorRequest& pedido, const CPaginaImpressao* documento, const QString& subpasta,
                          QString* erro) {
    // A path of blanks counts as no folder. Without this test, QDir would take an empty path as
    // the current directory and the export would land there.
    if (pedido.patientPath.trimmed().isEmpty()) {
        if (erro) *erro = textoSemPasta();
        return {};
    }
    const QString pasta = QDir(pedido.patientPath).filePath(subpasta);
    const QString base = nomeArquivoRelatorio(documento, pasta);
    // The folder made is the one that holds the returned base path, not `pasta` itself, so it fits
    // whatever path nomeArquivoRelatorio gives. mkpath also succeeds when the folder is already
    // there.
    if (!QDir().mkpath(QFileInfo(base).absolutePath())) {
        if (erro)
            *erro = textoIdioma(QStringLiteral("Nao foi possivel criar a pasta %1."),
                                QStringLiteral("Could not create the folder %1."))
                        .arg(QFileInfo(base).absolutePath());
        return {};
    }
    return base;
}

bool executarAcaoRelatorio(const ReportEditorRequest& pedido) {
    // Lower-cased once, so "PDF" and "pdf" are the same action; every word compared with it below
    // must be written in lower case.
    const QString a = pedido.action.toLower();
    const QString arquivo = resolverArquivoRelatorio(pedido.reportPath);
    QFile leitura(arquivo);
    // The file is opened only to prove that it can be read, and closed again because the loader
    // takes the path. The empty test comes first, as resolverArquivoRelatorio hands an empty path
    // straight back.
    if (arquivo.isEmpty() || !QFileInfo(arquivo).isFile() || !leitura.open(QIODevice::ReadOnly)) {
        avisar(CInteracaoUsuario::Icone::Aviso,
               textoIdioma(QStringLiteral("Nao foi possivel carregar o relatorio para executar a acao."),
                           QStringLiteral("Could not load the report to execute the action.")));
        return false;
    }
    leitura.close();
    const std::unique_ptr<CPaginaImpressao> documento = carregarLayoutImpressao(arquivo);
    // Both fields are set before any action uses the document. The field helpers in
    // CamposRelatorio.cpp fall back on pastaAvulsas for "[avulsas]" and search it for pictures,
    // and they take the report's own folder from caminho.
    documento->pastaAvulsas = pedido.patientPath;
    documento->caminho = arquivo;

    if (a == QLatin1String("jpg"))
        return exportar(pedido, documento.get(), QStringLiteral("Imagens"), QStringLiteral(".jpg"),
                        QStringLiteral("JPG"), exportarJpg);
    if (a == QLatin1String("bmp"))
        return exportar(pedido, documento.get(), QStringLiteral("Imagens"), QStringLiteral(".bmp"),
                        QStringLiteral("BMP"), exportarBmp);
    if (a == QLatin1String("pdf"))
        return exportar(pedido, documento.get(), QStringLiteral("Documentos"), QStringLiteral(".pdf"),
                        QStringLiteral("PDF"), exportarPdf);
    if (a == QLatin1String("gif")) {
        // The result is kept while the notice is shown, so the answer is that of the JPG export.
        const bool r = exportar(pedido, documento.get(), QStringLiteral("Imagens"), QStringLiteral(".jpg"),
                                QStringLiteral("JPG"), exportarJpg);
        avisar(CInteracaoUsuario::Icone::Informacao,
               textoIdioma(QStringLiteral("Exportacao GIF nativa ainda nao possui encoder dedicado; foi gerado JPG "
                                          "como saida segura."),
                           QStringLiteral("Native GIF export does not yet have a dedicated encoder; JPG was "
                                          "generated as a safe output.")),
               QStringLiteral("Editor de Relatorios"));
        return r;
    }
    if (a == QLatin1String("imprimir") || a == QLatin1String("exe")) {
        QString erro;
        if (imprimirRelatorio(documento.get(), pedido.patientPath, pedido.parentWidget, &erro)) return true;
        // An empty error after a false result is how a cancelled print is told from a failed one,
        // so the warning depends on the text and not on the result alone.
        if (!erro.isEmpty())
            avisar(CInteracaoUsuario::Icone::Aviso,
                   textoIdioma(QStringLiteral("Nao foi possivel imprimir o relatorio: %1"),
                               QStringLiteral("Could not print the report: %1"))
                       .arg(erro));
        return false;
    }
    if (a == QLatin1String("explorer")) {
        if (pedido.patientPath.trimmed().isEmpty()) {
            avisar(CInteracaoUsuario::Icone::Aviso, textoSemPasta());
            return false;
        }
        // fromLocalFile builds a file URL from the plain path, so blanks or a drive letter in it
        // are not misread as URL syntax.
        return abrirUrlDesktop(QUrl::fromLocalFile(pedido.patientPath));
    }
    static const char* const soAviso[] = {"ppt", "pptnew", "dry", "impressoras", "compartilhar"};
    for (const char* s : soAviso)
        if (a == QLatin1String(s)) {
            avisar(CInteracaoUsuario::Icone::Informacao,
                   textoIdioma(QStringLiteral("A acao %1 foi encaminhada a biblioteca de relatorios, mas ainda depende "
                                              "de um modulo dedicado que esta versao nao tem. Nenhum programa "
                                              "externo foi chamado."),
                               QStringLiteral("The action %1 was routed to the report library but still depends on a "
                                              "dedicated back end this version does not have. No external program "
                                              "was called."))
                       .arg(a),
                   QStringLiteral("Editor de Relatorios"));
            return false;
        }
    // Reached only when no branch above has returned, so a new action needs its own return before
    // this point. The message shows the word as the request spelled it, not the lower-cased copy.
    avisar(CInteracaoUsuario::Icone::Informacao,
           textoIdioma(QStringLiteral("Acao de relatorio nao reconhecida: %1"),
                       QStringLiteral("Unrecognized report action: %1"))
               .arg(pedido.action),
           QStringLiteral("Editor de Relatorios"));
    return false;
}
