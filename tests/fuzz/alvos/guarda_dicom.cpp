// The parent's side of the DICOM guard against a hostile or broken child:
// the child (SondaFalsa.cpp) sends the input as it is, and the parent reads
// it as answers to one of its requests, chosen by the first byte: the
// headers of a list of files, the DICOM summary of a folder built from the
// first readable header (what the study's DICOM information shows), a whole
// volume read by VTK's reader, or a conversion to an uncompressed file. A
// result must say what it says of itself: a header read or a reason, a
// volume with voxels for its whole size, a conversion that reports success
// only with the file in place.
#include "NucleoFuzz.h"

#include "platform/CGuardaDicom.h"
#include "platform/protocolo/ProtocoloSondaDicom.h"
#include "stores/ResumoDicom.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>

#include <cstdlib>

namespace {

using namespace ozra::plataforma;
using namespace ozra::sonda;

constexpr int kArquivos = 3;

/// The files the parent asks about: they exist, and the fake child never
/// reads them.
QStringList arquivosFalsos(const QString& pasta) {
    QStringList r;
    for (int i = 0; i < kArquivos; ++i) {
        const QString c = QStringLiteral("%1/imagem%2.dcm").arg(pasta).arg(i);
        QFile f(c);
        if (!f.open(QIODevice::WriteOnly) || f.write("DICM") != 4)
            ozra::fuzz::falha(QStringLiteral("cannot write %1").arg(c));
        r << c;
    }
    return r;
}

void conferirCabecalhos(const QVector<CabecalhoDicom>& r, int n) {
    if (r.size() != n) ozra::fuzz::falha(QStringLiteral("%1 headers for %2 files").arg(r.size()).arg(n));
    for (const CabecalhoDicom& c : r)
        if (!c.lido && c.motivo.isEmpty()) ozra::fuzz::falha(QStringLiteral("an unread header without a reason"));
}

void conferirVolume(const VolumeDicom& v) {
    if (!v.lido) {
        if (v.motivo.isEmpty()) ozra::fuzz::falha(QStringLiteral("an unread volume without a reason"));
        return;
    }
    if (!v.imagem) ozra::fuzz::falha(QStringLiteral("a volume read without an image"));
    int d[3];
    v.imagem->GetDimensions(d);
    vtkDataArray* a = v.imagem->GetPointData()->GetScalars();
    if (!a) ozra::fuzz::falha(QStringLiteral("a volume read without voxels"));
    const vtkIdType n = vtkIdType(d[0]) * d[1] * d[2];
    if (a->GetNumberOfTuples() != n) ozra::fuzz::falha(QStringLiteral("the voxels disagree with the dimensions"));
    // Every byte of the image is touched, as the views will.
    const auto* b = static_cast<const unsigned char*>(a->GetVoidPointer(0));
    const std::size_t bytes = static_cast<std::size_t>(n) * a->GetNumberOfComponents() * a->GetDataTypeSize();
    unsigned soma = 0;
    for (std::size_t i = 0; i < bytes; i += 4096) soma += b[i];
    if (bytes) soma += b[bytes - 1];
    (void)soma;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    static const bool iniciado = [] {
        CGuardaDicom::definirCaminhoSonda(QStringLiteral(OZRA_SONDA_FALSA));
        return true;
    }();
    (void)iniciado;
    if (tamanho < 1) return 0;
    const int pedido = dados[0] % 4;
    const QString respostas = ozra::fuzz::gravarEntrada(dados + 1, tamanho - 1, QStringLiteral("respostas.bin"));
    ::setenv("OZRA_FUZZ_RESPOSTAS", QFile::encodeName(respostas).constData(), 1);
    const QString pasta = QFileInfo(respostas).absolutePath() + QStringLiteral("/serie");
    QDir().mkpath(pasta);
    const QStringList arquivos = arquivosFalsos(pasta);
    // A new guard for each input: one remembers the files that took a child
    // down, and every input names the same files.
    CGuardaDicom guarda;
    guarda.definirLimiteTempoMs(1000);
    switch (pedido) {
        case 0: conferirCabecalhos(guarda.lerCabecalhos(arquivos), kArquivos); break;
        case 1: {
            // The summary asks the shared guard, as the program's does.
            CGuardaDicom::compartilhada().definirLimiteTempoMs(1000);
            ResumoDicom r;
            carregarResumoDicom(r, pasta);
            break;
        }
        case 2: {
            PedidoVolumeDicom p;
            p.leitor = LeitorDicom::Vtk;
            p.arquivos = arquivos;
            p.processos = 1;
            conferirVolume(guarda.lerVolume(p));
            break;
        }
        case 3: {
            const QString destino = pasta + QStringLiteral("/convertido.dcm");
            QString motivo;
            const bool ok = guarda.converterSemCompressao(arquivos.first(), destino, &motivo);
            if (ok != QFileInfo::exists(destino))
                ozra::fuzz::falha(QStringLiteral("a conversion said %1 with the file %2")
                                      .arg(ok ? "done" : "failed", QFileInfo::exists(destino) ? "there" : "missing"));
            if (!ok && motivo.isEmpty()) ozra::fuzz::falha(QStringLiteral("a failed conversion without a reason"));
            break;
        }
    }
    return 0;
}

namespace {

std::string saudacao() {
    EscritaQuadro q(Saudacao);
    q.u32(kVersaoProtocolo);
    return q.fechar();
}

std::string cabecalho(std::uint32_t seq, bool lido) {
    EscritaQuadro q(RespostaCabecalho);
    q.u32(seq);
    q.u8(lido ? 1 : 0);
    q.texto(lido ? std::string() : std::string("nao e DICOM"));
    const struct {
        std::uint16_t g, e;
        const char* nome;
        const char* valor;
    } elementos[] = {
        {0x0008, 0x0060, "Modality", "CT"},
        {0x0010, 0x0010, "PatientName", "FANTASMA^CBCT"},
        {0x0020, 0x000d, "StudyInstanceUID", "1.2.826.0.1.3680043.2.1125.1"},
        {0x0028, 0x0010, "Rows", "4"},
        {0x0028, 0x0011, "Columns", "4"},
        {0x0028, 0x0100, "BitsAllocated", "16"},
    };
    q.u32(lido ? static_cast<std::uint32_t>(std::size(elementos)) : 0);
    if (lido)
        for (const auto& e : elementos) {
            q.u16(e.g);
            q.u16(e.e);
            q.texto(std::string(e.nome));
            q.texto(std::string(e.valor));
        }
    return q.fechar();
}

std::string plano(std::uint32_t seq) {
    EscritaQuadro q(RespostaPlanoVolume);
    q.u32(seq);
    q.u8(1);
    q.texto(std::string());
    q.u8(VTK_SHORT);
    q.u8(1);
    for (std::uint32_t d : {4u, 4u, std::uint32_t(kArquivos)}) q.u32(d);
    for (double v : {0.5, 0.5, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0}) q.f64(v);
    q.texto(std::string("FANTASMA^CBCT"));
    q.texto(std::string("1.2.3"));
    q.texto(std::string("1.2.3.4"));
    q.u32(1);
    q.texto(std::string("1.2.3.4"));
    q.u32(kArquivos);
    for (std::uint32_t i = 0; i < std::uint32_t(kArquivos); ++i) {
        q.u32(i);
        q.u32(i);
        q.u32(1);
    }
    return q.fechar();
}

std::string fatia(std::uint32_t seq) {
    EscritaQuadro q(RespostaFatia);
    q.u32(seq);
    q.u8(1);
    q.texto(std::string());
    return q.fechar();
}

void semente(const QString& pasta, const QString& nome, char pedido, const std::string& b) {
    ozra::fuzz::gravarSemente(pasta, nome, QByteArray(1, pedido) + QByteArray(b.data(), static_cast<int>(b.size())));
}

}  // namespace

void ozraFuzzSementes(const QString& pasta) {
    std::string todos = saudacao();
    for (std::uint32_t i = 0; i < std::uint32_t(kArquivos); ++i) todos += cabecalho(i, i != 1);
    semente(pasta, QStringLiteral("cabecalhos"), 0, todos);
    semente(pasta, QStringLiteral("cabecalhos-cortados"), 0, todos.substr(0, todos.size() - 7));
    semente(pasta, QStringLiteral("resumo"), 1, saudacao() + cabecalho(0, true));
    semente(pasta, QStringLiteral("resumo-recusado"), 1, saudacao() + cabecalho(0, false));
    // A volume: the headers' pass, then the plan and one answer per file.
    std::string volume = saudacao();
    for (std::uint32_t i = 0; i < std::uint32_t(kArquivos); ++i) volume += cabecalho(i, true);
    volume += plano(1);
    for (std::uint32_t i = 0; i < std::uint32_t(kArquivos); ++i) volume += fatia(2 + i);
    semente(pasta, QStringLiteral("volume"), 2, volume);
    EscritaQuadro c(RespostaConversao);
    c.u32(1);
    c.u8(1);
    c.texto(std::string());
    semente(pasta, QStringLiteral("conversao"), 3, saudacao() + cabecalho(0, true) + c.fechar());
    semente(pasta, QStringLiteral("so-saudacao"), 0, saudacao());
}
