/*
 * Checks that what VTK reports ends up in the program's log as single, tidy lines. linhaLogVtk is
 * tested alone on sample messages; then real VTK macros are fired with the program's output window
 * installed, and the log file is read back. The output window belongs to the whole process, so a
 * guard object installs it and puts the tests' own back at the end.
 */
#include "app/CConfiguracaoGlobal.h"
#include "app/SaidaVtkLog.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QFile>

#include <vtkNew.h>
#include <vtkObject.h>
#include <vtkOutputWindow.h>
#include <vtkPolyData.h>

namespace ozra::teste {
void instalarSaidaVtkTeste();
}

namespace {

/// The program's output window for one test; the tests' own after it.
struct ComSaidaDoPrograma {
    // The old log is removed before the window is installed, so the file holds only what this test
    // causes.
    ComSaidaDoPrograma() {
        ozra::teste::aplicacao();
        configuracaoGlobal()->carregarIni();
        QFile::remove(configuracaoGlobal()->caminhoLog());
        instalarSaidaVtkLog();
    }
    ~ComSaidaDoPrograma() { ozra::teste::instalarSaidaVtkTeste(); }
    // Reads the file anew at each call, so call it after the messages have been raised.
    static QString log() { return QString::fromUtf8(ozra::teste::lerArquivo(configuracaoGlobal()->caminhoLog())); }
};

}  // namespace

TEST(SaidaVtkLog, ALineIsTheKindAndTheMessageWithoutVtksSourceLine) {
    EXPECT_EQ(linhaLogVtk("erro",
                          "ERROR: In /src/IO/PLY/vtkPLYReader.cxx, line 118\n"
                          "vtkPLYReader (0x55d0): Could not open PLY file\n\n"),
              QStringLiteral("[VTK] erro: vtkPLYReader (0x55d0): Could not open PLY file"));
    // Only the first line, with the source position, is dropped. Newlines inside the message
    // become spaces, so one message stays one log line.
    EXPECT_EQ(linhaLogVtk("aviso", "Warning: In a.cxx, line 3\nvtkX (0x1): two\nlines\n"),
              QStringLiteral("[VTK] aviso: vtkX (0x1): two lines"));
    EXPECT_EQ(linhaLogVtk("aviso", "Generic Warning: In b.cxx, line 9\nsomething\n"),
              QStringLiteral("[VTK] aviso: something"));
    // A null message is allowed and leaves only the prefix with its trailing space.
    EXPECT_EQ(linhaLogVtk("texto", nullptr), QStringLiteral("[VTK] texto: "));
}

TEST(SaidaVtkLog, VtksErrorsAndWarningsReachTheProgramLogAndWarningsStayOn) {
    ComSaidaDoPrograma saida;
    // VTK's warnings are not switched off for the whole process any more.
    EXPECT_TRUE(vtkObject::GetGlobalWarningDisplay());
    vtkNew<vtkPolyData> objeto;
    vtkErrorWithObjectMacro(objeto, "the file /x/modelo.ply is short");
    vtkWarningWithObjectMacro(objeto, "a warning of the reader");
    // This macro has no object, so its log line carries no class name or address. The object's
    // address changes from run to run, which is why the error is checked in two pieces around it.
    vtkGenericWarningMacro("a generic warning");
    vtkOutputWindowDisplayText("a plain text\n");
    const QString log = ComSaidaDoPrograma::log();
    EXPECT_TRUE(log.contains(QStringLiteral("[VTK] erro: vtkPolyData (0x"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("): the file /x/modelo.ply is short"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("[VTK] aviso: vtkPolyData"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("[VTK] aviso: a generic warning"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("[VTK] texto: a plain text"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral(".cxx, line"))) << log.toStdString();
}
