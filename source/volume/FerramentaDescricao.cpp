// The description tool: a finding of the findings catalogue (or of the
// report's findings view) becomes the active drawing tool of the slice
// views, with its colour, styles, text and tag, and leaves the description
// context that files the first finished drawing under the finding's phase.

#include "app/ui/CDicaFerramentaCursor.h"
#include "drawings/CEditorDesenhos.h"
#include "stores/CBuildPST.h"
#include "stores/CDescricao.h"
#include "stores/CMedidaPropPST.h"
#include "stores/CRegiao.h"
#include "stores/MedidaProp.h"
#include "stores/TiposDesenho.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/CodigosFerramenta.h"
#include "volume/CVolumeCTR.h"

namespace {

constexpr int kSemFerramenta = -1;
/// The drawing kind the text tool makes for a reference arrow.
constexpr int kTipoPendenteReferencia = kDesenhoReferencia;
constexpr int kEspessuraMinima = 1;
constexpr int kTamanhoFontePadrao = 11;
const char* const kFontePadrao = "Arial";

bool ehReferencia(const QString& nome) {
    return nome.startsWith(QLatin1String("referencia")) || nome.startsWith(QStringLiteral("referência"));
}

}  // namespace

int CVolumeCTR::codigoFerramenta(const QString& ferramenta) {
    const QString n = ferramenta.trimmed().toLower();
    // The prefixes first, in this order; every other name must match whole.
    if (ehReferencia(n)) return kFerramentaTexto;
    if (n.startsWith(QLatin1String("seta"))) return kFerramentaSeta;
    if (n == QLatin1String("medida")) return kFerramentaMedir;
    if (n == QLatin1String("linha")) return kFerramentaLinha;
    if (n == QLatin1String("quadro") || n == QLatin1String("retangulo")) return kFerramentaQuadro;
    if (n == QLatin1String("texto")) return kFerramentaTexto;
    if (n == QLatin1String("bezier") || n == QLatin1String("curvas") || n == QLatin1String("pincel"))
        return kFerramentaCurva;
    return kSemFerramenta;
}

void CVolumeCTR::setFerramentaDescricao(const CDescricao* descricao, const CRegiao* regiao) {
    contextoPendente = false;
    if (!descricao || !cortes || !cortes->editorDesenhos) return;
    int espessura = 0, tamanhoFonte = 0;
    QString estilo;
    descricao->parametrosFerramentaPadrao(espessura, tamanhoFonte, estilo);
    int cor = descricao->cor;
    if (!descricao->listaCores.isEmpty() && descricao->listaCores.first() != 0) cor = descricao->listaCores.first();
    const QString texto = regiao ? descricao->referencia + QLatin1Char(' ') + regiao->abreviado : descricao->referencia;
    // No key: a finding armed from the catalogue leaves no description
    // context pending.
    armarFerramentaDescricao(descricao->ferramentaPadrao, texto, descricao->referencia, cor, espessura, tamanhoFonte,
                             false, descricao->sombra, QString(), QString(), QString());
}

void CVolumeCTR::armarFerramentaDescricao(const QString& ferramenta, const QString& texto, const QString& tag, int cor,
                                          int espessura, int tamanhoFonte, bool negrito, bool sombra,
                                          const QString& chave, const QString& grupo, const QString& nomeGrupo) {
    descricaoChave = chave.trimmed();
    descricaoGrupo = grupo.trimmed();
    descricaoNome = nomeGrupo.trimmed();
    descricaoPendente = !descricaoChave.isEmpty();
    mostrarDicaFerramentaCursor(descricaoChave, descricaoGrupo);
    contextoPendente = false;
    CEditorDesenhos* editor = cortes ? cortes->editorDesenhos : nullptr;
    if (!editor) return;

    const int codigo = codigoFerramenta(ferramenta);
    if (cortes->textoPaciente) *cortes->textoPaciente = texto;
    if (cor == 0) cor = editor->cor;
    const int linha = espessura <= 0 ? kEspessuraMinima : espessura;
    const int fonte = tamanhoFonte <= 0 ? kTamanhoFontePadrao : tamanhoFonte;
    const QString familia = QString::fromLatin1(kFontePadrao);
    editor->cor = cor;
    editor->espessuraTexto = linha;
    editor->setEstiloTexto(static_cast<float>(fonte), negrito, false, sombra, cor, familia);
    // The arrow's label takes the same style; the arrow keeps its own line.
    editor->tamanhoFonteSeta = static_cast<float>(fonte);
    editor->negritoSeta = negrito;
    editor->italicoSeta = false;
    editor->sombraSeta = sombra;
    editor->corSeta = cor;
    editor->fonteSeta = normalizarFonte(familia);

    if (codigo == kFerramentaMedir) {
        CMedidaPropPST* perfis = dados ? dados->medidasProp() : nullptr;
        if (perfis && !perfis->lista.isEmpty() && perfis->lista.first() && medidaProp)
            *medidaProp = *perfis->lista.first();
        editor->indiceCor = 0;
    }
    const bool referencia = codigo == kFerramentaTexto && ehReferencia(ferramenta.trimmed().toLower());
    if (codigo >= 0) cortes->setFerramentaTipo(codigo, true, referencia ? kTipoPendenteReferencia : 0);
    editor->tagPendente = tag;
    if (referencia) editor->tipoPendente = kTipoPendenteReferencia;
}

void CVolumeCTR::setTextoPaciente(const QString& texto, const CRegiao* regiao) {
    if (!cortes || !cortes->textoPaciente) return;
    QString legenda = texto;
    if (!legenda.isEmpty() && regiao) legenda += QLatin1Char(' ') + regiao->abreviado;
    *cortes->textoPaciente = legenda;
}
