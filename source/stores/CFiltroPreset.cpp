/*
 * Reads, checks and writes preset files, and builds the path of a named preset. carregar first
 * decides between the binary and the text form, then passes the candidates through defeitoBloco,
 * and only sound blocks replace the ones held. In the binary form each block stands or falls
 * alone; in the text form one block decides for all three. Leitura records the outcome per block.
 */
#include "stores/CFiltroPreset.h"

#include "app/CConfiguracaoGlobal.h"
#include "platform/BuscaSemCaixa.h"
#include "platform/GravacaoSegura.h"
#include "platform/NomesSeguros.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The exponent appears for magnitudes below 0.0001, which carregar relies on: 0.5 gives "0.5", but
// 1e-40 gives "1e-40".
QString formaG(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%g", v);
    return QString::fromLatin1(b);
}

// Both limits are included; NaN and the infinities fail.
bool dentro(double v, double minimo, double maximo) {
    return std::isfinite(v) && v >= minimo && v <= maximo;
}

/// True when the first words of `dados` (at least five, at most seven are
/// looked at) are all numbers in the C locale.
bool textoNumerico(const QByteArray& dados) {
    // simplified turns any run of spaces, tabs or line ends into one space, so the numbers may
    // stand on one line or several.
    const QList<QByteArray> partes = dados.simplified().split(' ');
    if (partes.size() < 5) return false;
    for (int i = 0; i < partes.size() && i < 7; ++i) {
        bool ok = false;
        QString::fromLatin1(partes.at(i)).toDouble(&ok);
        if (!ok) return false;
    }
    return true;
}

/// The text form's block; false when fewer than five numbers were read.
bool lerBlocoTexto(const QString& caminho, ParametrosImagem2d* bloco) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    QTextStream s(&f);
    s.setLocale(QLocale::c());
    // Filled locally, so a failed read leaves the caller's block as it was.
    ParametrosImagem2d b;
    s >> b.window >> b.level >> b.ambiente >> b.difuso >> b.opacidade;
    if (s.status() != QTextStream::Ok) return false;
    qint32 sharpen = 0;
    s >> sharpen >> b.raio;
    if (s.status() != QTextStream::Ok) {
        // Sharpening is optional in the text form.
        sharpen = 0;
        // The two sharpening numbers count only as a pair: a file of six numbers loses its sixth
        // as well.
        b.raio = 0;
    }
    b.sharpen = sharpen;
    *bloco = b;
    return true;
}

}  // namespace

// Names the first field that fails, in the order of the checks; a window of -5 gives "window",
// even if the opacity is also wrong.
QString CFiltroPreset::defeitoBloco(const ParametrosImagem2d& b) {
    if (b.sharpen < 0 || b.sharpen > 100000) return QStringLiteral("sharpen");
    if (!dentro(b.raio, 0, 100000)) return QStringLiteral("raio");
    if (!dentro(b.window, 0, 1e6)) return QStringLiteral("window");
    if (!dentro(b.level, -1e6, 1e6)) return QStringLiteral("level");
    if (!dentro(b.ambiente, 0, 100)) return QStringLiteral("ambiente");
    if (!dentro(b.difuso, 0, 100)) return QStringLiteral("difuso");
    if (!dentro(b.opacidade, 0, 1)) return QStringLiteral("opacidade");
    if (!dentro(b.thickness, 0, 1000)) return QStringLiteral("thickness");
    return {};
}

CFiltroPreset::Leitura CFiltroPreset::carregar(const QString& caminho) {
    Leitura l;
    QFile f(caminho);
    if (!QFileInfo(caminho).isFile() || !f.open(QIODevice::ReadOnly)) {
        for (QString& d : l.defeito) d = QStringLiteral("arquivo");
        return l;
    }
    l.aberto = true;
    l.tamanho = f.size();
    // `tamanho` above keeps the full size, though no more than 192 bytes are read here.
    const QByteArray dados = f.read(static_cast<qint64>(TAMANHO_ARQUIVO));
    f.close();
    // The division drops a cut block: 150 bytes give 2, and the third block is reported as
    // "bytes".
    const int inteiros = dados.size() / static_cast<int>(ParametrosImagem2d::TAMANHO);
    ParametrosImagem2d blocos[3];
    for (int i = 0; i < inteiros; ++i) blocos[i].ler(dados.constData(), std::size_t(i) * ParametrosImagem2d::TAMANHO);
    bool texto = textoNumerico(dados);
    if (!texto && inteiros > 0) {
        const ParametrosImagem2d& m = blocos[0];
        // ASCII digits and spaces taken as the high bytes of a double give a tiny exponent, so
        // text that the word test refused still shows itself by "e-".
        texto =
            (formaG(m.raio) + formaG(m.difuso) + formaG(m.opacidade) + formaG(m.level)).contains(QLatin1String("e-"));
    }
    if (texto) {
        l.texto = true;
        ParametrosImagem2d b;
        // Reads from the file again, since `dados` holds only its first 192 bytes.
        const bool lido = lerBlocoTexto(caminho, &b);
        const QString defeito = lido ? defeitoBloco(b) : QStringLiteral("texto");
        for (int i = 0; i < 3; ++i) {
            l.defeito[i] = defeito;
            l.lido[i] = defeito.isEmpty();
            if (l.lido[i]) bloco(i) = b;
        }
        return l;
    }
    for (int i = 0; i < 3; ++i) {
        l.defeito[i] = i < inteiros ? defeitoBloco(blocos[i]) : QStringLiteral("bytes");
        l.lido[i] = l.defeito[i].isEmpty();
        if (l.lido[i]) bloco(i) = blocos[i];
    }
    return l;
}

void CFiltroPreset::carregarTexto(const QString& caminho) {
    // Cleared first, because lerBlocoTexto writes nothing when it fails; the copies below then
    // come out cleared too.
    mpr2d = ParametrosImagem2d();
    lerBlocoTexto(caminho, &mpr2d);
    pan2d = mpr2d;
    cortes2d = mpr2d;
}

bool CFiltroPreset::salvar(const QString& caminho) const {
    // Starts zeroed, and the offsets 0, 64 and 128 must match the block order that carregar reads.
    char d[TAMANHO_ARQUIVO] = {};
    mpr2d.gravar(d, 0);
    pan2d.gravar(d, 64);
    cortes2d.gravar(d, 128);
    return ozra::plataforma::gravarArquivoSeguro(caminho, QByteArray(d, static_cast<int>(TAMANHO_ARQUIVO)));
}

QString CFiltroPreset::caminhoPreset(const QString& grupo, const QString& nome) {
    using namespace ozra::plataforma;
    const QString arquivo = nome + QStringLiteral(".f2d");
    // The name is checked alone and with its ending, before any path is built from it.
    if (!ehNomeArquivoSeguro(nome) || !ehNomeArquivoSeguro(arquivo)) return QString();
    QString pasta = caminhoExistenteOu(caminhoDados(QStringLiteral("Filtros")));
    if (!grupo.isEmpty() && grupo != QLatin1String("Sem Grupo")) {
        if (!ehNomeArquivoSeguro(grupo)) return QString();
        // The folder is resolved before the group is joined, then the group in turn: group "A" and
        // name "b" lead to "Filtros/A/b.f2d".
        pasta = caminhoExistenteOu(juntarSeguro(pasta, grupo));
    }
    return juntarSeguro(pasta, arquivo);
}
