#include "app/CPosicao.h"

#include "app/CamposFixos.h"
#include "platform/GravacaoSegura.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

using namespace ozra::binario;

namespace {
constexpr Codificacao kTexto = Codificacao::Utf8;

struct ChavePonto {
    const char* chave;
    Ponto3d CPosicao::*campo;
    std::size_t deslocamento;
};
const ChavePonto kCameras[] = {
    {"vu3d", &CPosicao::vu3d, 64},          {"pos3d", &CPosicao::pos3d, 88},
    {"vuAxi", &CPosicao::vuAxi, 112},       {"posAxi", &CPosicao::posAxi, 136},
    {"vuSagi", &CPosicao::vuSagi, 160},     {"posSagi", &CPosicao::posSagi, 184},
    {"vuCoro", &CPosicao::vuCoro, 208},     {"posCoro", &CPosicao::posCoro, 232},
    {"vuPan", &CPosicao::vuPan, 256},       {"posPan", &CPosicao::posPan, 280},
    {"vuCortes", &CPosicao::vuCortes, 304}, {"posCortes", &CPosicao::posCortes, 328},
};
const ChavePonto kFocos[] = {
    {"fp3d", &CPosicao::fp3d, 1160},     {"fpAxi", &CPosicao::fpAxi, 1184}, {"fpSagi", &CPosicao::fpSagi, 1208},
    {"fpCoro", &CPosicao::fpCoro, 1232}, {"fpPan", &CPosicao::fpPan, 1256}, {"fpCortes", &CPosicao::fpCortes, 1280},
};

struct ChaveReal {
    const char* chave;
    double CPosicao::*campo;
    std::size_t deslocamento;
};
const ChaveReal kCortes[] = {
    {"corteCoronal", &CPosicao::corteCoronal, 360}, {"corteSagital", &CPosicao::corteSagital, 368},
    {"corteAxial", &CPosicao::corteAxial, 376},     {"cortePan", &CPosicao::cortePan, 384},
    {"corteCortes", &CPosicao::corteCortes, 392},   {"zoom3d", &CPosicao::zoom3d, 400},
    {"zoomAxi", &CPosicao::zoomAxi, 408},           {"zoomSagi", &CPosicao::zoomSagi, 416},
    {"zoomCoro", &CPosicao::zoomCoro, 424},         {"zoomPan", &CPosicao::zoomPan, 432},
    {"zoomCortes", &CPosicao::zoomCortes, 440},
};
const ChaveReal kEspessuras[] = {
    {"thickAxi", &CPosicao::thickAxi, 1024},   {"thickSagi", &CPosicao::thickSagi, 1032},
    {"thickCoro", &CPosicao::thickCoro, 1040}, {"Cropx1", &CPosicao::Cropx1, 1048},
    {"Cropy1", &CPosicao::Cropy1, 1056},       {"Cropz1", &CPosicao::Cropz1, 1064},
    {"Cropx2", &CPosicao::Cropx2, 1072},       {"Cropy2", &CPosicao::Cropy2, 1080},
    {"Cropz2", &CPosicao::Cropz2, 1088},
};
const ChaveReal k3d[] = {
    {"espessura3d", &CPosicao::espessura3d, 1104},
    {"suavizacao3d", &CPosicao::suavizacao3d, 1112},
    {"ruido3d", &CPosicao::ruido3d, 1120},
    {"shift3d", &CPosicao::shift3d, 1128},
    {"shiftAltura3d", &CPosicao::shiftAltura3d, 1136},
    {"corteATMD", &CPosicao::corteATMD, 1144},
    {"corteATME", &CPosicao::corteATME, 1152},
};

struct ChaveBloco {
    const char* chave;
    ParametrosImagem2d CPosicao::*campo;
    std::size_t deslocamento;
};
const ChaveBloco kBlocos[] = {
    {"mpr2d", &CPosicao::mpr2d, 560}, {"pan2d", &CPosicao::pan2d, 624}, {"cortes2d", &CPosicao::cortes2d, 688}};

struct ChavePlano {
    const char* chave;
    CPlano3Pontos CPosicao::*campo;
    std::size_t deslocamento;
};
const ChavePlano kPlanos[] = {{"planoAxi", &CPosicao::planoAxi, 752},
                              {"planoSagi", &CPosicao::planoSagi, 824},
                              {"planoCoro", &CPosicao::planoCoro, 896}};

QString chave(const char* c) {
    return QString::fromLatin1(c);
}

}  // namespace

void copiarTextoLatin1(char* destino, std::size_t capacidade, const QString& texto) {
    gravarTexto(destino, 0, capacidade, texto, Codificacao::Latin1);
}

QJsonObject CPosicao::paraJson() const {
    QJsonObject o;
    o.insert(QStringLiteral("filtro3d"), textoCampo(filtro3d, kTexto));
    o.insert(QStringLiteral("qualidade3d"), qualidade3d);
    o.insert(QStringLiteral("stereo"), stereo);
    for (const auto& c : kCameras) o.insert(chave(c.chave), pontoParaJson(this->*c.campo));
    o.insert(QStringLiteral("modo"), modo);
    o.insert(QStringLiteral("corte"), corte);
    for (const auto& c : kCortes) o.insert(chave(c.chave), this->*c.campo);
    for (const auto& c : kBlocos) o.insert(chave(c.chave), presetParaJson(this->*c.campo));
    for (const auto& c : kPlanos) o.insert(chave(c.chave), (this->*c.campo).paraJson());
    o.insert(QStringLiteral("obliquo"), textoCampo(obliquo, kTexto));
    o.insert(QStringLiteral("Ver1"), textoCampo(Ver1, kTexto));
    for (const auto& c : kEspessuras) o.insert(chave(c.chave), this->*c.campo);
    o.insert(QStringLiteral("disposicao"), disposicao);
    o.insert(QStringLiteral("direcao"), direcao);
    for (const auto& c : k3d) o.insert(chave(c.chave), this->*c.campo);
    for (const auto& c : kFocos) o.insert(chave(c.chave), pontoParaJson(this->*c.campo));
    return o;
}

void CPosicao::lerJson(const QJsonObject& o) {
    definirCampo(filtro3d, o.value(QStringLiteral("filtro3d")).toString(), kTexto);
    qualidade3d = o.value(QStringLiteral("qualidade3d")).toInt(0);
    stereo = o.value(QStringLiteral("stereo")).toBool(false);
    for (const auto& c : kCameras) pontoDeJson(&(this->*c.campo), o.value(chave(c.chave)).toObject());
    modo = o.value(QStringLiteral("modo")).toInt(0);
    corte = o.value(QStringLiteral("corte")).toBool(false);
    for (const auto& c : kCortes) this->*c.campo = o.value(chave(c.chave)).toDouble(0);
    for (const auto& c : kBlocos) presetDeJson(&(this->*c.campo), o.value(chave(c.chave)).toObject());
    for (const auto& c : kPlanos) (this->*c.campo).lerJson(o.value(chave(c.chave)).toObject());
    definirCampo(obliquo, o.value(QStringLiteral("obliquo")).toString(), kTexto);
    definirCampo(Ver1, o.value(QStringLiteral("Ver1")).toString(), kTexto);
    for (const auto& c : kEspessuras) this->*c.campo = o.value(chave(c.chave)).toDouble(0);
    disposicao = o.value(QStringLiteral("disposicao")).toInt(0);
    direcao = o.value(QStringLiteral("direcao")).toInt(0);
    for (const auto& c : k3d) this->*c.campo = o.value(chave(c.chave)).toDouble(0);
    for (const auto& c : kFocos) pontoDeJson(&(this->*c.campo), o.value(chave(c.chave)).toObject());
}

QByteArray CPosicao::paraBytes() const {
    char d[TAMANHO] = {};
    gravarCampo(d, 0, filtro3d);
    gravarI32(d, 52, qualidade3d);
    d[56] = stereo ? 1 : 0;
    for (const auto& c : kCameras) gravarPonto3d(d, c.deslocamento, this->*c.campo);
    gravarI32(d, 352, modo);
    d[356] = corte ? 1 : 0;
    for (const auto& c : kCortes) gravarF64(d, c.deslocamento, this->*c.campo);
    const QByteArray p = perfil.paraBytes();
    std::memcpy(d + 448, p.constData(), PerfilDisplay::TAMANHO);
    for (const auto& c : kBlocos) (this->*c.campo).gravar(d, c.deslocamento);
    for (const auto& c : kPlanos) (this->*c.campo).gravar(d, c.deslocamento);
    gravarCampo(d, 968, obliquo);
    gravarCampo(d, 1018, Ver1);
    for (const auto& c : kEspessuras) gravarF64(d, c.deslocamento, this->*c.campo);
    gravarI32(d, 1096, disposicao);
    gravarI32(d, 1100, direcao);
    for (const auto& c : k3d) gravarF64(d, c.deslocamento, this->*c.campo);
    for (const auto& c : kFocos) gravarPonto3d(d, c.deslocamento, this->*c.campo);
    gravarCampo(d, 1304, tags);
    return QByteArray(d, static_cast<int>(TAMANHO));
}

void CPosicao::deBytes(const char* d) {
    lerCampo(d, 0, filtro3d);
    qualidade3d = lerI32(d, 52);
    stereo = d[56] != 0;
    for (const auto& c : kCameras) this->*c.campo = lerPonto3d(d, c.deslocamento);
    modo = lerI32(d, 352);
    corte = d[356] != 0;
    for (const auto& c : kCortes) this->*c.campo = lerF64(d, c.deslocamento);
    perfil.deBytes(d + 448);
    for (const auto& c : kBlocos) (this->*c.campo).ler(d, c.deslocamento);
    for (const auto& c : kPlanos) (this->*c.campo).ler(d, c.deslocamento);
    lerCampo(d, 968, obliquo);
    lerCampo(d, 1018, Ver1);
    for (const auto& c : kEspessuras) this->*c.campo = lerF64(d, c.deslocamento);
    disposicao = lerI32(d, 1096);
    direcao = lerI32(d, 1100);
    for (const auto& c : k3d) this->*c.campo = lerF64(d, c.deslocamento);
    for (const auto& c : kFocos) this->*c.campo = lerPonto3d(d, c.deslocamento);
    lerCampo(d, 1304, tags);
}

void CPosicao::lerBytes(const char* dados, std::size_t n) {
    sobreporBytes(*this, dados, n);
}

void CPosicao::atualizarVersao() {
    const QByteArray marcador(Ver1, static_cast<int>(qstrnlen(Ver1, sizeof Ver1)));
    if (marcador == "2") return;
    if (marcador == "S") {
        disposicao = 0;
        direcao = 0;
        return;
    }
    if (marcador != "1") {
        // Records from before the marker existed.
        thickAxi = thickSagi = thickCoro = mpr2d.thickness;
        Cropx1 = Cropy1 = Cropz1 = Cropx2 = Cropy2 = Cropz2 = 0;
        corte = false;
        disposicao = 0;
        direcao = 0;
    }
    for (const auto& c : kFocos) this->*c.campo = Ponto3d();
}

bool salvarPosicao(const CPosicao& registro, const QString& caminho) {
    return ozra::plataforma::gravarArquivoSeguro(caminho, registro.paraBytes());
}

CPosicao* carregarPosicao(const QString& caminho) {
    auto* r = new CPosicao();
    QFile f(caminho);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray dados = f.read(static_cast<qint64>(CPosicao::TAMANHO));
        r->lerBytes(dados.constData(), static_cast<std::size_t>(dados.size()));
    }
    return r;
}

bool carregarPosicao(const QString& caminho, CPosicao* destino, QString* erro) {
    auto falhar = [&](const QString& motivo) {
        if (erro) *erro = motivo;
        return false;
    };
    if (!destino) return falhar(QStringLiteral("no record"));
    // A FIFO or a device would block or never end; only a plain file is read.
    const QFileInfo info(caminho);
    if (!info.exists()) return falhar(QStringLiteral("file not found: %1").arg(caminho));
    if (!info.isFile()) return falhar(QStringLiteral("not a regular file: %1").arg(caminho));
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return falhar(QStringLiteral("cannot read %1: %2").arg(caminho, f.errorString()));
    const QByteArray dados = f.read(static_cast<qint64>(CPosicao::TAMANHO));
    if (dados.isEmpty() && f.error() != QFileDevice::NoError)
        return falhar(QStringLiteral("cannot read %1: %2").arg(caminho, f.errorString()));
    CPosicao lido = *destino;
    lido.lerBytes(dados.constData(), static_cast<std::size_t>(dados.size()));
    lido.filtro3d[sizeof lido.filtro3d - 1] = 0;
    lido.obliquo[sizeof lido.obliquo - 1] = 0;
    lido.tags[sizeof lido.tags - 1] = 0;
    *destino = lido;
    return true;
}

bool salvarPosicoes(const QList<CPosicao*>& lista, const QString& caminho) {
    char contagem[4];
    gravarI32(contagem, 0, static_cast<std::int32_t>(lista.size()));
    QByteArray dados(contagem, 4);
    for (const CPosicao* r : lista) dados += r ? r->paraBytes() : CPosicao().paraBytes();
    return ozra::plataforma::gravarArquivoSeguro(caminho, dados);
}

void carregarPosicoes(QList<CPosicao*>* lista, const QString& caminho) {
    QFile f(caminho);
    if (!f.exists()) return;
    lista->clear();
    if (!f.open(QIODevice::ReadOnly)) return;
    const QByteArray cabecalho = f.read(4);
    if (cabecalho.size() < 4) return;
    const std::int32_t contagem = lerI32(cabecalho.constData(), 0);
    const std::size_t n = registrosPresentes(contagem, f.size() - 4, CPosicao::TAMANHO);
    for (std::size_t i = 0; i < n; ++i) {
        const QByteArray dados = f.read(static_cast<qint64>(CPosicao::TAMANHO));
        if (dados.size() != static_cast<int>(CPosicao::TAMANHO)) break;
        // An older kind of file was an XML document: its text runs from the
        // record's start to the first NUL.
        const int fim = dados.indexOf('\0');
        if (dados.left(fim < 0 ? dados.size() : fim).contains("DOCTYPE")) break;
        auto* r = new CPosicao();
        r->deBytes(dados.constData());
        r->atualizarVersao();
        lista->append(r);
    }
}
