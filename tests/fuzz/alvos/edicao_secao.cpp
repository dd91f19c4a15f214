// An AI answer's HTML put back into a prepared section and judged before the
// editor applies it, over a section with an image and a coloured marker
// (plain and in the merge mode of the automatic fill). The editor's
// document takes the edit only when nothing of it would be hidden: a refused
// answer leaves the document's visible text as it was before, and an
// applied one keeps the section's frame and shows a paragraph that follows
// everything the answer wrote (nothing it left open swallows the rest).
#include "NucleoFuzz.h"

#include "htmleditor/EdicaoIA.h"

#include <QByteArray>
#include <QTextDocument>

namespace {

const QString kFim = QStringLiteral("SENTINELA-DO-FIM");

QString visivel(const QString& html) {
    QTextDocument d;
    d.setHtml(html);
    return d.toPlainText();
}

QString secaoDeTeste() {
    return QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
        "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\np, li { white-space: "
        "pre-wrap; }\n</style></head><body style=\" font-family:'Sans'; font-size:10pt;\">\n<p style=\" "
        "margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; "
        "text-indent:0px;\">Dente 11 com lesao <img src=\"a.png\" /> e <span style=\" color:#ff0000;\">\u25A0</span>"
        "</p>\n<p style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; "
        "-qt-block-indent:0; text-indent:0px;\">Dente 12 sem alteracoes</p></body></html>");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QString resposta =
        QString::fromUtf8(reinterpret_cast<const char*>(dados), static_cast<int>(qMin<std::size_t>(tamanho, 1 << 16)));
    static const QString secao = secaoDeTeste();
    static const QString antes = visivel(secao);
    for (const bool mesclar : {false, true}) {
        const SecaoPreparadaIA s = prepararSecaoIA(secao, mesclar);
        QTextDocument documento;
        documento.setHtml(secao);
        const QString editado = edicaoAplicavelIA(s, resposta);
        if (editado.isEmpty()) {
            if (documento.toPlainText() != antes) ozra::fuzz::falha(QStringLiteral("a refused edit changed the text"));
            continue;
        }
        if (!editado.startsWith(s.cabeca) || !editado.endsWith(s.cauda))
            ozra::fuzz::falha(QStringLiteral("the section's frame was lost"));
        // A paragraph after everything the answer wrote must still show.
        QString comFim = editado;
        comFim.insert(comFim.size() - s.cauda.size(), QStringLiteral("<p>") + kFim + QStringLiteral("</p>"));
        if (!visivel(comFim).contains(kFim))
            ozra::fuzz::falha(QStringLiteral("an applied edit swallows the text after it"));
        documento.setHtml(editado);
    }
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    const struct {
        const char* nome;
        const char* html;
    } sementes[] = {
        {"token-sem-fim.html", "<p>Dente 11 revisado <!--QUZ_KEEP_VISUAL_0</p><p>Conclusao</p>"},
        {"comentario-aberto.html", "<p>Dente 11 <!--QUZ_KEEP_VISUAL_0--> <!--</p><p>Conclusao</p>"},
        {"estilo-aberto.html", "<p><!--QUZ_KEEP_VISUAL_0--><style>p { color: red; }</p><p>Conclusao</p>"},
        {"titulo-aberto.html", "<p><title>Laudo<!--QUZ_KEEP_VISUAL_1--></p><p>Conclusao</p>"},
        {"edicao-boa.html",
         "<p>Dente 11 <!--QUZ_KEEP_VISUAL_0--> e <!--QUZ_KEEP_VISUAL_1--></p><p>Dente 12: <b>normal</b></p>"},
        {"ancoras.html", "<!--QUZ_KEEP_PIVEX_0--><p>Dente 11 <!--QUZ_KEEP_VISUAL_0--></p><!--QUZ_KEEP_PIVEX_1-->"},
    };
    for (const auto& s : sementes) ozra::fuzz::gravarSemente(pasta, QLatin1String(s.nome), QByteArray(s.html));
}
