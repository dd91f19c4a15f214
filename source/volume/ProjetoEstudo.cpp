// Saving a study as its case project set, and the copy of its points and
// elements that the save writes.
//
// The save is all or nothing as far as the user can tell: every file goes
// through a temporary file and a rename, so a file on disk is either the old
// one or the new one, whole; a file that could not be written keeps the
// study marked changed and is named to the user.
//
// Patient filters: each capture of the view state registers the 3D filter
// shown as "fltPac<time stamp>.f3d" (with a ".bmp" preview in the case
// folder). A save keeps those that a saved view state (the phases' states
// of "posicao.dat", the state written as "reload.dat" and the captured
// pictures' ".ozpos" state files) names, and
// removes the others, from the folder and from the used filters, so they
// do not pile up with every capture.
#include "app/TiposEstudo.h"
#include "volume/CVolumeCTR.h"
#include "volume/CopiaProjeto.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/CPosicao.h"
#include "app/ListasPontos.h"
#include "app/Log.h"
#include "app/MotivoGravacao.h"
#include "app/Traducao.h"
#include "platform/BuscaSemCaixa.h"
#include "portas/CodigosEvento.h"
#include "portas/IEventListener.h"
#include "stores/ArquivoCaso.h"
#include "stores/ArrayOfDesenho.h"
#include "stores/CBuildPST.h"
#include "stores/CDesenho.h"
#include "stores/Filtro.h"
#include "stores/RegistroCaso.h"
#include "stores/Template.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/PropriedadesCaso.h"
#include "volume/caso/PlanoTratamentoArquivo.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkTransform.h>

#include <cstring>
#include <memory>

// --- the copy ------------------------------------------------------------------

namespace {

void copiarLista(const QList<RegistroPonto*>& origem, QList<RegistroPonto*>& destino) {
    for (const RegistroPonto* p : origem)
        if (p) destino.append(new RegistroPonto(*p));
}

void moverPonto(vtkAbstractTransform* t, double& x, double& y, double& z) {
    double p[3] = {x, y, z};
    t->TransformPoint(p, p);
    x = p[0];
    y = p[1];
    z = p[2];
}

}  // namespace

CopiaProjeto::CopiaProjeto(CVolumeCTR* estudo) {
    if (!estudo || !estudo->pontos || !estudo->elementos) return;
    pontos = new ListasPontos();
    copiarLista(estudo->pontos->lista1, pontos->lista1);
    copiarLista(estudo->pontos->lista2, pontos->lista2);
    std::memcpy(pontos->posicoes, estudo->pontos->posicoes, sizeof pontos->posicoes);
    pontos->quantidadePosicoes = estudo->pontos->quantidadePosicoes;
    elementos = estudo->elementos->copiar();

    const RegistroCaso* caso = estudo->caso;
    vtkImageData* imagem = estudo->imagemAtual();
    if (!caso || !imagem || (caso->angx == 0 && caso->angy == 0 && caso->angz == 0)) return;
    double c[3];
    imagem->GetCenter(c);
    // About z by angz, then x by angy, then y by angx, each through the
    // image's centre.
    const struct {
        double angulo;
        double eixo[3];
    } giros[] = {{caso->angz, {0, 0, 1}}, {caso->angy, {1, 0, 0}}, {caso->angx, {0, 1, 0}}};
    for (const auto& g : giros) {
        vtkNew<vtkTransform> t;
        t->PostMultiply();
        t->Translate(-c[0], -c[1], -c[2]);
        t->RotateWXYZ(g.angulo, g.eixo[0], g.eixo[1], g.eixo[2]);
        t->Translate(c[0], c[1], c[2]);
        transformar(t);
    }
}

CopiaProjeto::~CopiaProjeto() {
    if (pontos) {
        qDeleteAll(pontos->lista1);
        qDeleteAll(pontos->lista2);
        delete pontos;
    }
    CListaElementos::liberarCopia(elementos);
}

void CopiaProjeto::transformar(vtkAbstractTransform* t) {
    if (!t) return;
    if (pontos)
        for (QList<RegistroPonto*>* lista : {&pontos->lista1, &pontos->lista2})
            for (RegistroPonto* p : *lista) {
                moverPonto(t, p->x, p->y, p->z);
                moverPonto(t, p->x2, p->y2, p->z2);
            }
    if (elementos)
        for (CAtor* a : elementos->elementos) {
            if (!a || !a->curva || !a->respeitaAngular) continue;
            for (ItemTemplate& item : a->curva->itens) moverPonto(t, item.x, item.y, item.z);
        }
}

// --- the save ---------------------------------------------------------------------

namespace {

QString nomeFiltro(const CPosicao& p) {
    return QString::fromUtf8(p.filtro3d, static_cast<int>(qstrnlen(p.filtro3d, sizeof p.filtro3d))).trimmed();
}

bool ehFiltroPaciente(const QString& nome) {
    return nome.startsWith(QLatin1String("fltPac"), Qt::CaseInsensitive);
}

/// The base name (lower case, without folder and extension) of a patient
/// filter.
QString baseFiltro(const QString& caminho) {
    return QFileInfo(caminho).completeBaseName().toLower();
}

/// Removes the patient filters no saved view state names: from the used
/// filters and, with their previews, from the case folder.
void podarFiltrosPaciente(CVolumeCTR& v, const QSet<QString>& nomeados) {
    ListaFiltros& lista = v.filtrosUsados;
    for (auto it = lista.begin(); it != lista.end();) {
        const QString nome = *it ? QFileInfo((*it)->nome).fileName() : QString();
        if (*it && ehFiltroPaciente(nome) && !nomeados.contains(baseFiltro(nome)))
            it = lista.erase(it);
        else
            ++it;
    }
    if (v.pastaCaso.isEmpty()) return;
    const QDir pasta(v.pastaCaso);
    const QStringList achados =
        pasta.entryList({QStringLiteral("fltPac*.f3d"), QStringLiteral("fltPac*.bmp")}, QDir::Files);
    for (const QString& n : achados)
        if (!nomeados.contains(baseFiltro(n)) && !QFile::remove(pasta.filePath(n)))
            gravarLog(QStringLiteral("Patient filter not removed: %1").arg(pasta.filePath(n)));
}

}  // namespace

bool CVolumeCTR::salvarProjeto() {
    QStringList falhas, motivos;
    auto falhar = [&](const QString& arquivo, const QString& motivo) {
        falhas << arquivo;
        // The writer's own reason when the caller had none to hand on.
        motivos << (motivo.isEmpty() ? motivoFalhaGravacao(arquivo) : motivo);
        gravarLog(QStringLiteral("Project file not saved: %1 %2").arg(arquivo, motivos.last()));
    };
    // The data folder's project folder and the case folder.
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    CConfiguracaoGlobal::criarPasta(caminhoDados(QStringLiteral("Projeto")));
    if (pastaCaso.isEmpty() || !QDir().mkpath(pastaCaso)) {
        falhar(pastaCaso, QStringLiteral("the case folder cannot be made"));
    } else {
        // An existing file keeps its name's case on disk.
        const auto arquivo = [&](const char* nome) {
            return ozra::plataforma::caminhoExistenteOu(QDir(pastaCaso).filePath(QString::fromLatin1(nome)));
        };
        // The installation's clinic, for a case that has none.
        if (caso) {
            if (RegistroCaso::texto(caso->clinica).isEmpty())
                RegistroCaso::definirTexto(caso->clinica, cfg->valor(QStringLiteral("NomeClinica")));
            if (RegistroCaso::texto(caso->idclinica).isEmpty())
                RegistroCaso::definirTexto(caso->idclinica,
                                           QString::number(cfg->valor(QStringLiteral("IdClinica")).toLongLong()));
        }
        // The files are written from one copy of the points and elements.
        CopiaProjeto copia(this);
        QString erro;
        const QString cef = arquivo("paciente.cef");
        if (caso && copia.pontos && !salvarCaso(cef, *copia.pontos, *caso, &erro)) falhar(cef, erro);
        // Each element's property file.
        if (copia.elementos)
            for (const QString& p : salvarPropriedadesElementos(*copia.elementos, pastaCaso)) {
                falhar(p, QString());
                // The element's own message names the file that was not made.
                if (listener)
                    listener->showMessage(textoIdioma(QStringLiteral("Impossivel salvar elemento %0.prop"),
                                                      QStringLiteral("Impossible to save element %0.prop")),
                                          QStringLiteral("msg.impossivelsalvar"), p.chopped(5));
            }
        const QString plano = arquivo("paciente.plan");
        if (dados && !salvarPlano(dados->fases(), plano, copia.elementos, this, &erro)) falhar(plano, erro);
        // An empty sheet replaces an older one, so deleted drawings stay
        // deleted when the case is opened again.
        const QString desenhos = arquivo("desenhos.dat");
        const QList<CDesenho*>* lista = desenhosConsulta();
        if (((lista && !lista->isEmpty()) || QFileInfo::exists(desenhos)) &&
            !salvarArrayOfDesenho(desenhos, lista ? *lista : QList<CDesenho*>(), &erro))
            falhar(desenhos, erro);
        // The state of the views, taken before the pruning below, which must
        // keep its patient filter; it is written after the case files.
        std::unique_ptr<CPosicao> recarga;
        if (tipoEstudo == kEstudoVolume) {
            recarga = std::make_unique<CPosicao>();
            capturarEstado(recarga.get());
        }
        // The patient filters that no saved view state names are pruned; then
        // the case's record files.
        if (dados) {
            dados->registrarFiltrosPosicoes();
            QSet<QString> nomeados;
            for (const CPosicao* p : *dados->posicoes())
                if (p && ehFiltroPaciente(nomeFiltro(*p))) nomeados.insert(baseFiltro(nomeFiltro(*p)));
            if (recarga && ehFiltroPaciente(nomeFiltro(*recarga))) nomeados.insert(baseFiltro(nomeFiltro(*recarga)));
            // A captured picture's state file is the only one that names its
            // patient filter.
            if (!pastaCaso.isEmpty())
                for (const QString& n : QDir(pastaCaso).entryList({QStringLiteral("*.ozpos")}, QDir::Files)) {
                    CPosicao p;
                    if (carregarPosicao(QDir(pastaCaso).filePath(n), &p, nullptr) && ehFiltroPaciente(nomeFiltro(p)))
                        nomeados.insert(baseFiltro(nomeFiltro(p)));
                }
            podarFiltrosPaciente(*this, nomeados);
            QStringList copias;
            if (!dados->salvarArquivosCaso(pastaCaso, &copias, false))
                for (const QString& c : copias) falhar(c, QString());
        }
        const QString reload = arquivo("reload.dat");
        if (recarga && !salvarPosicao(*recarga, reload)) falhar(reload, QString());
        const QString json = arquivo("projeto.json");
        if (dados && !dados->exportarProjetoJson(json, &erro)) falhar(json, erro);
        // The copy goes with this scope.
    }

    // Only a whole save clears the changed mark.
    falhasProjeto = falhas;
    if (!falhas.isEmpty()) {
        alterado = true;
        QStringList nomes;
        for (int i = 0; i < falhas.size(); ++i)
            nomes << (motivos.at(i).isEmpty()
                          ? QDir::toNativeSeparators(falhas.at(i))
                          : QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(falhas.at(i)), motivos.at(i)));
        mostrarAviso(CInteracaoUsuario::Icone::Critico,
                     textoIdioma(QStringLiteral("Erro ao salvar! Arquivos nao gravados:\n%1"),
                                 QStringLiteral("Error while saving! Files not written:\n%1"))
                         .arg(nomes.join(QLatin1Char('\n'))),
                     textoIdioma(QStringLiteral("Salvar"), QStringLiteral("Save")));
        return false;
    }
    alterado = false;
    if (listener) listener->objetoAdicionado(kEventoHistoricoLaudoSalvar, 0);
    return true;
}
