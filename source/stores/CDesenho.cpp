/*
 * Flattens one drawing into a JSON object, one key per stored value and no nesting. The conversion
 * only reads the drawing and writes values as they are, defaults included, so the key set is the
 * same for each kind of drawing. Haste, CasasDecimais, Sufixo, Fase, IdOrigemLaudoFalado and
 * filhos don't reach the object, so points held in child drawings can't be rebuilt from it.
 */
#include "stores/CDesenho.h"

// QJsonObject keeps its keys sorted, so the written order is not the order
// listed here; no reader depends on it, only on the key set and the values.
QJsonObject CDesenho::paraJson() const {
    QJsonObject o;
    o.insert(QStringLiteral("tipo"), tipo);
    o.insert(QStringLiteral("x"), x);
    o.insert(QStringLiteral("y"), y);
    o.insert(QStringLiteral("z"), z);
    o.insert(QStringLiteral("texto"), texto);
    o.insert(QStringLiteral("x2"), x2);
    o.insert(QStringLiteral("y2"), y2);
    o.insert(QStringLiteral("z2"), z2);
    o.insert(QStringLiteral("espessura"), espessura);
    // The packed colour goes out as a signed number: opaque red, 0xFFFF0000, is written as -65536.
    o.insert(QStringLiteral("cor"), cor);
    o.insert(QStringLiteral("grupo"), grupo);
    o.insert(QStringLiteral("fonte"), fonte);
    // Widening a float keeps its binary value, so 10.1 is written as about 10.1000004 while 10.5
    // stays exact.
    o.insert(QStringLiteral("tamanhoFonte"), static_cast<double>(tamanhoFonte));
    o.insert(QStringLiteral("tag"), tag);
    o.insert(QStringLiteral("negrito"), negrito);
    o.insert(QStringLiteral("sublinhado"), sublinhado);
    o.insert(QStringLiteral("italico"), italico);
    o.insert(QStringLiteral("sombra"), sombra);
    o.insert(QStringLiteral("espelharHorizontal"), espelharHorizontal);
    o.insert(QStringLiteral("espelharVertical"), espelharVertical);
    o.insert(QStringLiteral("estilo"), estilo);
    o.insert(QStringLiteral("estiloImagem"), estiloImagem);
    o.insert(QStringLiteral("previewImagemB64"), previewImagemB64);
    o.insert(QStringLiteral("grupoVisivel"), grupoVisivel);
    o.insert(QStringLiteral("ampliacao"), ampliacao);
    o.insert(QStringLiteral("reducao"), reducao);
    o.insert(QStringLiteral("giro"), giro);
    o.insert(QStringLiteral("corFundo"), corFundo);
    o.insert(QStringLiteral("corteX"), corteX);
    o.insert(QStringLiteral("corteY"), corteY);
    o.insert(QStringLiteral("corteX2"), corteX2);
    o.insert(QStringLiteral("corteY2"), corteY2);
    o.insert(QStringLiteral("panX"), panX);
    o.insert(QStringLiteral("panY"), panY);
    // -1 is written too when the drawing belongs to no pane, so a reader can't use the value
    // directly as an index.
    o.insert(QStringLiteral("lado"), lado);
    o.insert(QStringLiteral("corte"), corte);
    o.insert(QStringLiteral("lincar"), lincar);
    o.insert(QStringLiteral("lnkX"), lnkX);
    o.insert(QStringLiteral("lnkY"), lnkY);
    o.insert(QStringLiteral("lnkZ"), lnkZ);
    o.insert(QStringLiteral("textoNoInicioSeta"), textoNoInicioSeta);
    o.insert(QStringLiteral("medTextoOffsetX"), medTextoOffsetX);
    o.insert(QStringLiteral("medTextoOffsetY"), medTextoOffsetY);
    return o;
}
