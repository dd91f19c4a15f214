// The scanner's name of a case from the study's first DICOM file, read
// through the DICOM guard: which file is first, the model and the
// manufacturer, five lower-case characters with their trailing blanks but
// without the padding byte, and the name kept when nothing can be read.
#include "AmbienteDicom.h"
#include "stores/AparelhoDicom.h"
#include "stores/RegistroCaso.h"

using ozra::teste::FabricaDicom;
using ozra::teste::gravarArquivo;

namespace {
class AparelhoDicom : public AmbienteDicom {};
}  // namespace

TEST_F(AparelhoDicom, TheFirstFilesModelOrManufacturerNamesTheScanner) {
    const struct {
        const char* caso;
        const char* arquivo;  ///< the one file of the folder
        QByteArray modelo;    ///< null: no such element
        QByteArray fabricante;
        const char* esperado;
    } casos[] = {
        {"model of a .dcm", "a.dcm", "Tomo 3D Plus", "Fabricante", "tomo "},
        {"no extension", "IM0001", "Planmeca ProMax", "", "planm"},
        {"three characters", "b.dcm", "CS9", "Carestream", "cs9"},
        {"odd length padded", "c.dcm", "ABC", "", "abc"},
        {"trailing blanks count", "d.dcm", "AB ", "", "ab "},
        {"accents in Latin-1", "e.dcm", "\xc9Vora X", "", "\xe9vora"},
        {"manufacturer fallback", "f.dcm", "", "ACTEON GROUP", "acteo"},
        {"manufacturer without a model element", "g.dcm", QByteArray(), "Vatech", "vatec"},
        {"both empty", "h.dcm", "", "", ""},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        QDir(estudo).removeRecursively();
        QDir().mkpath(estudo);
        FabricaDicom f = FabricaDicom::tomografia("1.2.3", 1).campo(0x0008, 0x0070, "LO", k.fabricante);
        if (k.modelo.isNull())
            f.sem(0x0008, 0x1090);
        else
            f.campo(0x0008, 0x1090, "LO", k.modelo);
        ASSERT_TRUE(f.gravar(em(QLatin1String(k.arquivo))));
        RegistroCaso caso{};
        caso.limpar();
        RegistroCaso::definirTexto(caso.aparelho, QStringLiteral("anterior"));
        listarDicom(estudo, caso);
        EXPECT_EQ(RegistroCaso::texto(caso.aparelho), QString::fromLatin1(k.esperado));
    }
}

// "*.dcm" files come first, whatever the others; without any, the first of
// every file in the listing's order; what cannot be read keeps the name.
TEST_F(AparelhoDicom, WhichFileIsReadAndWhatKeepsTheOldName) {
    const auto novo = [this] {
        QDir(estudo).removeRecursively();
        QDir().mkpath(estudo);
    };
    const auto aparelho = [this] {
        RegistroCaso caso{};
        caso.limpar();
        RegistroCaso::definirTexto(caso.aparelho, QStringLiteral("anterior"));
        listarDicom(estudo, caso);
        return RegistroCaso::texto(caso.aparelho);
    };
    novo();
    ASSERT_TRUE(FabricaDicom::tomografia("1.2.3", 1).campo(0x0008, 0x1090, "LO", "Primeiro").gravar(em("a.DCM")));
    ASSERT_TRUE(FabricaDicom::tomografia("1.2.3", 2).campo(0x0008, 0x1090, "LO", "Segundo").gravar(em("b.dcm")));
    ASSERT_TRUE(FabricaDicom::tomografia("1.2.3", 3).campo(0x0008, 0x1090, "LO", "Antes").gravar(em("0000")));
    EXPECT_EQ(aparelho(), "prime") << "a .dcm file first, in name order without regard to case";

    novo();
    EXPECT_EQ(aparelho(), "anterior") << "an empty folder";
    gravarArquivo(em("0-leia-me.txt"), "nao e DICOM");
    ASSERT_TRUE(FabricaDicom::tomografia("1.2.3", 1).gravar(em("IM0001")));
    EXPECT_EQ(aparelho(), "anterior") << "the first file is not DICOM";

    novo();
    ASSERT_TRUE(FabricaDicom::tomografia("1.2.3", 1).gravar(em("completo.dcm")));
    ASSERT_TRUE(ozra::teste::gravarTruncado(em("completo.dcm"), em("cortado.dcm"), 40));
    ASSERT_TRUE(QFile::rename(em("completo.dcm"), em("z-completo.dcm")));
    EXPECT_EQ(aparelho(), "anterior") << "a first .dcm file cut short";
    EXPECT_EQ(
        [] {
            RegistroCaso caso{};
            caso.limpar();
            RegistroCaso::definirTexto(caso.aparelho, QStringLiteral("anterior"));
            listarDicom(QStringLiteral("/nao/existe"), caso);
            return RegistroCaso::texto(caso.aparelho);
        }(),
        "anterior");
}
