/*
 * Reads and rewrites the tag text held in a fixed char array of CPosicao, and names and finds the
 * state file of a picture. Tag access starts from lerTags, which bounds the text, and splits it at
 * ";". The CCFG and PCFG readers go on from valorDaChave through campos, which splits at "|", to
 * lerCampo, which converts a field and notes a bad one as a bit. No state is kept between calls:
 * everything lives in the record passed in.
 */
#include "app/EstadoCaptura.h"

#include "app/CPosicao.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// The length is bounded by the array, so a record read with no terminating zero still ends inside
// the field.
QString lerTags(const CPosicao& r) {
    return QString::fromLatin1(r.tags, static_cast<int>(qstrnlen(r.tags, sizeof r.tags)));
}

/// The key of a token: the text before its first "=", or all of it.
QString chaveDe(const QString& token) {
    const int igual = token.indexOf(QLatin1Char('='));
    return igual < 0 ? token : token.left(igual);
}

/// A number read as the C library reads it: leading blanks skipped, the
/// longest number prefix taken, anything else 0. Independent of the
/// process locale, so "1.50" is one and a half everywhere; a non-finite
/// value is treated as malformed.
double lerReal(const QString& texto, bool* ok = nullptr) {
    const QByteArray b = texto.trimmed().toLatin1();
    double v = 0;
    const auto r = std::from_chars(b.constData(), b.constData() + b.size(), v);
    // from_chars also accepts "inf" and "nan", hence the finite test. A number out of range sets
    // ec and reads as 0.
    const bool bom = r.ec == std::errc() && std::isfinite(v);
    if (ok) *ok = bom;
    return bom ? v : 0;
}

int lerInteiro(const QString& texto, bool* ok = nullptr) {
    const QByteArray b = texto.trimmed().toLatin1();
    int v = 0;
    const char* inicio = b.constData();
    // from_chars takes a minus sign but not a plus, so a leading plus is stepped over. "2.7" reads
    // as 2 and counts as good; an overflow reads as 0 and does not.
    if (!b.isEmpty() && b[0] == '+') ++inicio;
    const auto r = std::from_chars(inicio, b.constData() + b.size(), v);
    if (ok) *ok = r.ec == std::errc();
    return r.ec == std::errc() ? v : 0;
}

/// Reads field `i` of `p` with `ler`, marking it in `malformados` when it
/// is not a number.
template <class Leitor>
auto lerCampo(const QStringList& p, int i, unsigned& malformados, Leitor ler) {
    bool ok = false;
    const auto v = ler(p.value(i), &ok);
    // A bad field 3 sets 1 << 3 = 8. An index past the end gives an empty text and would be marked
    // as well, so callers check the size first.
    if (!ok) malformados |= 1u << i;
    return v;
}

QStringList campos(const CPosicao& r, const char* chave, int maximo) {
    const QString valor = valorDaChave(r, QLatin1String(chave));
    // A missing tag and one with an empty value look the same here, so "CCFG=" counts as not
    // present.
    if (valor.isEmpty()) return {};
    QStringList partes = valor.split(QLatin1Char('|'));
    // The last field keeps any further "|", as a split into at most
    // `maximo` parts does.
    while (partes.size() > maximo) {
        // Joined from the back: "a|b|c|d" with a maximum of 3 becomes "a", "b", "c|d". Surplus
        // fields thus never make the count exceed maximo.
        const QString resto = partes.takeLast();
        partes.last() += QLatin1Char('|') + resto;
    }
    return partes;
}

}  // namespace

void setTagCaptura(CPosicao* registro, const QString& chave, const QString& valor) {
    if (!registro || chave.isEmpty()) return;
    QStringList mantidos;
    // Drops every token of the key, repeated ones and a bare key without "=" included; the others
    // keep their order. Neither chave nor valor may hold a ";", which would begin another token at
    // the next read.
    for (const QString& token : lerTags(*registro).split(QLatin1Char(';')))
        if (!token.isEmpty() && chaveDe(token) != chave) mantidos << token;
    if (!valor.isEmpty()) mantidos << chave + QLatin1Char('=') + valor;
    // One byte is left for the terminating zero. As the new tag is last, it is the first to lose
    // characters when the field is full.
    const QByteArray b = mantidos.join(QLatin1Char(';')).toLatin1().left(static_cast<int>(sizeof registro->tags) - 1);
    // Clearing the whole field supplies that zero and leaves no remains of a longer old text in
    // the record.
    std::memset(registro->tags, 0, sizeof registro->tags);
    std::memcpy(registro->tags, b.constData(), static_cast<std::size_t>(b.size()));
}

QString valorDaChave(const CPosicao& registro, const QString& chave) {
    if (chave.isEmpty()) return {};
    // With the "=" included, "CCFG" does not match a longer key that starts the same. The value
    // may itself contain "=".
    const QString prefixo = chave + QLatin1Char('=');
    for (const QString& token : lerTags(registro).split(QLatin1Char(';')))
        if (token.startsWith(prefixo)) return token.mid(prefixo.size());
    return {};
}

// Touches just the cameras and zooms; the layout and the tags stay as they were.
void limparCamerasPosicao(CPosicao* registro) {
    if (!registro) return;
    CPosicao& r = *registro;
    for (Ponto3d* p :
         {&r.vu3d, &r.pos3d, &r.vuAxi, &r.posAxi, &r.vuSagi, &r.posSagi, &r.vuCoro, &r.posCoro, &r.vuPan, &r.posPan,
          &r.vuCortes, &r.posCortes, &r.fp3d, &r.fpAxi, &r.fpSagi, &r.fpCoro, &r.fpPan, &r.fpCortes})
        *p = Ponto3d();
    r.zoom3d = r.zoomAxi = r.zoomSagi = r.zoomCoro = r.zoomPan = r.zoomCortes = 0;
}

QString arquivoEstadoCaptura(const QString& imagem) {
    if (imagem.isEmpty()) return {};
    return QFileInfo(imagem).absoluteFilePath() + QStringLiteral(".ozpos");
}

QString arquivoEstadoCapturaAlternativo(const QString& imagem) {
    if (imagem.isEmpty()) return {};
    // For "foto.v1.png" this gives "foto.v1.ozpos", where arquivoEstadoCaptura gives
    // "foto.v1.png.ozpos". Pictures differing only in extension share this name, so
    // localizarEstadoCaptura tries the other first.
    const QFileInfo info(imagem);
    return QDir(info.absolutePath()).filePath(info.completeBaseName() + QStringLiteral(".ozpos"));
}

QString localizarEstadoCaptura(const QString& imagem) {
    if (imagem.isEmpty()) return {};
    const QString escrito = arquivoEstadoCaptura(imagem);
    if (QFileInfo(escrito).isFile()) return escrito;
    const QString alternativo = arquivoEstadoCapturaAlternativo(imagem);
    return QFileInfo(alternativo).isFile() ? alternativo : QString();
}

int ladoOrigemCaptura(const CPosicao& registro) {
    bool ok = false;
    // toInt wants the whole text to be a number, unlike lerInteiro: "2x" falls back to the layout.
    // A number is returned as it is, with no range check.
    const int lado = valorDaChave(registro, QStringLiteral("SRC_LADO")).toInt(&ok);
    if (ok) return lado;
    switch (registro.disposicao) {
        case 6: return 2;
        case 7: return 1;
        case 8: return 3;
        default: return 0;
    }
}

bool aplicarTagCaptura(const CPosicao& registro, const QString& chave) {
    const QString prefixo = chave + QLatin1Char('=');
    // Searched here and not through valorDaChave, which can't tell an absent tag from an empty
    // one: absent means on, "APPLY_CROP=" and "APPLY_CROP=0" mean off.
    for (const QString& token : lerTags(registro).split(QLatin1Char(';')))
        if (token.startsWith(prefixo)) return token.mid(prefixo.size()) == QLatin1String("1");
    return true;
}

ConfigCortesCaptura lerCCFG(const CPosicao& registro) {
    ConfigCortesCaptura c;
    const QStringList p = campos(registro, "CCFG", 6);
    if (p.isEmpty()) return c;
    c.presente = true;
    c.valido = p.size() == 6;
    c.espessura = lerCampo(p, 0, c.malformados, lerReal);
    c.tamanho = p.value(1);
    c.relacao = p.value(2);
    // The size tests keep the defaults for fields that are not there. "1.00|30x40" gives presente
    // true, valido false, passo still 1 and malformados 0.
    if (p.size() > 3) c.passo = lerCampo(p, 3, c.malformados, lerReal);
    if (p.size() > 4) c.tipo = lerCampo(p, 4, c.malformados, lerInteiro);
    if (p.size() > 5) c.paginas = lerCampo(p, 5, c.malformados, lerReal);
    return c;
}

ConfigPanCaptura lerPCFG(const CPosicao& registro) {
    ConfigPanCaptura c;
    const QStringList p = campos(registro, "PCFG", 3);
    if (p.isEmpty()) return c;
    c.presente = true;
    c.valido = p.size() == 3;
    // The 12.0 default holds only without the tag: in "|Normal|1" the empty first field reads as 0
    // and sets bit 0.
    c.espessura = lerCampo(p, 0, c.malformados, lerReal);
    c.altura = p.value(1);
    if (p.size() > 2) c.tipo = lerCampo(p, 2, c.malformados, lerInteiro);
    return c;
}

// Thickness 1, "30x40", "2x8", spacing 1, set 0 and 2 pages give "1.00|30x40|2x8|1.00|0|2.00",
// which lerCCFG reads back. Real numbers return rounded to hundredths, and a "|" inside a text
// would shift the fields after it.
QString formatarCCFG(const ConfigCortesCaptura& c) {
    // Numbers in the C form whatever the process locale; the texts as the
    // Latin-1 they are stored in; the whole as an 80-byte buffer holds it.
    const QString valor =
        QStringList{QString::number(c.espessura, 'f', 2), c.tamanho.trimmed(),     c.relacao.trimmed(),
                    QString::number(c.passo, 'f', 2),     QString::number(c.tipo), QString::number(c.paginas, 'f', 2)}
            .join(QLatin1Char('|'));
    // The cut takes the end of the text, so overlong texts cost the last fields first, and lerCCFG
    // then finds fewer than six.
    return QString::fromLatin1(valor.toLatin1().left(79));
}
