#include "stores/CFiltroPreset.h"

#include "app/CConfiguracaoGlobal.h"
#include "platform/BuscaSemCaixa.h"
#include "platform/GravacaoSegura.h"
#include "platform/NomesSeguros.h"

#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <cstring>

namespace {
// Lays what `dados` holds from `inicio` over one block (a block the data do
// not reach keeps its values).
void sobrepor(ParametrosImagem2d* bloco, const QByteArray& dados, int inicio) {
    const int n = qMin(dados.size() - inicio, static_cast<int>(ParametrosImagem2d::TAMANHO));
    if (n <= 0) return;
    char imagem[ParametrosImagem2d::TAMANHO];
    bloco->gravar(imagem, 0);
    std::memcpy(imagem, dados.constData() + inicio, static_cast<std::size_t>(n));
    bloco->ler(imagem, 0);
}

QString formaG(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%g", v);
    return QString::fromLatin1(b);
}
}  // namespace

void CFiltroPreset::carregar(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return;
    const QByteArray dados = f.read(static_cast<qint64>(TAMANHO_ARQUIVO));
    f.close();
    sobrepor(&mpr2d, dados, 0);
    sobrepor(&pan2d, dados, 64);
    sobrepor(&cortes2d, dados, 128);
    const QString teste = formaG(mpr2d.raio) + formaG(mpr2d.difuso) + formaG(mpr2d.opacidade) + formaG(mpr2d.level);
    if (teste.contains(QLatin1String("e-"))) carregarTexto(caminho);
}

void CFiltroPreset::carregarTexto(const QString& caminho) {
    mpr2d = ParametrosImagem2d();
    QFile f(caminho);
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream s(&f);
        s.setLocale(QLocale::c());
        s >> mpr2d.window >> mpr2d.level >> mpr2d.ambiente >> mpr2d.difuso >> mpr2d.opacidade;
        qint32 sharpen = 0;
        s >> sharpen >> mpr2d.raio;
        mpr2d.sharpen = sharpen;
    }
    pan2d = mpr2d;
    cortes2d = mpr2d;
}

bool CFiltroPreset::salvar(const QString& caminho) const {
    char d[TAMANHO_ARQUIVO] = {};
    mpr2d.gravar(d, 0);
    pan2d.gravar(d, 64);
    cortes2d.gravar(d, 128);
    return ozra::plataforma::gravarArquivoSeguro(caminho, QByteArray(d, static_cast<int>(TAMANHO_ARQUIVO)));
}

QString CFiltroPreset::caminhoPreset(const QString& grupo, const QString& nome) {
    using namespace ozra::plataforma;
    const QString arquivo = nome + QStringLiteral(".f2d");
    if (!ehNomeArquivoSeguro(nome) || !ehNomeArquivoSeguro(arquivo)) return QString();
    QString pasta = caminhoExistenteOu(caminhoDados(QStringLiteral("Filtros")));
    if (!grupo.isEmpty() && grupo != QLatin1String("Sem Grupo")) {
        if (!ehNomeArquivoSeguro(grupo)) return QString();
        pasta = caminhoExistenteOu(juntarSeguro(pasta, grupo));
    }
    return juntarSeguro(pasta, arquivo);
}
