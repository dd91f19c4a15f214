/*
 * Reads a print layout into a page in one forward pass over its XML, and writes a page back as the
 * same kind of document. Reading goes by element name alone, so the order of the elements does not
 * matter and an unknown one is passed over. The element names are spelled out separately on both
 * sides, so a new field has to be added to the reader and the writer to survive saving and
 * loading.
 */
#include "stores/LayoutImpressao.h"

#include "app/ArquivoDanificado.h"
#include "platform/GravacaoSegura.h"
#include "stores/ArrayOfDesenho.h"
#include "stores/CDesenho.h"
#include "stores/CEscritorXmlNet.h"
#include "stores/CPaginaImpressao.h"
#include "stores/ValoresXml.h"

#include <QFile>
#include <QXmlStreamReader>

std::unique_ptr<CPaginaImpressao> carregarLayoutImpressao(const QString& caminho, QString* dano) {
    auto pagina = std::make_unique<CPaginaImpressao>();
    pagina->caminho = caminho;
    if (dano) dano->clear();
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        if (dano) *dano = f.errorString();
        return pagina;
    }

    // Pairs each whole-number element with the page member it fills, so that one loop serves them
    // all. A member listed here has to be a std::int32_t.
    static const struct {
        const char* nome;
        std::int32_t CPaginaImpressao::*campo;
    } inteiros[] = {{"Largura", &CPaginaImpressao::Largura},     {"Altura", &CPaginaImpressao::Altura},
                    {"CorFundo", &CPaginaImpressao::CorFundo},   {"Resolucao", &CPaginaImpressao::Resolucao},
                    {"IdGrupo", &CPaginaImpressao::IdGrupo},     {"Orientacao", &CPaginaImpressao::Orientacao},
                    {"MargemEsq", &CPaginaImpressao::MargemEsq}, {"MargemSup", &CPaginaImpressao::MargemSup},
                    {"MargemDir", &CPaginaImpressao::MargemDir}, {"MargemInf", &CPaginaImpressao::MargemInf},
                    {"PageCount", &CPaginaImpressao::PageCount}};

    QXmlStreamReader leitor(&f);
    while (!leitor.atEnd() && !leitor.hasError()) {
        leitor.readNext();
        if (!leitor.isStartElement()) continue;
        const QStringView nome = leitor.name();
        if (nome == QLatin1String("Desenho")) {
            lerDesenhoXml(leitor, pagina->desenhos);
            continue;
        }
        if (nome == QLatin1String("Nome")) {
            // The element's own text stays unread; the main loop passes over it because it is not
            // a start element.
            pagina->Nome = caminho;
            continue;
        }
        if (nome == QLatin1String("Tag") || nome == QLatin1String("Papel") || nome == QLatin1String("Desativado")) {
            // Both tests come before readElementText, which moves the reader on and leaves nome, a
            // view into the reader's data, no longer usable.
            const bool ehTag = nome == QLatin1String("Tag");
            const bool ehPapel = nome == QLatin1String("Papel");
            QString texto = leitor.readElementText();
            // A text cut short by an error is dropped, so the page keeps the value it had.
            if (leitor.hasError()) break;
            if (texto.isNull()) texto = QStringLiteral("");  // present, if empty
            if (ehTag)
                pagina->Tag = texto;
            else if (ehPapel)
                pagina->Papel = texto;
            else
                pagina->Desativado = lerBooleanoXml(texto);
            continue;
        }
        for (const auto& c : inteiros) {
            if (nome != QLatin1String(c.nome)) continue;
            const QString texto = leitor.readElementText();
            if (!leitor.hasError()) (*pagina).*c.campo = ozra::xml::lerInteiro(texto);
            // Leaves the table at once, since nome must not be compared again after the text has
            // been read.
            break;
        }
    }
    if (dano) *dano = motivoErroXml(leitor);
    return pagina;
}

bool salvarLayoutImpressao(const CPaginaImpressao* pagina, const QString& caminho, bool semAutomaticos, QString* erro) {
    if (!pagina || caminho.trimmed().isEmpty()) {
        if (erro) *erro = QStringLiteral("no page or no path");
        return false;
    }
    CEscritorXmlNet w(QStringLiteral("ArrayOfFase"));
    w.texto(QStringLiteral("Nome"), pagina->Nome);
    w.inteiro(QStringLiteral("Largura"), pagina->Largura);
    w.inteiro(QStringLiteral("Altura"), pagina->Altura);
    w.inteiro(QStringLiteral("CorFundo"), pagina->CorFundo);
    w.inteiro(QStringLiteral("Resolucao"), pagina->Resolucao);
    w.inteiro(QStringLiteral("IdGrupo"), pagina->IdGrupo);
    w.texto(QStringLiteral("Tag"), pagina->Tag);
    w.texto(QStringLiteral("Papel"), pagina->Papel);
    w.inteiro(QStringLiteral("Orientacao"), pagina->Orientacao);
    w.inteiro(QStringLiteral("MargemEsq"), pagina->MargemEsq);
    w.inteiro(QStringLiteral("MargemSup"), pagina->MargemSup);
    w.inteiro(QStringLiteral("MargemDir"), pagina->MargemDir);
    w.inteiro(QStringLiteral("MargemInf"), pagina->MargemInf);
    w.flag(QStringLiteral("Desativado"), pagina->Desativado);
    for (const CDesenho* d : pagina->desenhos) {
        if (!d) continue;
        // The whole trimmed text has to match: " Auto " is left out, "automatic" is written.
        if (semAutomaticos && d->grupoVisivel.trimmed().compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0)
            continue;
        escreverDesenhoXml(w, *d, false);
    }
    // The document is complete in memory before the file is touched.
    return ozra::plataforma::gravarArquivoSeguro(caminho, w.documento(), erro);
}
