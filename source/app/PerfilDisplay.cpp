#include "app/PerfilDisplay.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CamposFixos.h"
#include "platform/GravacaoSegura.h"
#include "platform/NomesSeguros.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

using namespace ozra::binario;

namespace {
// The one-byte switches at offsets 0..21.
bool PerfilDisplay::*const kChaves0[22] = {&PerfilDisplay::regua,
                                           &PerfilDisplay::linhaH,
                                           &PerfilDisplay::linhaV,
                                           &PerfilDisplay::borda,
                                           &PerfilDisplay::numero,
                                           &PerfilDisplay::guias,
                                           &PerfilDisplay::referencia,
                                           &PerfilDisplay::legenda,
                                           &PerfilDisplay::selecao,
                                           &PerfilDisplay::mostrarTodosPontos,
                                           &PerfilDisplay::contornoImagem,
                                           &PerfilDisplay::fatoresNo3d,
                                           &PerfilDisplay::siglas,
                                           &PerfilDisplay::medidas,
                                           &PerfilDisplay::grades,
                                           &PerfilDisplay::degrade,
                                           &PerfilDisplay::guiasAngulo,
                                           &PerfilDisplay::curvaObq,
                                           &PerfilDisplay::capturando,
                                           &PerfilDisplay::janelaCortes,
                                           &PerfilDisplay::ocultarBordaSalvar,
                                           &PerfilDisplay::reguaMM};
// The switches at offsets 56..62.
bool PerfilDisplay::*const kChaves56[7] = {&PerfilDisplay::mprPequena,        &PerfilDisplay::posicaoCirculo,
                                           &PerfilDisplay::guiasFina,         &PerfilDisplay::pontinho,
                                           &PerfilDisplay::salvarAnotacaoSep, &PerfilDisplay::canalTransp,
                                           &PerfilDisplay::posicaoCabeca};

void gravarBool(char* d, std::size_t o, bool v) {
    d[o] = v ? 1 : 0;
}
bool lerBool(const char* d, std::size_t o) {
    return d[o] != 0;
}
}  // namespace

QByteArray PerfilDisplay::paraBytes() const {
    char d[TAMANHO] = {};
    for (int i = 0; i < 22; ++i) gravarBool(d, i, this->*kChaves0[i]);
    d[22] = versao;
    d[23] = reservado23;
    gravarI32(d, 24, distanciaCentro);
    gravarI32(d, 28, fatorCaptura);
    gravarBool(d, 32, ocultarMPRSalvar);
    std::memcpy(d + 33, reservado33, sizeof reservado33);
    gravarI32(d, 36, indicePerfil);
    gravarBool(d, 40, suspenderDesenhos);
    gravarBool(d, 41, canalMandibular);
    gravarBool(d, 42, ocultarMedidasCurva);
    d[43] = reservado43;
    gravar<std::int16_t>(d, 44, modoLeitura);
    std::memcpy(d + 46, reservado46, sizeof reservado46);
    gravarF64(d, 48, escalaFonte);
    for (int i = 0; i < 7; ++i) gravarBool(d, 56 + i, this->*kChaves56[i]);
    d[63] = reservado63;
    std::memcpy(d + 64, reservado64, sizeof reservado64);
    return QByteArray(d, static_cast<int>(TAMANHO));
}

void PerfilDisplay::deBytes(const char* d) {
    for (int i = 0; i < 22; ++i) this->*kChaves0[i] = lerBool(d, i);
    versao = d[22];
    reservado23 = d[23];
    distanciaCentro = lerI32(d, 24);
    fatorCaptura = lerI32(d, 28);
    ocultarMPRSalvar = lerBool(d, 32);
    std::memcpy(reservado33, d + 33, sizeof reservado33);
    indicePerfil = lerI32(d, 36);
    suspenderDesenhos = lerBool(d, 40);
    canalMandibular = lerBool(d, 41);
    ocultarMedidasCurva = lerBool(d, 42);
    reservado43 = d[43];
    modoLeitura = ler<std::int16_t>(d, 44);
    std::memcpy(reservado46, d + 46, sizeof reservado46);
    escalaFonte = lerF64(d, 48);
    for (int i = 0; i < 7; ++i) this->*kChaves56[i] = lerBool(d, 56 + i);
    reservado63 = d[63];
    std::memcpy(reservado64, d + 64, sizeof reservado64);
}

void PerfilDisplay::lerBytes(const char* dados, std::size_t n) {
    sobreporBytes(*this, dados, n);
}

void PerfilDisplay::atualizarVersao() {
    switch (versao) {
        case '6':
        case '7': return;
        case '5': ocultarMedidasCurva = false; return;
        case '4':
            posicaoCabeca = false;
            ocultarMedidasCurva = false;
            return;
        case '3':
            canalTransp = true;
            posicaoCabeca = false;
            ocultarMedidasCurva = false;
            return;
        default: break;
    }
    // "2" and every older or unknown marker.
    canalMandibular = true;
    canalTransp = true;
    posicaoCabeca = false;
    ocultarMedidasCurva = false;
    if (versao == '2') return;
    fatorCaptura = 2;
    ocultarMPRSalvar = false;
    suspenderDesenhos = false;
    modoLeitura = 0;
    escalaFonte = 1.0;
    mprPequena = false;
    posicaoCirculo = false;
    guiasFina = true;
    pontinho = true;
    distanciaCentro = 20;
    versao = '2';
}

void PerfilDisplay::carregar(const QString& caminho) {
    if (caminho.isEmpty()) return;
    const std::int32_t indice = indicePerfil;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return;
    const QByteArray dados = f.read(static_cast<qint64>(TAMANHO));
    f.close();
    lerBytes(dados.constData(), static_cast<std::size_t>(dados.size()));
    atualizarVersao();
    indicePerfil = indice;
}

bool PerfilDisplay::salvar(const QString& caminho) {
    versao = '6';
    if (caminho.isEmpty()) return false;
    return ozra::plataforma::gravarArquivoSeguro(caminho, paraBytes());
}

QString PerfilDisplay::caminhoPerfil(const QString& nome) {
    using ozra::plataforma::ehNomeArquivoSeguro;
    if (!ehNomeArquivoSeguro(nome) || !ehNomeArquivoSeguro(nome + QStringLiteral(".shw"))) return QString();
    return ozra::plataforma::juntarSeguro(configuracaoGlobal()->pastaDados, nome + QStringLiteral(".shw"));
}

QString PerfilDisplay::caminhoPerfilEmUso() {
    QString nome = configuracaoGlobal()->valor(QStringLiteral("DisplayPerfilAtual")).trimmed();
    if (nome.isEmpty()) nome = QStringLiteral("design");
    const QString caminho = caminhoPerfil(nome);
    if (!caminho.isEmpty() && QFileInfo::exists(caminho)) return caminho;
    return caminhoDados(QStringLiteral("design.shw"));
}
