// The last sections of the treatment-plan file: a copy of the case header
// (`projeto`), the DICOM summary (`DicomInfo`) and the start picture
// (`imagens`, written only).

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "stores/CBuildPST.h"
#include "stores/CEscritorXmlNet.h"
#include "stores/ElementoDicom.h"
#include "stores/RegistroCaso.h"
#include "stores/ValoresXml.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"
#include "volume/caso/SecoesPlano.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <memory>

using ozra::xml::lerInteiro;
using ozra::xml::lerReal;

namespace ozra::plano {

namespace {

void escreverProjeto(CEscritorXmlNet& w, const CVolumeCTR* estudo) {
    w.abrir(QStringLiteral("projeto"));
    if (estudo && estudo->caso) {
        const RegistroCaso& c = *estudo->caso;
        w.texto(QStringLiteral("nome"), RegistroCaso::texto(c.nome));
        w.real(QStringLiteral("angx"), c.angx);
        w.real(QStringLiteral("angy"), c.angy);
        w.real(QStringLiteral("angz"), c.angz);
        w.texto(QStringLiteral("paciente"), RegistroCaso::texto(c.paciente));
        w.texto(QStringLiteral("dataNasc"), RegistroCaso::texto(c.dataNasc));
        const char sexo[1] = {c.sexo};
        w.texto(QStringLiteral("sexo"), RegistroCaso::texto(sexo));
        w.texto(QStringLiteral("indicacao"), RegistroCaso::texto(c.indicacao));
        w.texto(QStringLiteral("dataAtend"), RegistroCaso::texto(c.dataAtend));
        w.inteiro(QStringLiteral("idRaca"), c.idRaca);
        w.inteiro(QStringLiteral("seqAtend"), c.seqAtend);
        w.texto(QStringLiteral("aparelho"), RegistroCaso::texto(c.aparelho));
        w.real(QStringLiteral("centrox"), c.centrox);
        w.real(QStringLiteral("centroy"), c.centroy);
        w.real(QStringLiteral("centroz"), c.centroz);
        w.texto(QStringLiteral("clinica"), RegistroCaso::texto(c.clinica));
        w.texto(QStringLiteral("idclinica"), RegistroCaso::texto(c.idclinica));
        w.texto(QStringLiteral("uuid"), RegistroCaso::texto(c.uuid));
        w.inteiro(QStringLiteral("faixaPaciente"), estudo->volume3d ? estudo->volume3d->faixaPaciente : 0);
    }
    w.fechar();
}

void escreverDicomInfo(CEscritorXmlNet& w, const CVolumeCTR* estudo) {
    w.abrir(QStringLiteral("DicomInfo"));
    w.abrir(QStringLiteral("Elements"));
    if (estudo && estudo->dados) {
        for (const ElementoDicom& e : *estudo->dados->resumoDicom()) {
            w.abrir(QStringLiteral("Element"));
            w.texto(QStringLiteral("Tag"), e.tag);
            w.texto(QStringLiteral("Name"), e.nome);
            w.texto(QStringLiteral("Value"), e.valor);
            w.fechar();
        }
    }
    w.fechar();
    w.fechar();
}

void escreverImagens(CEscritorXmlNet& w, const CVolumeCTR* estudo) {
    w.abrir(QStringLiteral("imagens"));
    const QString inicio = estudo && !estudo->pastaCaso.isEmpty()
                               ? QDir(estudo->pastaCaso).filePath(QStringLiteral("inicio.png"))
                               : QString();
    if (!inicio.isEmpty() && QFileInfo::exists(inicio)) {
        QByteArray png;
        QImage imagem;
        if (imagem.load(inicio)) {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            if (!imagem.save(&buffer, "PNG")) png.clear();
        }
        w.abrir(QStringLiteral("imagem"));
        w.texto(QStringLiteral("arq"), QStringLiteral("inicio.png"));
        w.texto(QStringLiteral("bytes"), QString::fromLatin1(png.toBase64()));
        w.fechar();
    }
    w.fechar();
}

}  // namespace

void escreverAnexos(CEscritorXmlNet& w, const CVolumeCTR* estudo) {
    escreverProjeto(w, estudo);
    escreverDicomInfo(w, estudo);
    escreverImagens(w, estudo);
}

void lerProjeto(QXmlStreamReader& leitor, CVolumeCTR* estudo) {
    RegistroCaso* c = estudo ? estudo->caso : nullptr;
    lerAte(leitor, QLatin1String("projeto"), [&](const QString& n) {
        const QString t = textoElemento(leitor);
        if (n == QLatin1String("faixaPaciente")) {
            if (estudo && estudo->volume3d) estudo->volume3d->faixaPaciente = lerInteiro(t);
            return;
        }
        if (!c) return;
        if (n == QLatin1String("nome"))
            RegistroCaso::definirTexto(c->nome, t);
        else if (n == QLatin1String("angx"))
            c->angx = lerReal(t);
        else if (n == QLatin1String("angy"))
            c->angy = lerReal(t);
        else if (n == QLatin1String("angz"))
            c->angz = lerReal(t);
        else if (n == QLatin1String("paciente"))
            c->setNome(t);
        else if (n == QLatin1String("dataNasc"))
            RegistroCaso::definirTexto(c->dataNasc, t);
        else if (n == QLatin1String("sexo")) {
            char sexo[2] = {};
            RegistroCaso::definirTexto(sexo, t.left(1));
            c->sexo = sexo[0];
        } else if (n == QLatin1String("indicacao"))
            RegistroCaso::definirTexto(c->indicacao, t);
        else if (n == QLatin1String("dataAtend"))
            RegistroCaso::definirTexto(c->dataAtend, t);
        else if (n == QLatin1String("idRaca"))
            c->idRaca = lerInteiro(t);
        else if (n == QLatin1String("seqAtend"))
            c->seqAtend = lerInteiro(t);
        else if (n == QLatin1String("aparelho"))
            RegistroCaso::definirTexto(c->aparelho, t);
        else if (n == QLatin1String("centrox"))
            c->centrox = lerReal(t);
        else if (n == QLatin1String("centroy"))
            c->centroy = lerReal(t);
        else if (n == QLatin1String("centroz"))
            c->centroz = lerReal(t);
        else if (n == QLatin1String("clinica"))
            RegistroCaso::definirTexto(c->clinica, t);
        else if (n == QLatin1String("idclinica"))
            RegistroCaso::definirTexto(c->idclinica, t);
        else if (n == QLatin1String("uuid"))
            RegistroCaso::definirTexto(c->uuid, t);
    });
}

void lerDicomInfo(QXmlStreamReader& leitor, CVolumeCTR* estudo) {
    ResumoDicom* resumo = estudo && estudo->dados ? estudo->dados->resumoDicom() : nullptr;
    if (resumo) resumo->clear();
    std::unique_ptr<ElementoDicom> atual;
    bool completo = false;
    while (!parou(leitor)) {
        leitor.readNext();
        if (leitor.hasError()) break;
        const QStringView n = leitor.name();
        if (leitor.isEndElement()) {
            if (n == QLatin1String("DicomInfo")) {
                completo = true;
                break;
            }
            if (n == QLatin1String("Element") && atual) {
                if (resumo) resumo->append(*atual);
                atual.reset();
            }
            continue;
        }
        if (!leitor.isStartElement()) continue;
        if (n == QLatin1String("Element")) {
            atual = std::make_unique<ElementoDicom>();
        } else if (n == QLatin1String("Tag") || n == QLatin1String("Name") || n == QLatin1String("Value")) {
            const bool ehTag = n == QLatin1String("Tag");
            const bool ehNome = n == QLatin1String("Name");
            const QString t = textoElemento(leitor);
            if (leitor.hasError()) break;
            if (!atual) continue;
            if (ehTag)
                atual->tag = t;
            else if (ehNome)
                atual->nome = t;
            else
                atual->valor = t;
        }
    }
    if (!completo)
        avisoTraduzido(configuracaoGlobal()->idioma.startsWith(QLatin1String("pt"))
                           ? QStringLiteral("Arquivo paciente.plan corrompido ")
                           : QStringLiteral("File Patient.plan corrupted!"),
                       QString(), QString());
}

}  // namespace ozra::plano
