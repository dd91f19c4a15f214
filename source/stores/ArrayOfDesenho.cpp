/*
 * Saves and loads a list of drawings as XML. Saving writes each drawing's fields in a fixed order
 * into one document, which then goes to disk in a single write. Loading walks the stream until a
 * "Desenho" element starts, then a second function consumes that element to its end and appends
 * one finished drawing. Field names pass through a set of known names first, and tables of member
 * pointers then place the text in the right field. Both directions spell the element names out
 * separately, so a new field has to be added to the writer, the name set and a reading table.
 */
#include "stores/ArrayOfDesenho.h"

#include "app/ArquivoDanificado.h"
#include "platform/GravacaoSegura.h"
#include "stores/CDesenho.h"
#include "stores/CEscritorXmlNet.h"
#include "stores/TiposDesenho.h"
#include "stores/ValoresXml.h"

#include <QFile>
#include <QSet>
#include <QXmlStreamReader>

#include <memory>

using ozra::xml::lerInteiro;
using ozra::xml::lerReal;

// Takes "true" in any letter case and with blanks around it, so " True " counts; any other text is
// left to lerFlag, which also gets it trimmed.
bool lerBooleanoXml(const QString& texto) {
    const QString t = texto.trimmed();
    return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || ozra::xml::lerFlag(t);
}

// Tries a drawing name first, then a number, and otherwise treats the text as the content of a
// text drawing. So "seta" gives kDesenhoSeta, " 3 " gives 3, and "Dente 12" gives kDesenhoTexto
// with ehTexto set.
int tipoDesenhoXml(const QString& texto, bool* ehTexto) {
    static const struct {
        const char* nome;
        int tipo;
    } nomes[] = {{"pincel", kDesenhoPincel},
                 {"linha", kDesenhoLinha},
                 {"medida", kDesenhoMedida},
                 {"seta", kDesenhoSeta},
                 {"quadro", kDesenhoQuadro},
                 {"circulo", kDesenhoCirculo},
                 {"texto", kDesenhoTexto},
                 {"carie", kDesenhoCarie},
                 {"referencia", kDesenhoReferencia},
                 {"imagem", kDesenhoImagem},
                 {"xis", kDesenhoXis},
                 {"bezier", kDesenhoBezier},
                 {"subrelatorio", kDesenhoSubrelatorio},
                 {"seta3pontos", kDesenhoSeta3Pontos},
                 {"pino", kDesenhoPino},
                 {"video", kDesenhoVideo}};
    // Cleared first, so the early returns below leave a defined answer.
    if (ehTexto) *ehTexto = false;
    // The comparison is exact: "Seta" or " seta" matches no row, is no number either, and ends up
    // as text.
    for (const auto& n : nomes)
        if (texto == QLatin1String(n.nome)) return n.tipo;
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok, 10);
    // A number outside 0 to 18, such as 25, becomes a text drawing, but ehTexto stays false so the
    // digits are not taken as its content.
    if (ok) return (v >= 0 && v <= 18) ? v : kDesenhoTexto;
    if (ehTexto) *ehTexto = true;
    return kDesenhoTexto;
}

// Writes one drawing as a child of whatever element the writer has open, so a caller can embed it
// in a larger document. Each abrir needs its fechar at the end.
void escreverDesenhoXml(CEscritorXmlNet& w, const CDesenho& d, bool comIdOrigemLaudo) {
    w.abrir(QStringLiteral("Desenho"));
    // Written as a number; the names that tipoDesenhoXml knows are only understood on reading.
    w.inteiro(QStringLiteral("Tipo"), d.tipo);
    w.real(QStringLiteral("X"), d.x);
    w.real(QStringLiteral("Y"), d.y);
    w.real(QStringLiteral("Z"), d.z);
    w.real(QStringLiteral("X2"), d.x2);
    w.real(QStringLiteral("Y2"), d.y2);
    w.real(QStringLiteral("Z2"), d.z2);
    w.texto(QStringLiteral("Texto"), d.texto);
    w.inteiro(QStringLiteral("Espessura"), d.espessura);
    w.inteiro(QStringLiteral("Cor"), d.cor);
    w.texto(QStringLiteral("Grupo"), d.grupo);
    w.texto(QStringLiteral("Fonte"), d.fonte);
    w.real(QStringLiteral("TamanhoFonte"), d.tamanhoFonte);
    w.texto(QStringLiteral("Tag"), d.tag);
    w.flag(QStringLiteral("Negrito"), d.negrito);
    w.flag(QStringLiteral("Sublinhado"), d.sublinhado);
    w.flag(QStringLiteral("Italico"), d.italico);
    w.flag(QStringLiteral("Sombra"), d.sombra);
    w.flag(QStringLiteral("EspelharHorizontal"), d.espelharHorizontal);
    w.flag(QStringLiteral("EspelharVertical"), d.espelharVertical);
    w.texto(QStringLiteral("Estilo"), d.estilo);
    w.texto(QStringLiteral("EstiloImagem"), d.estiloImagem);
    w.texto(QStringLiteral("PreviewImagemB64"), d.previewImagemB64);
    w.texto(QStringLiteral("GrupoVisivel"), d.grupoVisivel);
    w.real(QStringLiteral("Ampliacao"), d.ampliacao);
    w.real(QStringLiteral("Reducao"), d.reducao);
    w.real(QStringLiteral("Giro"), d.giro);
    w.inteiro(QStringLiteral("CorFundo"), d.corFundo);
    w.inteiro(QStringLiteral("CorteX"), d.corteX);
    w.inteiro(QStringLiteral("CorteY"), d.corteY);
    w.inteiro(QStringLiteral("CorteX2"), d.corteX2);
    w.inteiro(QStringLiteral("CorteY2"), d.corteY2);
    w.inteiro(QStringLiteral("PanX"), d.panX);
    w.inteiro(QStringLiteral("PanY"), d.panY);
    w.inteiro(QStringLiteral("Lado"), d.lado);
    w.fixo(QStringLiteral("Corte"), d.corte, 14);
    w.real(QStringLiteral("Haste"), d.Haste);
    w.inteiro(QStringLiteral("CasasDecimais"), d.CasasDecimais);
    w.texto(QStringLiteral("Sufixo"), d.Sufixo);
    w.flag(QStringLiteral("Lincar"), d.lincar);
    w.real(QStringLiteral("LnkX"), d.lnkX);
    w.real(QStringLiteral("LnkY"), d.lnkY);
    w.real(QStringLiteral("LnkZ"), d.lnkZ);
    w.inteiro(QStringLiteral("Fase"), d.Fase);
    w.flag(QStringLiteral("TextoNoInicioSeta"), d.textoNoInicioSeta);
    w.fixo(QStringLiteral("MedTextoOffsetX"), d.medTextoOffsetX, 4);
    w.fixo(QStringLiteral("MedTextoOffsetY"), d.medTextoOffsetY, 4);
    // Left out on request; the reader takes the element when it is there and does not miss it
    // otherwise.
    if (comIdOrigemLaudo) w.inteiro(QStringLiteral("IdOrigemLaudoFalado"), d.IdOrigemLaudoFalado);
    w.fechar();
}

// Null slots are skipped, so the file may hold fewer drawings than the list. The whole document is
// ready in memory before the write starts.
bool salvarArrayOfDesenho(const QString& caminho, const QList<CDesenho*>& items, QString* erro) {
    CEscritorXmlNet w(QStringLiteral("ArrayOfDesenho"));
    for (const CDesenho* d : items)
        if (d) escreverDesenhoXml(w, *d);
    return ozra::plataforma::gravarArquivoSeguro(caminho, w.documento(), erro);
}

namespace {

/// Stores the text of the element `nome` into its field; false when the
/// name is not one of the item's elements.
bool lerCampoDesenho(CDesenho& d, QStringView nome, const QString& t) {
    // Integers.
    static const struct {
        const char* nome;
        // A pointer to member lets one loop serve every row of a table. The name in a row must
        // also be in ehCampoDesenho, or the element never gets this far.
        std::int32_t CDesenho::*campo;
    } inteiros[] = {{"Espessura", &CDesenho::espessura},
                    {"Cor", &CDesenho::cor},
                    {"CorFundo", &CDesenho::corFundo},
                    {"CorteX", &CDesenho::corteX},
                    {"CorteY", &CDesenho::corteY},
                    {"CorteX2", &CDesenho::corteX2},
                    {"CorteY2", &CDesenho::corteY2},
                    {"PanX", &CDesenho::panX},
                    {"PanY", &CDesenho::panY},
                    {"Lado", &CDesenho::lado},
                    {"CasasDecimais", &CDesenho::CasasDecimais},
                    {"Fase", &CDesenho::Fase},
                    {"IdOrigemLaudoFalado", &CDesenho::IdOrigemLaudoFalado}};
    // "Corte" in this table is a real value of its own, distinct from the "Cortar" element that
    // lerDesenhoXml handles itself.
    static const struct {
        const char* nome;
        double CDesenho::*campo;
    } reais[] = {{"X", &CDesenho::x},
                 {"Y", &CDesenho::y},
                 {"Z", &CDesenho::z},
                 {"X2", &CDesenho::x2},
                 {"Y2", &CDesenho::y2},
                 {"Z2", &CDesenho::z2},
                 {"Ampliacao", &CDesenho::ampliacao},
                 {"Reducao", &CDesenho::reducao},
                 {"Giro", &CDesenho::giro},
                 {"Corte", &CDesenho::corte},
                 {"Haste", &CDesenho::Haste},
                 {"LnkX", &CDesenho::lnkX},
                 {"LnkY", &CDesenho::lnkY},
                 {"LnkZ", &CDesenho::lnkZ},
                 {"MedTextoOffsetX", &CDesenho::medTextoOffsetX},
                 {"MedTextoOffsetY", &CDesenho::medTextoOffsetY}};
    static const struct {
        const char* nome;
        bool CDesenho::*campo;
    } booleanos[] = {{"Negrito", &CDesenho::negrito},
                     {"Sublinhado", &CDesenho::sublinhado},
                     {"Italico", &CDesenho::italico},
                     {"Sombra", &CDesenho::sombra},
                     {"EspelharHorizontal", &CDesenho::espelharHorizontal},
                     {"EspelharVertical", &CDesenho::espelharVertical},
                     {"Lincar", &CDesenho::lincar},
                     {"TextoNoInicioSeta", &CDesenho::textoNoInicioSeta}};
    static const struct {
        const char* nome;
        QString CDesenho::*campo;
    } textos[] = {{"Texto", &CDesenho::texto},
                  {"Grupo", &CDesenho::grupo},
                  {"Fonte", &CDesenho::fonte},
                  {"Tag", &CDesenho::tag},
                  {"Estilo", &CDesenho::estilo},
                  {"EstiloImagem", &CDesenho::estiloImagem},
                  {"PreviewImagemB64", &CDesenho::previewImagemB64},
                  {"GrupoVisivel", &CDesenho::grupoVisivel},
                  {"Sufixo", &CDesenho::Sufixo}};

    // Handled apart because it can fill two fields: a Tipo of "Dente 12" sets the type to text and
    // keeps "Dente 12" as the content. A Texto element that comes later replaces that content.
    if (nome == QLatin1String("Tipo")) {
        bool ehTexto = false;
        d.tipo = tipoDesenhoXml(t, &ehTexto);
        if (ehTexto) d.texto = t;
        return true;
    }
    // Narrowed to float here, outside the table of reals, whose members are double.
    if (nome == QLatin1String("TamanhoFonte")) {
        d.tamanhoFonte = static_cast<float>(lerReal(t));
        return true;
    }
    // The comma expression stores the value and then returns true, so a known name counts as
    // handled whatever its text was; what malformed text becomes is up to the parsing function.
    for (const auto& c : inteiros)
        if (nome == QLatin1String(c.nome)) return (d.*c.campo = lerInteiro(t)), true;
    for (const auto& c : reais)
        if (nome == QLatin1String(c.nome)) return (d.*c.campo = lerReal(t)), true;
    for (const auto& c : booleanos)
        if (nome == QLatin1String(c.nome)) return (d.*c.campo = lerBooleanoXml(t)), true;
    // An element read gives a present text, empty or not: a writer puts a
    // default only in place of an absent one (a report's Fonte).
    for (const auto& c : textos)
        if (nome == QLatin1String(c.nome)) return (d.*c.campo = t.isNull() ? QStringLiteral("") : t), true;
    // Reached when no table has the name. The one caller ignores the result, since it has already
    // filtered the names.
    return false;
}

bool ehCampoDesenho(const QString& nome) {
    // The gate in front of lerCampoDesenho: a name missing here is passed over before its text is
    // read. "Cortar" is listed although no field matches it, because lerDesenhoXml needs to see
    // it. Built once, on the first call.
    static const QSet<QString> nomes = {QStringLiteral("Tipo"),
                                        QStringLiteral("X"),
                                        QStringLiteral("Y"),
                                        QStringLiteral("Z"),
                                        QStringLiteral("X2"),
                                        QStringLiteral("Y2"),
                                        QStringLiteral("Z2"),
                                        QStringLiteral("Texto"),
                                        QStringLiteral("Espessura"),
                                        QStringLiteral("Cor"),
                                        QStringLiteral("Grupo"),
                                        QStringLiteral("Fonte"),
                                        QStringLiteral("TamanhoFonte"),
                                        QStringLiteral("Tag"),
                                        QStringLiteral("Negrito"),
                                        QStringLiteral("Sublinhado"),
                                        QStringLiteral("Italico"),
                                        QStringLiteral("Sombra"),
                                        QStringLiteral("EspelharHorizontal"),
                                        QStringLiteral("EspelharVertical"),
                                        QStringLiteral("Estilo"),
                                        QStringLiteral("EstiloImagem"),
                                        QStringLiteral("PreviewImagemB64"),
                                        QStringLiteral("GrupoVisivel"),
                                        QStringLiteral("Ampliacao"),
                                        QStringLiteral("Reducao"),
                                        QStringLiteral("Giro"),
                                        QStringLiteral("CorFundo"),
                                        QStringLiteral("CorteX"),
                                        QStringLiteral("CorteY"),
                                        QStringLiteral("CorteX2"),
                                        QStringLiteral("CorteY2"),
                                        QStringLiteral("PanX"),
                                        QStringLiteral("PanY"),
                                        QStringLiteral("Lado"),
                                        QStringLiteral("Corte"),
                                        QStringLiteral("Haste"),
                                        QStringLiteral("CasasDecimais"),
                                        QStringLiteral("Sufixo"),
                                        QStringLiteral("Lincar"),
                                        QStringLiteral("LnkX"),
                                        QStringLiteral("LnkY"),
                                        QStringLiteral("LnkZ"),
                                        QStringLiteral("Fase"),
                                        QStringLiteral("TextoNoInicioSeta"),
                                        QStringLiteral("MedTextoOffsetX"),
                                        QStringLiteral("MedTextoOffsetY"),
                                        QStringLiteral("IdOrigemLaudoFalado"),
                                        QStringLiteral("Cortar")};
    return nomes.contains(nome);
}

}  // namespace

// Expects the reader to stand on the start of a "Desenho" element and leaves it on the matching
// end, having appended one drawing. On an XML error, or when the input ends early, nothing is
// appended.
void lerDesenhoXml(QXmlStreamReader& leitor, QList<CDesenho*>& items) {
    // Held by a unique_ptr until the closing tag, so each early return frees a half-read drawing.
    auto d = std::make_unique<CDesenho>();
    // Only noted while reading and applied at the end, because the crop and pan elements may come
    // before or after it.
    bool cortar = false;
    while (!leitor.atEnd()) {
        leitor.readNext();
        // The error stays set in the reader, which is how the caller learns of it.
        if (leitor.hasError()) return;
        if (leitor.isEndElement() && leitor.name() == QLatin1String("Desenho")) {
            // The element's presence is enough, its text is not looked at. A drawing with CorteX
            // 10, PanX 5 and a "Cortar" element ends with both at 0.
            if (cortar) {
                d->corteX = d->corteY = d->corteX2 = d->corteY2 = 0;
                d->panX = d->panY = 0;
            }
            // Ownership passes to the list here; from now on its holder must delete the drawing.
            items.append(d.release());
            return;
        }
        // Skips text between elements, comments and the end tags of unknown elements.
        if (!leitor.isStartElement()) continue;
        const QString nome = leitor.name().toString();
        if (!ehCampoDesenho(nome)) continue;  // its children are looked at like the item's own
        // Moves the reader to the field's own end tag, so that tag is not met again by the loop. A
        // child element inside a known field is an error by default, which ends the load.
        const QString texto = leitor.readElementText();
        if (leitor.hasError()) return;
        if (nome == QLatin1String("Cortar"))
            cortar = true;
        else
            lerCampoDesenho(*d, nome, texto);
    }
}

// New drawings are added after those already in the list. A missing file counts as an empty one
// and gives true; a file that exists but cannot be opened gives false with the system's reason.
bool carregarArrayOfDesenho(const QString& caminho, QList<CDesenho*>& items, QString* dano) {
    if (dano) dano->clear();
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        // Asked only after the open has failed, to tell a missing file from one that is there but
        // unreadable.
        if (!f.exists()) return true;
        if (dano) *dano = f.errorString();
        return false;
    }
    QXmlStreamReader leitor(&f);
    while (!leitor.atEnd() && !leitor.hasError()) {
        leitor.readNext();
        // The root's name is not checked, and a "Desenho" element is taken at whatever depth it
        // stands. The call consumes the whole element, so this loop goes on after its end tag.
        if (leitor.isStartElement() && leitor.name() == QLatin1String("Desenho")) lerDesenhoXml(leitor, items);
    }
    // A file cut off midway, or one with no bytes, also ends here as an error. Drawings completed
    // before the damage stay in the list, so after false the caller may hold some of them and
    // still has to free them.
    if (!leitor.hasError()) return true;
    if (dano) *dano = motivoErroXml(leitor);
    return false;
}
