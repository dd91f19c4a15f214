#include "reports/CamposRelatorio.h"

#include "app/CConfiguracaoGlobal.h"
#include "platform/BuscaSemCaixa.h"
#include "stores/AssinaturaArquivo.h"
#include "stores/CDesenho.h"
#include "stores/CPaginaImpressao.h"
#include "stores/DadosPaciente.h"
#include "stores/LayoutImpressao.h"
#include "stores/TiposDesenho.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QStringList>

namespace {

/// How many sub-report documents stay read.
constexpr int kSubrelatoriosGuardados = 32;

QString comBarras(QString t) {
    return t.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

/// The file at the absolute `caminho`, or the one whose name differs only
/// in letter case; empty when there is none.
QString arquivoExistente(const QString& caminho) {
    if (!QDir::isAbsolutePath(caminho)) return {};
    if (QFileInfo(caminho).isFile()) return caminho;
    const QString achado = ozra::plataforma::encontrarSemCaixa(caminho);
    return !achado.isEmpty() && QFileInfo(achado).isFile() ? achado : QString();
}

/// Absolute folders only, each once (the first kept), empty ones left out.
void acrescentarPasta(QStringList& pastas, const QString& pasta) {
    if (pasta.isEmpty()) return;
    const QString p = QDir::cleanPath(comBarras(pasta));
    if (!QDir::isAbsolutePath(p) || pastas.contains(p)) return;
    pastas << p;
}

/// The folder of the document's file, when that is an absolute path.
QString pastaDoDocumento(const CPaginaImpressao* documento) {
    if (!documento || documento->caminho.isEmpty()) return {};
    const QString c = comBarras(documento->caminho);
    return QDir::isAbsolutePath(c) ? QFileInfo(c).absolutePath() : QString();
}

/// Text whose UTF-8 bytes were read as Latin-1 ("Ã©" for "é"), decoded
/// again; any other text as it is. Text holding characters beyond Latin-1
/// was not misread that way and is left alone.
QString repararDuplaCodificacao(const QString& t) {
    if (!t.contains(QChar(0x00C3)) && !t.contains(QChar(0x00C2))) return t;
    for (const QChar c : t)
        if (c.unicode() > 0xFF) return t;
    const QString r = QString::fromUtf8(t.toLatin1());
    return !r.isEmpty() && !r.contains(QChar(0xFFFD)) ? r : t;
}

struct Subrelatorio {
    QString caminho;
    AssinaturaArquivo arquivo;
    std::shared_ptr<CPaginaImpressao> documento;
};

/// Most recently used first.
QList<Subrelatorio>& subrelatorios() {
    static QList<Subrelatorio> lista;
    return lista;
}

}  // namespace

QString expandirTextoDesenho(CPaginaImpressao* documento, const CDesenho* objeto, const QString& pastaBase) {
    if (!objeto) return {};
    QString t = objeto->texto;
    const QString f = !pastaBase.isEmpty() ? pastaBase : (documento ? documento->pastaAvulsas : QString());
    // The patient of the folder the report serves fills its fields, the
    // window's as the report program's; with no patient anywhere (a
    // template looked at alone) they stay as the template shows them.
    if (t.contains(QLatin1Char('=')))
        if (const std::optional<DadosPaciente> paciente = pacienteDoCaso(f)) t = preencherCamposPaciente(t, *paciente);
    t.replace(QLatin1String("[avulsas]"), f, Qt::CaseInsensitive);
    t.replace(QLatin1String("[quz]"), configuracaoGlobal()->pastaDados, Qt::CaseInsensitive);
    t.replace(QLatin1String("[rels]"), caminhoDados(QStringLiteral("Impressao")), Qt::CaseInsensitive);
    return repararDuplaCodificacao(t);
}

QString resolverCaminhoImagem(const QString& referencia, const CPaginaImpressao* documento, const QString& pastaBase) {
    const QString r = comBarras(referencia.trimmed());
    if (r.isEmpty()) return {};
    if (QDir::isAbsolutePath(r)) {
        const QString achado = arquivoExistente(r);
        return achado.isEmpty() ? referencia : achado;
    }
    QStringList pastas;
    acrescentarPasta(pastas, pastaBase);
    if (documento) acrescentarPasta(pastas, documento->pastaAvulsas);
    acrescentarPasta(pastas, pastaDoDocumento(documento));
    acrescentarPasta(pastas, caminhoDados(QStringLiteral("Impressao")));
    acrescentarPasta(pastas, caminhoDados(QStringLiteral("Impressao/Base")));
    for (const QString& pasta : pastas) {
        const QString achado = arquivoExistente(QDir(pasta).filePath(r));
        if (!achado.isEmpty()) return achado;
    }
    return referencia;
}

QString resolverCaminhoSubrelatorio(const QString& referencia, const CPaginaImpressao* documento,
                                    const QString& pastaBase) {
    const QString r = comBarras(referencia.trimmed());
    if (r.isEmpty()) return {};
    QStringList nomes;
    if (r.endsWith(QLatin1String(".rel"), Qt::CaseInsensitive))
        nomes << r + QStringLiteral(".xml") << r;
    else if (r.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        nomes << r;
    else
        nomes << r + QStringLiteral(".rel.xml") << r + QStringLiteral(".xml");
    if (QDir::isAbsolutePath(r) && !nomes.contains(r, Qt::CaseInsensitive)) nomes << r;

    QStringList pastas;
    acrescentarPasta(pastas, pastaDoDocumento(documento));
    acrescentarPasta(pastas, pastaBase);
    if (documento) acrescentarPasta(pastas, documento->pastaAvulsas);
    acrescentarPasta(pastas, caminhoDados(QStringLiteral("Impressao")));
    acrescentarPasta(pastas, caminhoDados(QStringLiteral("Impressao/Base")));

    // Absolute names as they stand, then every folder with every name.
    QStringList candidatos;
    for (const QString& n : nomes)
        if (QDir::isAbsolutePath(n)) candidatos << n;
    for (const QString& pasta : pastas)
        for (const QString& n : nomes) {
            const QString c = QDir(pasta).filePath(n);
            if (!candidatos.contains(c)) candidatos << c;
        }
    for (const QString& c : candidatos) {
        const QString achado = arquivoExistente(c);
        if (!achado.isEmpty()) return achado;
    }
    return {};
}

std::shared_ptr<CPaginaImpressao> carregarSubrelatorio(const QString& caminho) {
    AssinaturaArquivo assinatura;
    if (!assinaturaArquivo(caminho, &assinatura)) return nullptr;
    const QString absoluto = QFileInfo(caminho).absoluteFilePath();
    QList<Subrelatorio>& lista = subrelatorios();
    for (int i = 0; i < lista.size(); ++i) {
        if (lista[i].caminho != absoluto) continue;
        if (lista[i].arquivo == assinatura) {
            if (i > 0) lista.move(i, 0);
            return lista.first().documento;
        }
        lista.removeAt(i);
        break;
    }
    QFile leitura(absoluto);
    if (!leitura.open(QIODevice::ReadOnly)) return nullptr;
    leitura.close();
    std::shared_ptr<CPaginaImpressao> documento = carregarLayoutImpressao(absoluto);
    documento->pastaAvulsas = QFileInfo(absoluto).absolutePath();
    lista.prepend({absoluto, assinatura, documento});
    while (lista.size() > kSubrelatoriosGuardados) lista.removeLast();
    return documento;
}

QSizeF tamanhoSubrelatorio(CPaginaImpressao* documento, const CDesenho* objeto, const QString& pastaBase) {
    if (!objeto || objeto->tipo != kDesenhoSubrelatorio) return {};
    const QString caminho =
        resolverCaminhoSubrelatorio(expandirTextoDesenho(documento, objeto, pastaBase), documento, pastaBase);
    if (caminho.isEmpty()) return {};
    const std::shared_ptr<CPaginaImpressao> sub = carregarSubrelatorio(caminho);
    if (!sub) return {};
    return QSizeF(4.0 * (sub->Largura < 1 ? 210 : sub->Largura), 4.0 * (sub->Altura < 1 ? 297 : sub->Altura));
}
