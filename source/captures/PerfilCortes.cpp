/*
 * Turns the settings record into a fixed little-endian byte image and back, and moves that image
 * to and from disk. paraBytes and deBytes each hold the offsets by hand, so a field moved in one
 * must move in the other. deBytes starts from the image paraBytes makes, which is how loading
 * keeps the current values where the input has no bytes.
 */
#include "captures/PerfilCortes.h"

#include "app/CConfiguracaoGlobal.h"
#include "platform/BuscaSemCaixa.h"
#include "platform/GravacaoSegura.h"
#include "platform/NomesSeguros.h"

#include <QFile>
#include <QtEndian>

#include <cstring>

namespace {

template <typename T>
void escrever(QByteArray& b, int deslocamento, T valor) {
    qToLittleEndian(valor, b.data() + deslocamento);
}

template <typename T>
T ler(const QByteArray& b, int deslocamento) {
    return qFromLittleEndian<T>(b.constData() + deslocamento);
}

}  // namespace

QByteArray PerfilCortes::paraBytes() const {
    QByteArray b(kTamanho, '\0');
    escrever(b, 0, acima);
    escrever(b, 4, abaixo);
    std::uint64_t bits = 0;
    // The double goes through its 64-bit pattern so that its bytes get the same fixed order as the
    // integers.
    std::memcpy(&bits, &espaco, sizeof bits);
    escrever(b, 8, bits);
    escrever(b, 16, lado);
    escrever(b, 20, largura);
    escrever(b, 24, altura);
    escrever(b, 28, prefixo);
    b[32] = static_cast<char>(gerarPan);
    return b;
}

void PerfilCortes::deBytes(const QByteArray& dados) {
    QByteArray b = paraBytes();
    // With 6 input bytes, acima is replaced whole, abaixo takes its two low bytes from the input
    // and keeps its two high ones, and the later fields stay.
    std::memcpy(b.data(), dados.constData(), std::min<std::size_t>(kTamanho, dados.size()));
    acima = ler<std::int32_t>(b, 0);
    abaixo = ler<std::int32_t>(b, 4);
    const std::uint64_t bits = ler<std::uint64_t>(b, 8);
    std::memcpy(&espaco, &bits, sizeof espaco);
    lado = ler<std::int32_t>(b, 16);
    largura = ler<std::int32_t>(b, 20);
    altura = ler<std::int32_t>(b, 24);
    prefixo = ler<std::int32_t>(b, 28);
    gerarPan = static_cast<std::uint8_t>(b.at(32));
}

bool PerfilCortes::carregar(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return false;
    deBytes(f.read(kTamanho));
    return true;
}

bool PerfilCortes::salvar(const QString& caminho, QString* erro) const {
    return ozra::plataforma::gravarArquivoSeguro(caminho, paraBytes(), erro);
}

QString arquivoPerfilCortes(const QString& nome) {
    const QString arquivo = nome + QStringLiteral(".prf");
    if (nome.isEmpty() || !ozra::plataforma::ehNomeArquivoSeguro(arquivo)) return QString();
    // The list shows the names in lower case: the file is found whatever
    // the case of its name; a new one takes the name as typed.
    return ozra::plataforma::caminhoExistenteOu(caminhoDados(arquivo));
}
