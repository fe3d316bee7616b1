/*
 * Sends an Impresso to a PDF file or a printer. The functions that ask the user first obtain a
 * destination, then call salvarPdf or imprimir with a page callback that drives the progress
 * dialog; they turn exceptions into a message box and a false result. The two plain functions
 * throw on failure and return false only when the callback stopped the painting. The replaceable
 * dialogs and the progress wait are state shared by the whole process.
 */
#include "impressao/Saida.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QStandardPaths>
#include <exception>
#include <stdexcept>

#include "arquivos/ArquivosDoPrograma.h"
#include "arquivos/GravacaoSegura.h"
#include "impressao/FilaDeImpressao.h"
#include "impressao/Impresso.h"
#include "relogio/Relogio.h"
#include "ui/DialogoDeArquivo.h"
#include "ui/DialogoDeProgresso.h"
#include "ui/MsgBox.h"

namespace impressao {
namespace {

constexpr int kResolucaoDoPdf = 300;
// Compared with >=, so a wait of zero opens the dialog at the first page.
std::chrono::milliseconds g_esperaDoProgresso{500};

// The pages of a long printout counted in a dialog with "Cancelar", shown once the painting
// has gone on for the wait; the program's events are handled between pages meanwhile.
class ProgressoDasPaginas {
 public:
  // The wait counts from construction, so build this after the file or printer dialog has closed;
  // otherwise the time spent choosing would count as painting.
  explicit ProgressoDasPaginas(QWidget* janela) : janela_(janela) { desde_.start(); }
  ~ProgressoDasPaginas() { delete dialogo_; }
  ProgressoDasPaginas(const ProgressoDasPaginas&) = delete;
  ProgressoDasPaginas& operator=(const ProgressoDasPaginas&) = delete;

  // False asks the painting to stop. Until the wait has passed there is no dialog, hence nothing
  // to cancel, and the answer is true.
  bool antesDaPagina(int pagina, int paginas) {
    if (!dialogo_ && desde_.elapsed() >= g_esperaDoProgresso.count()) {
      dialogo_ = ui::abrirDialogoDeProgresso(QString(), paginas, janela_,
                                             QStringLiteral("dlgProgressoDaImpressao"));
    }
    if (!dialogo_) return true;
    dialogo_->setLabelText(QStringLiteral("Gerando a página %1 de %2...").arg(pagina).arg(paginas));
    // One less than the page being generated: page 3 of 10 sets 2. The bar thus stays short of its
    // maximum, where a QProgressDialog by default resets and hides itself.
    dialogo_->setValue(pagina - 1);
    // A click on the cancel button is delivered here, so wasCanceled must be read afterwards.
    QApplication::processEvents();
    return !dialogo_->wasCanceled();
  }
  // The callback holds a bare pointer to this object, which must outlive the painting that calls
  // it.
  AntesDaPagina funcao() {
    return [this](int pagina, int paginas) { return antesDaPagina(pagina, paginas); };
  }

 private:
  QWidget* janela_;
  QElapsedTimer desde_;
  // Becomes null if the dialog is destroyed elsewhere, so the destructor does not delete it twice.
  QPointer<QProgressDialog> dialogo_;
};

Dialogos& dialogos() {
  static Dialogos d;
  return d;
}

// Taken from relogio, so a frozen clock also fixes the time handed to pintar. The instant is split
// at midnight: the floor gives the date, and the remainder, say 14:07:09, gives the time.
QDateTime agora() {
  const auto instante = relogio::agora();
  const auto dia = std::chrono::floor<std::chrono::days>(instante);
  const std::chrono::year_month_day ymd{dia};
  const std::chrono::hh_mm_ss hora{instante - dia};
  return QDateTime(
      QDate(static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
            static_cast<unsigned>(ymd.day())),
      QTime(static_cast<int>(hora.hours().count()), static_cast<int>(hora.minutes().count()),
            static_cast<int>(hora.seconds().count())));
}

QString arquivoPeloDialogo(QWidget* janela, const QString& titulo, const QString& sugerido,
                           const QString& filtro) {
  // A replacement receives the bare suggested name; the documents folder is joined to it only for
  // the real dialog.
  if (dialogos().arquivoParaSalvar)
    return dialogos().arquivoParaSalvar(janela, titulo, sugerido, filtro);
  const QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // The replace question is ours, so that it reads in Portuguese and tests can answer it.
  const auto dialogo =
      ui::novoDialogoDeArquivo(janela, titulo, QDir(pasta).filePath(sugerido), filtro);
  dialogo->setAcceptMode(QFileDialog::AcceptSave);
  dialogo->setOption(QFileDialog::DontConfirmOverwrite);
  if (dialogo->exec() != QDialog::Accepted || dialogo->selectedFiles().isEmpty()) return {};
  return dialogo->selectedFiles().constFirst();
}

// The choice is written into the caller's printer; false means the user cancelled.
bool impressoraPeloDialogo(QWidget* janela, QPrinter& impressora) {
  if (dialogos().impressora) return dialogos().impressora(janela, impressora);
  QPrintDialog dialogo(&impressora, janela);
  dialogo.setWindowTitle(QStringLiteral("Imprimir"));
  return dialogo.exec() == QDialog::Accepted;
}

void mostrarFalha(QWidget* janela, const std::exception& erro) {
  ui::MsgBox(janela, QString::fromStdString(erro.what()), ui::Botoes::OK, ui::Icone::Erro);
}

}  // namespace

void fixarDialogos(Dialogos d) { dialogos() = std::move(d); }

void fixarEsperaDoProgresso(std::chrono::milliseconds espera) { g_esperaDoProgresso = espera; }

// The document is built in memory and handed to the file only when complete, so a failure or a
// stop while painting leaves nothing to confirm.
bool salvarPdf(const QString& caminho, Impresso& impresso, const AntesDaPagina& antes) {
  // Opened first: a folder that cannot be written is told before any page is painted.
  arquivos::GravacaoSegura saida(caminho.toStdString());
  // Declared outside the block because the writer keeps a pointer to it; the bytes are read only
  // once the writer is gone.
  QBuffer bytes;
  bytes.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&bytes);
    pdf.setResolution(kResolucaoDoPdf);
    pdf.setTitle(impresso.titulo());
    pdf.setCreator(QStringLiteral("Zelmora Financeiro"));
    bool parado = false;
    const auto contar = [&](int pagina, int paginas) {
      // An empty callback never stops the painting.
      parado = antes && !antes(pagina, paginas);
      return !parado;
    };
    // This test comes before the one for parado, so pintar must return true for a stopped
    // document, or a cancel would be reported as a failure.
    if (!pintar(pdf, impresso, agora(), contar))
      throw std::runtime_error("Não foi possível gerar o PDF \"" + caminho.toStdString() + "\".");
    if (parado) return false;  // the temporary file goes with `saida`
  }
  saida.escrever(std::string_view(bytes.data().constData(), bytes.data().size()));
  saida.confirmar();
  return true;
}

bool imprimir(QPrinter& impressora, Impresso& impresso, const AntesDaPagina& antes) {
  impressora.setDocName(impresso.titulo());
  // A queue that is stopped or refuses jobs takes the job silently (or drops it) through Qt:
  // told before a page is painted, and after the sending.
  const bool naFila =
      impressora.outputFormat() == QPrinter::NativeFormat && !impressora.printerName().isEmpty();
  const auto recusar = [](const QString& problema) {
    throw std::runtime_error(
        (problema + QStringLiteral("\nNada foi impresso. Verifique a impressora e tente de novo."))
            .toStdString());
  };
  // "Imprimir em arquivo" in the print dialog is a save like "Salvar PDF", written straight
  // by Qt: one of the program's own files is refused before a page goes over it.
  if (const std::string arquivo = impressora.outputFileName().toStdString(); !arquivo.empty()) {
    if (const std::string motivo = arquivos::motivoParaNaoGravar(arquivo); !motivo.empty())
      throw std::runtime_error(arquivos::recusaDeGravacao(arquivo, motivo));
  }
  if (naFila) {
    if (const QString problema = problemaDaFila(impressora.printerName()); !problema.isEmpty())
      recusar(problema);
  }
  bool parado = false;
  const auto contar = [&](int pagina, int paginas) {
    parado = antes && !antes(pagina, paginas);
    // Asks the printer to drop the job, so that the pages already painted are not sent as a
    // partial document.
    if (parado) impressora.abort();
    return !parado;
  };
  const bool pintou = pintar(impressora, impresso, agora(), contar);
  // Checked before the failure tests: whatever pintar or the printer reports after an abort, a
  // cancel must not become an error message.
  if (parado) return false;
  if (naFila && pintou) {
    if (const QString recusa = recusaDoEnvio(impressora.printerName()); !recusa.isEmpty())
      recusar(recusa);
  }
  if (!pintou || impressora.printerState() == QPrinter::Error) {
    // A print to file may have no printer name; the message then names the file.
    const QString nome =
        impressora.printerName().isEmpty() ? impressora.outputFileName() : impressora.printerName();
    throw std::runtime_error(
        QStringLiteral(
            "Não foi possível imprimir em \"%1\". Verifique a impressora e tente de novo.")
            .arg(nome)
            .toStdString());
  }
  return true;
}

QString escolherArquivoParaSalvar(QWidget* janela, const QString& titulo,
                                  const QString& nomeSugerido, const QString& filtro,
                                  const QString& extensao) {
  QString caminho = arquivoPeloDialogo(janela, titulo, nomeSugerido, filtro);
  if (caminho.isEmpty()) return {};
  // Done before the checks below, so they see the final name: with "pdf", "recibo" becomes
  // "recibo.pdf", while "recibo.v2" already has a suffix and stays.
  if (QFileInfo(caminho).suffix().isEmpty()) caminho += QLatin1Char('.') + extensao;
  // Before any question: "Sim" to replacing the data file must not even be offered.
  const std::string motivo = arquivos::motivoParaNaoGravar(caminho.toStdString());
  if (!motivo.empty()) {
    ui::MsgBox(janela,
               QString::fromStdString(arquivos::recusaDeGravacao(caminho.toStdString(), motivo)),
               ui::Botoes::OK, ui::Icone::Erro, titulo);
    return {};
  }
  const QFileInfo arquivo(caminho);
  if (arquivo.exists() && !arquivo.isDir()) {
    const QString pergunta =
        QStringLiteral("O arquivo \"%1\" já existe.\nDeseja substituí-lo?").arg(caminho);
    // Any answer but Yes gives up with an empty path; the file dialog is not opened again.
    if (ui::MsgBox(janela, pergunta, ui::Botoes::YesNo, ui::Icone::Pergunta, titulo) !=
        ui::Resposta::Yes)
      return {};
  }
  return caminho;
}

bool imprimirComDialogo(QWidget* janela, Impresso& impresso) {
  QPrinter impressora(QPrinter::HighResolution);
  // Set before the dialog, which starts from the printer's settings.
  impressora.setPageSize(QPageSize(QPageSize::A4));
  if (!impressoraPeloDialogo(janela, impressora)) return false;
  try {
    // Local to the try, so the progress dialog is destroyed before the catch shows its message.
    ProgressoDasPaginas progresso(janela);
    return imprimir(impressora, impresso, progresso.funcao());
  } catch (const std::exception& erro) {
    mostrarFalha(janela, erro);
    return false;
  }
}

bool salvarPdfComDialogo(QWidget* janela, Impresso& impresso, const QString& nomeSugerido) {
  const QString caminho =
      escolherArquivoParaSalvar(janela, QStringLiteral("Salvar PDF"), nomeSugerido,
                                QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"));
  if (caminho.isEmpty()) return false;
  bool gravado = false;
  try {
    ProgressoDasPaginas progresso(janela);
    gravado = salvarPdf(caminho, impresso, progresso.funcao());
  } catch (const std::exception& erro) {
    mostrarFalha(janela, erro);
    return false;
  }
  // Told after the progress dialog is gone, as the CSV exports tell theirs.
  if (gravado)
    ui::MsgBox(janela, QStringLiteral("O PDF foi gravado em \"%1\".").arg(caminho), ui::Botoes::OK,
               ui::Icone::Informacao, janela ? janela->windowTitle() : impresso.titulo());
  return gravado;
}

}  // namespace impressao
