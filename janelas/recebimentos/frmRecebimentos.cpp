/*
 * Shows the payments received and the payments undone between two dates, with their totals, and
 * sends the same rows to paper, to a PDF or to a CSV file. listar() reads the period into
 * recebidos_ and estornados_ and adds up both totals; the lists, the summary labels, the printed
 * table and the CSV all work from those members, so they agree with one another. A change of
 * either date runs listar() again. Client names are looked up as rows need them and kept in nomes_
 * until the next reading.
 */
#include "janelas/frmRecebimentos.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "dados/Csv.h"
#include "dados/GravacaoSegura.h"
#include "dados/Tabelas.h"
#include "engine/Database.h"
#include "engine/Day.h"
#include "impressao/Saida.h"
#include "impressao/TabelaImpressa.h"
#include "janelas/TextosDoPagamento.h"
#include "relogio/Relogio.h"
#include "ui/Formato.h"
#include "ui/Guarda.h"
#include "ui/MsgBox.h"

namespace janelas {
namespace {

const QString kTitulo = QStringLiteral("Recebimentos");

// Builds an empty read-only list whose selection takes whole rows. The titles decide the number of
// columns, and there must be at least three, since the third is the one stretched.
QTableWidget* novaLista(QWidget* pai, const char* nome, const QStringList& titulos) {
  auto* lista = new QTableWidget(0, int(titulos.size()), pai);
  lista->setObjectName(QString::fromLatin1(nome));
  lista->setHorizontalHeaderLabels(titulos);
  lista->setSelectionBehavior(QAbstractItemView::SelectRows);
  lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lista->verticalHeader()->hide();
  // Each column as wide as its texts and the client's name the room left, also when filled
  // again while shown (sizing the columns once by hand would end the stretch).
  lista->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // Column 2 is the client's name in both lists. This has to follow the call for all sections,
  // which would otherwise set the column back to the width of its contents.
  lista->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
  return lista;
}

// The item has no owner until setItem() hands it to a table, which then deletes it. Numbers and
// amounts pass aDireita so that their digits line up at the right.
QTableWidgetItem* celula(const QString& texto, bool aDireita = false) {
  auto* item = new QTableWidgetItem(texto);
  item->setTextAlignment((aDireita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  return item;
}

// The day as it goes into the suggested file names. The dd/MM/yyyy of the date boxes would not do
// there, because a slash separates folders.
QString diaIso(const QDate& d) { return QString::fromStdString(engine::isoDate(ui::paraDia(d))); }

}  // namespace

// Only builds the controls. The boxes receive their first dates before their signals are
// connected, so no reading of payments happens until Form_Load().
frmRecebimentos::frmRecebimentos(engine::Database& banco, QWidget* parent)
    : ui::Form(parent), banco_(banco) {
  setObjectName(QStringLiteral("frmRecebimentos"));
  fecharComEsc();
  setWindowTitle(kTitulo);
  criarControles();
  resize(720, 520);
}

void frmRecebimentos::criarControles() {
  // The clock is read once for both boxes, so the period starts as a single day even if midnight
  // passes while the window is being built.
  const QDate hoje = ui::paraQDate(relogio::hoje());
  dtInicio = new QDateEdit(hoje, this);
  dtInicio->setObjectName(QStringLiteral("dtInicio"));
  dtFim = new QDateEdit(hoje, this);
  dtFim->setObjectName(QStringLiteral("dtFim"));
  for (QDateEdit* caixa : {dtInicio, dtFim}) {
    caixa->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    caixa->setCalendarPopup(true);
  }
  auto* rotuloDe = new QLabel(QStringLiteral("&De:"), this);
  // The buddy makes Alt+D go to the date box, since a label cannot take the focus itself.
  rotuloDe->setBuddy(dtInicio);
  auto* rotuloAte = new QLabel(QStringLiteral("&Até:"), this);
  rotuloAte->setBuddy(dtFim);
  auto* periodo = new QHBoxLayout;
  periodo->addWidget(rotuloDe);
  periodo->addWidget(dtInicio);
  periodo->addSpacing(16);
  periodo->addWidget(rotuloAte);
  periodo->addWidget(dtFim);
  periodo->addStretch(1);

  // listar() fills the cells by column number, so a change of order here must be made there too,
  // and in novaLista(), which stretches column 2.
  const QStringList colunas{QStringLiteral("Pago em"), QStringLiteral("Código"),
                            QStringLiteral("Cliente"), QStringLiteral("Vencimento"),
                            QStringLiteral("Valor")};
  lstRecebidos = novaLista(this, "lstRecebidos", colunas);
  // Five shared columns plus two make seven. listar() recognizes this list by its having more than
  // five.
  lstEstornados =
      novaLista(this, "lstEstornados",
                colunas + QStringList{QStringLiteral("Estornado em"), QStringLiteral("Motivo")});
  lblResumo = new QLabel(this);
  lblResumo->setObjectName(QStringLiteral("lblResumo"));
  QFont negrito = lblResumo->font();
  negrito.setBold(true);
  lblResumo->setFont(negrito);
  lblEstornados = new QLabel(this);
  lblEstornados->setObjectName(QStringLiteral("lblEstornados"));
  lblLiquido = new QLabel(this);
  lblLiquido->setObjectName(QStringLiteral("lblLiquido"));
  lblLiquido->setFont(negrito);
  lblPorForma = new QLabel(this);
  lblPorForma->setObjectName(QStringLiteral("lblPorForma"));

  cmdImprimir = new QPushButton(QStringLiteral("&Imprimir..."), this);
  cmdImprimir->setObjectName(QStringLiteral("cmdImprimir"));
  cmdSalvarPdf = new QPushButton(QStringLiteral("Salvar &PDF..."), this);
  cmdSalvarPdf->setObjectName(QStringLiteral("cmdSalvarPdf"));
  cmdExportarCsv = new QPushButton(QStringLiteral("Exportar &CSV..."), this);
  cmdExportarCsv->setObjectName(QStringLiteral("cmdExportarCsv"));
  cmdFechar = new QPushButton(QStringLiteral("&Fechar"), this);
  cmdFechar->setObjectName(QStringLiteral("cmdFechar"));
  auto* botoes = new QHBoxLayout;
  for (QPushButton* b : {cmdImprimir, cmdSalvarPdf, cmdExportarCsv, cmdFechar}) {
    // Qt makes the push buttons of a dialog auto-default, and Enter typed in a date box could then
    // press one of them.
    b->setAutoDefault(false);
    b->setDefault(false);
    if (b == cmdFechar) botoes->addStretch(1);
    botoes->addWidget(b);
  }

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(periodo);
  // The lists share the spare height three to one, the payments getting the larger part.
  layout->addWidget(lstRecebidos, 3);
  layout->addWidget(lblResumo);
  layout->addWidget(lblEstornados);
  layout->addWidget(lstEstornados, 1);
  layout->addWidget(lblLiquido);
  layout->addWidget(lblPorForma);
  layout->addLayout(botoes);

  // Connected after every list and label exists, because listar() writes to all of them. Moving
  // both dates runs it twice, and the period may be inverted in between, which listar() accepts.
  ui::conectar(dtInicio, &QDateEdit::dateChanged, this, [this] { listar(); });
  ui::conectar(dtFim, &QDateEdit::dateChanged, this, [this] { listar(); });
  ui::conectar(cmdImprimir, &QPushButton::clicked, this, [this] { imprimir(true); });
  ui::conectar(cmdSalvarPdf, &QPushButton::clicked, this, [this] { imprimir(false); });
  ui::conectar(cmdExportarCsv, &QPushButton::clicked, this, [this] { exportarCsv(); });
  connect(cmdFechar, &QPushButton::clicked, this, &QWidget::close);
}

void frmRecebimentos::Form_Load() { listar(); }

// Looks a client up once per reading and answers from nomes_ afterwards. Since listar() asks for
// the name of every row it shows, imprimir() and exportarCsv() find the names already there and
// print what the screen shows.
QString frmRecebimentos::nomeDoCliente(std::int64_t codigo) {
  if (auto it = nomes_.find(codigo); it != nomes_.end()) return it->second;
  auto rs = banco_.OpenRecordset(engine::Query(
      dados::tblClientes::tabela,
      engine::Condition::equals(std::string(dados::tblClientes::Codigo), engine::Value(codigo))));
  // A payment can outlast its client's record. The placeholder is kept in nomes_ like a name, so a
  // missing client is not searched for again on each of its rows.
  const QString nome = rs->isEOF()
                           ? QStringLiteral("(cliente excluído)")
                           : QString::fromStdString(rs->Field(dados::tblClientes::Nome).toText());
  return nomes_[codigo] = nome;
}

// Starts from nothing each time: rows, totals and names are dropped first, so an inverted period
// leaves no old figures behind and a client renamed meanwhile appears under the new name.
void frmRecebimentos::listar() {
  recebidos_.clear();
  estornados_.clear();
  nomes_.clear();
  total_ = totalEstornado_ = engine::Money{};
  const QDate de = dtInicio->date(), ate = dtFim->date();
  // Adds in ten-thousandths, the unit Money is built from here: 12.50 and 30.00 are 125000 and
  // 300000, together 425000, or 42.50. An amount that cannot be read as money counts as zero in
  // the total, though its row is still listed.
  const auto somar = [](engine::Money& total, const dados::Pagamento& p) {
    total = engine::Money::fromTenThousandths(
        total.tenThousandths() + p.valor.toMoney().value_or(engine::Money{}).tenThousandths());
  };
  // With the first date after the last nothing is read, and resumo() tells the user why the lists
  // are empty.
  if (de <= ate) {
    recebidos_ = dados::pagamentosEntre(banco_, ui::paraDia(de), ui::paraDia(ate));
    estornados_ = dados::estornosEntre(banco_, ui::paraDia(de), ui::paraDia(ate));
    for (const dados::Pagamento& p : recebidos_) somar(total_, p);
    for (const dados::Pagamento& p : estornados_) somar(totalEstornado_, p);
  }
  const auto preencher = [this](QTableWidget* lista, const std::vector<dados::Pagamento>& ps) {
    // Going through zero rows deletes the old items, so no cell of the previous period can remain.
    lista->setRowCount(0);
    lista->setRowCount(int(ps.size()));
    for (int i = 0; i < int(ps.size()); ++i) {
      const dados::Pagamento& p = ps[std::size_t(i)];
      lista->setItem(i, 0, celula(textoDoMomento(p.pagoEm)));
      lista->setItem(i, 1, celula(QString::number(p.codCliente), true));
      lista->setItem(i, 2, celula(nomeDoCliente(p.codCliente)));
      lista->setItem(i, 3, celula(textoDoVencimento(p)));
      lista->setItem(i, 4, celula(textoDoValorPago(p), true));
      // Only the list of undone payments has columns 5 and 6; the other ends at the amount.
      if (lista->columnCount() > 5) {
        lista->setItem(i, 5, celula(textoDoMomento(p.estornadoEm)));
        lista->setItem(i, 6, celula(QString::fromStdString(p.motivoDoEstorno)));
      }
    }
  };
  preencher(lstRecebidos, recebidos_);
  preencher(lstEstornados, estornados_);
  // Relies on the order resumo() keeps: payments, undone payments, net, then one line for each
  // form of payment. value() and mid() give empty text when a line is not there, which also clears
  // the label of the previous period.
  const QStringList linhas = resumo();
  lblResumo->setText(linhas.value(0));
  lblEstornados->setText(linhas.value(1));
  lblLiquido->setText(linhas.value(2));
  lblPorForma->setText(linhas.mid(3).join(QLatin1Char('\n')));
}

// When both dates read the same the title names the day once instead of giving a range. It reads
// the date boxes, which match the loaded rows because each change lists again.
QString frmRecebimentos::tituloDoPeriodo() const {
  const QString de = ui::textoDaData(ui::paraDia(dtInicio->date()));
  const QString ate = ui::textoDaData(ui::paraDia(dtFim->date()));
  return de == ate ? QStringLiteral("Recebimentos de %1").arg(de)
                   : QStringLiteral("Recebimentos de %1 a %2").arg(de, ate);
}

// The first three positions are fixed, since listar() hands them to separate labels. The printed
// table receives the same lines, so a line added before the forms would need a change in listar().
QStringList frmRecebimentos::resumo() const {
  // Three entries here as well, two of them empty, so that the positions hold and no line for a
  // form follows.
  if (dtInicio->date() > dtFim->date())
    return {QStringLiteral("A data inicial é posterior à final: nenhum pagamento no período."),
            QString(), QString()};
  const std::size_t n = recebidos_.size(), e = estornados_.size();
  // May be negative: 100.00 received and 150.00 undone give 1000000 - 1500000 = -500000, that is
  // -50.00.
  const engine::Money liquido =
      engine::Money::fromTenThousandths(total_.tenThousandths() - totalEstornado_.tenThousandths());
  // Only a count of exactly one takes the singular, so an empty period reads "0 pagamentos".
  return QStringList{QStringLiteral("%1 %2, total %3")
                         .arg(n)
                         .arg(n == 1 ? QStringLiteral("pagamento") : QStringLiteral("pagamentos"))
                         .arg(ui::formatarMoeda(total_)),
                     QStringLiteral("%1 %2, total %3")
                         .arg(e)
                         .arg(e == 1 ? QStringLiteral("estorno") : QStringLiteral("estornos"))
                         .arg(ui::formatarMoeda(totalEstornado_)),
                     QStringLiteral("Líquido do período: %1").arg(ui::formatarMoeda(liquido))} +
         linhasPorForma();
}

// The payments of the period by form, the late charges apart from the amounts.
QStringList frmRecebimentos::linhasPorForma() const {
  QStringList linhas;
  // Built from recebidos_ alone: the undone payments are not taken off here, only in the net line
  // of resumo().
  for (const dados::TotalDaForma& t : dados::totaisPorForma(recebidos_)) {
    linhas << QStringLiteral("%1: %2 %3, valor %4, multa %5, juros %6")
                  .arg(t.forma.empty() ? QStringLiteral("Sem forma registrada")
                                       : QString::fromStdString(t.forma))
                  .arg(t.pagamentos)
                  .arg(t.pagamentos == 1 ? QStringLiteral("pagamento")
                                         : QStringLiteral("pagamentos"))
                  .arg(ui::formatarMoeda(t.valor), ui::formatarMoeda(t.multa),
                       ui::formatarMoeda(t.juros));
  }
  return linhas;
}

// Prints what listar() last loaded, without reading the payments again. Both ways out share one
// table and differ only in the dialog at the end.
void frmRecebimentos::imprimir(bool emPapel) {
  // The payments, then the undos under a line of their own.
  std::vector<const dados::Pagamento*> linhas;
  // These pointers lead into recebidos_ and estornados_, so they hold only until listar() next
  // changes those vectors.
  for (const auto& p : recebidos_) linhas.push_back(&p);
  // The index of the heading row, or -1 without undone payments. With 3 payments and 2 undone it
  // is 3: rows 0 to 2 are payments, row 3 is the null pointer that stands for the heading, and
  // rows 4 and 5 are the undone ones, 6 in all.
  const long separador = estornados_.empty() ? -1 : long(linhas.size());
  if (separador >= 0) linhas.push_back(nullptr);
  for (const auto& p : estornados_) linhas.push_back(&p);
  // The columns follow the order of the switch below. The function that gives the cells captures
  // local variables by reference, so the table must not outlive this call.
  impressao::TabelaImpressa tabela(
      tituloDoPeriodo(),
      {{QStringLiteral("Pago em"), 0, Qt::AlignLeft, true},
       {QStringLiteral("Código"), 0, Qt::AlignRight, true},
       {QStringLiteral("Cliente"), 3, Qt::AlignLeft},
       {QStringLiteral("Vencimento"), 0, Qt::AlignLeft, true},
       {QStringLiteral("Valor"), 0, Qt::AlignRight, true},
       {QStringLiteral("Estornado em"), 0, Qt::AlignLeft, true},
       {QStringLiteral("Motivo"), 2, Qt::AlignLeft}},
      long(linhas.size()),
      [&](long l, int c) -> QString {
        const dados::Pagamento* p = linhas[std::size_t(l)];
        // The heading goes in the client's column and leaves the others of its row blank. This
        // test must come before the switch, which dereferences p.
        if (!p) return c == 2 ? QStringLiteral("Estornos no período:") : QString();
        // Without the first test a separator of -1 would make every row count as undone, because
        // each index is greater than -1.
        const bool estorno = separador >= 0 && l > separador;
        switch (c) {
          case 0:
            return textoDoMomento(p->pagoEm);
          case 1:
            return QString::number(p->codCliente);
          case 2:
            return nomeDoCliente(p->codCliente);
          case 3:
            return textoDoVencimento(*p);
          case 4:
            return textoDoValorPago(*p);
          case 5:
            return estorno ? textoDoMomento(p->estornadoEm) : QString();
          default:
            return estorno ? QString::fromStdString(p->motivoDoEstorno) : QString();
        }
      },
      resumo());
  if (emPapel) {
    impressao::imprimirComDialogo(this, tabela);
  } else {
    // Only the first day of the period goes into the suggested name, even when the period is
    // longer.
    const QString nome = QStringLiteral("recebimentos-%1.pdf").arg(diaIso(dtInicio->date()));
    impressao::salvarPdfComDialogo(this, tabela, nome);
  }
}

// Writes the loaded rows of both lists to one file, adding the late charges and the form of
// payment, which the lists on screen do not show. Totals are left out.
void frmRecebimentos::exportarCsv() {
  const QString caminho = impressao::escolherArquivoParaSalvar(
      this, QStringLiteral("Exportar CSV"),
      QStringLiteral("recebimentos-%1.csv").arg(diaIso(dtInicio->date())),
      QStringLiteral("CSV (*.csv)"), QStringLiteral("csv"));
  // Without a chosen path it ends silently: nothing was written, so there is nothing to report.
  if (caminho.isEmpty()) return;
  try {
    // Declared before the CSV writer, which is given it to write to and is therefore destroyed
    // first.
    dados::GravacaoSegura arquivo(caminho.toStdString());
    dados::EscritorCsv csv(arquivo);
    // Eleven titles, in the order the fields of each row are written below; a field added to one
    // must be added to the other.
    for (const char* titulo :
         {"Lançamento", "Pago em", "Código do Cliente", "Cliente", "Vencimento", "Valor",
          "Estornado em", "Motivo do Estorno", "Multa", "Juros", "Forma de Pagamento"})
      csv.texto(titulo);
    csv.fimDaLinha();
    for (const auto* lista : {&recebidos_, &estornados_}) {
      // Comparing addresses tells which list is being written. The first column carries the answer
      // into the file, where payments and undone payments share the same columns.
      const bool estornos = lista == &estornados_;
      for (const dados::Pagamento& p : *lista) {
        csv.texto(estornos ? "Estorno" : "Pagamento")
            .texto(textoDoMomento(p.pagoEm).toStdString())
            .inteiro(p.codCliente)
            .texto(nomeDoCliente(p.codCliente).toStdString())
            .valor(p.dtVencimento);
        // An amount that cannot be read as money is written as it is stored instead of being lost,
        // although listar() counted it as zero.
        if (const auto valor = p.valor.toMoney())
          csv.moeda(*valor);
        else
          csv.valor(p.valor);
        // A payment gets two empty fields here, so that its late charges and form stay under their
        // own titles.
        csv.texto(estornos ? textoDoMomento(p.estornadoEm).toStdString() : std::string())
            .texto(estornos ? p.motivoDoEstorno : std::string())
            .moeda(p.multa)
            .moeda(p.juros)
            .texto(p.forma);
        csv.fimDaLinha();
      }
    }
    // Must come after the last row. An exception while writing skips it and ends in the message
    // below, so success is reported only after it has returned.
    arquivo.confirmar();
  } catch (const std::exception& erro) {
    ui::MsgBox(
        this,
        QStringLiteral("O arquivo não foi gravado:\n%1").arg(QString::fromStdString(erro.what())),
        ui::Botoes::OK, ui::Icone::Erro, kTitulo);
    return;
  }
  ui::MsgBox(this, QStringLiteral("Os recebimentos foram exportados para \"%1\".").arg(caminho),
             ui::Botoes::OK, ui::Icone::Informacao, kTitulo);
}

}  // namespace janelas
