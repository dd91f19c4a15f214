// The `Fase` elements of the treatment-plan file and the `Ator` items inside
// them.

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Lados.h"
#include "portas/IEventListener.h"
#include "stores/CAtor.h"
#include "stores/CBuildPST.h"
#include "stores/CEscritorXmlNet.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "stores/Template.h"
#include "stores/TiposAtor.h"
#include "stores/ValoresXml.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"
#include "volume/caso/SecoesPlano.h"

#include <vtkProp3D.h>

using ozra::xml::lerFlag;
using ozra::xml::lerFlagUm;
using ozra::xml::lerInteiro;
using ozra::xml::lerReal;

namespace ozra::plano {

namespace {

/// The last component of the folder that holds `caminho` ("/" and "\" both
/// separate).
QString nomePastaDe(const QString& caminho) {
    QString c = caminho;
    c.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const int barra = c.lastIndexOf(QLatin1Char('/'));
    if (barra < 0) return QString();
    const QString pasta = c.left(barra);
    return pasta.mid(pasta.lastIndexOf(QLatin1Char('/')) + 1);
}

QString nomeArquivoDe(const QString& caminho) {
    QString c = caminho;
    c.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return c.mid(c.lastIndexOf(QLatin1Char('/')) + 1);
}

bool ehCanalSegmentado(const QString& nome) {
    // The canal generation's element in either language.
    static const char* const marcas[] = {"Segmentação do Canal Mandibular", "Segmentacao do Canal Mandibular",
                                         "Canal Mandibular (IA)", "Mandibular Canal Segmentation"};
    for (const char* m : marcas)
        if (nome.contains(QString::fromUtf8(m), Qt::CaseInsensitive)) return true;
    return false;
}

bool entraNaFase(const CAtor& a, const CFases& fase) {
    if (a.tipo == kTipoAtorSegmentacao || ehCanalSegmentado(a.nome)) return false;
    if (!a.curva && a.lado != kLadoPan && a.tipo != kTipoAtorCanal) return false;
    return a.fase == fase.numero;
}

void escreverAtor(CEscritorXmlNet& w, CAtor& a) {
    if (a.lado == kLadoPan && a.prop) {
        a.prop->GetPosition(a.posicao);
        a.prop->GetOrientation(a.orientacao);
        a.prop->GetScale(a.escala);
    }
    w.abrir(QStringLiteral("Ator"));
    w.texto(QStringLiteral("Nome"), a.nome);
    w.inteiro(QStringLiteral("Lado"), a.lado);
    w.inteiro(QStringLiteral("Status"), a.status);
    w.real(QStringLiteral("Espessura"), a.espessura);
    w.flag(QStringLiteral("Contorno"), a.contorno);
    w.inteiro(QStringLiteral("Cor"), a.cor);
    w.real(QStringLiteral("Opacidade"), a.opacidade);
    w.real(QStringLiteral("Comprimento"), a.comprimento);
    w.real(QStringLiteral("VolumeCubico"), a.volumeCubico);
    w.real(QStringLiteral("TamFonteLegenda"), a.tamanhoLegenda);
    w.flag(QStringLiteral("RespeitaAngular"), a.respeitaAngular);
    w.flag(QStringLiteral("MostraMedida"), a.medida);
    w.texto(QStringLiteral("Regiao"), a.regiao);
    w.abrir(QStringLiteral("SelCurva"));
    for (double s : a.marcas) w.real(QStringLiteral("Sel"), s);
    w.fechar();
    w.inteiro(QStringLiteral("Tipo"), a.tipo);
    if (a.curva) w.flag(QStringLiteral("Fechado"), a.curva->fechada);
    if (a.lado == kLadoPan || a.curva) {
        w.real(QStringLiteral("Posicao0"), a.posicao[0]);
        w.real(QStringLiteral("Posicao1"), a.posicao[1]);
        w.real(QStringLiteral("Posicao2"), a.posicao[2]);
    }
    if (a.lado == kLadoPan) {
        w.real(QStringLiteral("Orientacao0"), a.orientacao[0]);
        w.real(QStringLiteral("Orientacao1"), a.orientacao[1]);
        w.real(QStringLiteral("Orientacao2"), a.orientacao[2]);
        w.real(QStringLiteral("Escala0"), a.escala[0]);
        w.real(QStringLiteral("Escala1"), a.escala[1]);
        w.real(QStringLiteral("Escala2"), a.escala[2]);
    }
    w.abrir(QStringLiteral("Itens"));
    if (a.curva) {
        for (const ItemTemplate& p : a.curva->itens) {
            w.abrir(QStringLiteral("bz"));
            w.texto(QStringLiteral("ponto"), QStringLiteral("0"));
            w.real(QStringLiteral("x"), p.x);
            w.real(QStringLiteral("y"), p.y);
            w.real(QStringLiteral("z"), p.z);
            w.fechar();
        }
    }
    w.fechar();
    w.fechar();
}

/// The number written as `IdxPosicao`: the index of the phase's view state
/// in the study's list of saved view states, which the case save writes to
/// "posicao.dat" and the reader resolves against; -1 when it is not there.
int indicePosicaoGravado(const CFases& fase, const CVolumeCTR* estudo, int* contador) {
    if (estudo && estudo->dados) return static_cast<int>(estudo->dados->posicoes()->indexOf(fase.posicao));
    return (*contador)++;
}

void escreverFase(CEscritorXmlNet& w, const CFases& fase, CListaElementos* lista, const QString& pastaPlano,
                  const CVolumeCTR* estudo, int* contadorPosicao) {
    w.abrir(QStringLiteral("Fase"));
    w.inteiro(QStringLiteral("Id"), fase.numero);
    w.flag(QStringLiteral("Mostrar"), fase.mostrar);
    w.texto(QStringLiteral("Descricao"), fase.textoDescricao());
    w.inteiro(QStringLiteral("Ordem"), fase.ordem);
    w.inteiro(QStringLiteral("FerramentaPadrao"), fase.ferramentaPadrao);
    w.inteiro(QStringLiteral("Cor"), fase.cor);
    w.texto(QStringLiteral("Ajuda"), fase.textoAjuda());
    w.texto(QStringLiteral("Anotacao"), fase.textoAnotacao());
    w.flag(QStringLiteral("Concluido"), fase.concluido);
    w.inteiro(QStringLiteral("TipoElemento"), fase.tipoElemento);
    w.inteiro(QStringLiteral("Elemento"), fase.elemento);
    if (fase.pai) w.inteiro(QStringLiteral("Pai"), fase.pai->numero);
    const QString arquivo = fase.textoArquivo();
    if (!arquivo.isEmpty())
        w.texto(QStringLiteral("NomeArquivo"),
                nomePastaDe(arquivo) == pastaPlano && !pastaPlano.isEmpty() ? nomeArquivoDe(arquivo) : arquivo);
    w.texto(QStringLiteral("Icone"), fase.textoIcone());
    w.flag(QStringLiteral("DestacarImagem"), fase.destacar);
    w.inteiro(QStringLiteral("Relatorio"), fase.relatorio);
    w.texto(QStringLiteral("Variaveis"), fase.variaveis);
    w.texto(QStringLiteral("Achado"), fase.achado);
    w.texto(QStringLiteral("Regiao"), fase.regiao);
    if (fase.posicao) {
        const int indice = indicePosicaoGravado(fase, estudo, contadorPosicao);
        if (indice >= 0) w.inteiro(QStringLiteral("IndexPosicao"), indice);
    }
    w.abrir(QStringLiteral("Atores"));
    if (lista)
        for (CAtor* a : lista->elementos)
            if (a && entraNaFase(*a, fase)) escreverAtor(w, *a);
    w.fechar();
    w.fechar();
}

/// The element's own point operation: appends a control point to its
/// curve, except when it has none, or when it is a two-point segment of
/// fixed length (comprimento > 0) whose curve already holds both points.
void adicionarPontoCurva(CAtor& a, int tipo, double x, double y, double z) {
    if (!a.curva) return;
    if (a.comprimento > 0 && a.curva->itens.size() >= 2) return;
    a.curva->adicionarPonto(tipo, x, y, z);
}

CAtor* lerAtor(QXmlStreamReader& leitor) {
    auto* a = new CAtor();
    a->curva = std::make_shared<Template>();
    lerAte(leitor, QLatin1String("Ator"), [&](const QString& n) {
        if (n == QLatin1String("Nome")) {
            a->nome = textoElemento(leitor);
            if (a->nome.compare(QLatin1String("mm"), Qt::CaseInsensitive) == 0) a->medida = true;
        } else if (n == QLatin1String("Lado")) {
            a->lado = lerInteiro(textoElemento(leitor));
        } else if (n == QLatin1String("Status")) {
            a->status = lerInteiro(textoElemento(leitor));
        } else if (n == QLatin1String("Espessura")) {
            a->espessura = lerReal(textoElemento(leitor));
        } else if (n == QLatin1String("Contorno")) {
            a->contorno = lerFlag(textoElemento(leitor));
        } else if (n == QLatin1String("Cor")) {
            a->cor = lerInteiro(textoElemento(leitor));
        } else if (n == QLatin1String("Opacidade")) {
            a->opacidade = lerReal(textoElemento(leitor));
        } else if (n == QLatin1String("Comprimento")) {
            a->comprimento = lerReal(textoElemento(leitor));
        } else if (n == QLatin1String("VolumeCubico")) {
            a->volumeCubico = lerReal(textoElemento(leitor));
        } else if (n == QLatin1String("TamFonteLegenda")) {
            a->tamanhoLegenda = lerReal(textoElemento(leitor));
        } else if (n == QLatin1String("RespeitaAngular")) {
            a->respeitaAngular = lerFlagUm(textoElemento(leitor));
        } else if (n == QLatin1String("MostraMedida")) {
            a->medida = lerFlagUm(textoElemento(leitor));
            if (a->tipo == kTipoAtorGenerico || a->tipo == kTipoAtorCurva)
                a->tipo = a->medida ? kTipoAtorCurvaMedida : kTipoAtorCaminho;
        } else if (n == QLatin1String("Regiao")) {
            a->regiao = textoElemento(leitor);
        } else if (n == QLatin1String("SelCurva")) {
            lerAte(leitor, QLatin1String("SelCurva"), [&](const QString& s) {
                if (s == QLatin1String("Sel")) a->marcas.append(lerReal(textoElemento(leitor)));
            });
        } else if (n == QLatin1String("Tipo")) {
            a->tipo = lerInteiro(textoElemento(leitor));
        } else if (n == QLatin1String("Fechado")) {
            a->curva->fechada = lerFlagUm(textoElemento(leitor));
        } else if (n.startsWith(QLatin1String("Posicao")) && n.size() == 8) {
            const int i = n.at(7).unicode() - '0';
            if (i >= 0 && i < 3) a->posicao[i] = lerReal(textoElemento(leitor));
        } else if (n.startsWith(QLatin1String("Orientacao")) && n.size() == 11) {
            const int i = n.at(10).unicode() - '0';
            const double v = lerReal(textoElemento(leitor));
            if (i >= 0 && i < 3 && a->lado == kLadoPan) a->orientacao[i] = v;
        } else if (n.startsWith(QLatin1String("Escala")) && n.size() == 7) {
            const int i = n.at(6).unicode() - '0';
            const double v = lerReal(textoElemento(leitor));
            if (i >= 0 && i < 3 && a->lado == kLadoPan) a->escala[i] = v;
        } else if (n == QLatin1String("bz")) {
            double p[3] = {0, 0, 0};
            const bool completo = lerAte(leitor, QLatin1String("bz"), [&](const QString& c) {
                if (c == QLatin1String("x")) p[0] = lerReal(textoElemento(leitor));
                if (c == QLatin1String("y")) p[1] = lerReal(textoElemento(leitor));
                if (c == QLatin1String("z")) p[2] = lerReal(textoElemento(leitor));
            });
            if (completo) adicionarPontoCurva(*a, 0, p[0], p[1], p[2]);
        }
        // Itens, ponto and unknown elements are passed over.
    });
    return a;
}

void avisarPlanoComErro() {
    const QString texto = configuracaoGlobal()->idioma.startsWith(QLatin1String("pt"))
                              ? QStringLiteral("Arquivo Paciente.plan com erro!")
                              : QStringLiteral("File Paciente.plan contains errors!");
    const QString chave = QStringLiteral("ltr.arquivopacienteerro");
    if (IEventListener* o = configuracaoGlobal()->ouvinte)
        o->showMessage(texto, chave, QString());
    else
        avisoTraduzido(texto, chave, QString());
}

}  // namespace

void escreverFases(CEscritorXmlNet& w, const CPlanoTratamento& plano, CListaElementos* lista,
                   const QString& caminhoPlano, const CVolumeCTR* estudo) {
    const QString pastaPlano = nomePastaDe(caminhoPlano);
    int contadorPosicao = 0;
    for (const CFases* fase : plano.fases)
        if (fase) escreverFase(w, *fase, lista, pastaPlano, estudo, &contadorPosicao);
}

CFases* lerFase(QXmlStreamReader& leitor, const CPlanoTratamento& plano, const CVolumeCTR* estudo) {
    auto* fase = new CFases();
    const bool completa = lerAte(leitor, QLatin1String("Fase"), [&](const QString& n) {
        if (lerCampoFase(leitor, n, fase, plano.fases)) return;
        if (n == QLatin1String("IndexPosicao")) {
            fase->indexPosicao = lerInteiro(textoElemento(leitor));
            fase->posicao = nullptr;
            if (estudo && estudo->dados) {
                const QList<CPosicao*>& posicoes = *estudo->dados->posicoes();
                if (fase->indexPosicao >= 0 && fase->indexPosicao < posicoes.size())
                    fase->posicao = posicoes.at(fase->indexPosicao);
            }
        } else if (n == QLatin1String("Ator")) {
            CAtor* a = lerAtor(leitor);
            a->fase = fase->numero;
            fase->atores.append(a);
        }
        // Concluido is not read (a phase read from the file is not done);
        // Atores carries nothing; unknown elements are passed over.
    });
    if (!completa) avisarPlanoComErro();
    return fase;
}

}  // namespace ozra::plano
