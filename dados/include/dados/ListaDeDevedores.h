#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Money.h"

namespace dados {

// One client with at least one overdue unpaid instalment, by the overdue rule of estaVencida
// (an instalment due today is overdue, and so is one whose due date is no date at all). Its
// name, phone and city are kept apart, in ListaDeDevedores.
struct Devedor {
  std::int64_t codigo = 0;
  engine::Money valorVencido;
  engine::Money aVencer;              // the client's open instalments not yet overdue
  std::int32_t parcelasVencidas = 0;  // those without a date included
  std::int32_t diasDeAtraso = 0;      // today minus the oldest overdue due date that is a date
  std::int32_t parcelasSemData = 0;   // overdue because their due date is no date
  std::int32_t parcelasSemValor = 0;  // overdue ones whose amount is no amount: in no sum
};

struct Contato {
  std::string_view nome, telefone, cidade;
};

// The debtors of a report, held compactly for a list of hundreds of thousands: 32-byte rows in
// blocks that are never copied as the list grows (the counts without a date or an amount, rare,
// kept apart), names and phones packed one after another (each preceded by its length) in
// large blocks and found from a mark kept every 64 rows, and each city kept once (a shop's
// clients live in a few). Rows stay where they were added; the list shows them in the order
// of `ordem()`.
class ListaDeDevedores {
 public:
  // Appends a row at the end of the order.
  void acrescentar(const Devedor& devedor, std::string_view nome, std::string_view telefone,
                   std::string_view cidade);

  std::size_t size() const { return linhas_; }
  bool empty() const { return linhas_ == 0; }
  void clear() { *this = ListaDeDevedores(); }

  // The row at `linha` of the order, and its texts (valid while the list lives).
  Devedor operator[](std::size_t linha) const { return guardado(posicao(linha)); }
  Contato contato(std::size_t linha) const { return contatoGuardado(posicao(linha)); }

  // The row added `i`-th, and its texts.
  Devedor guardado(std::uint32_t i) const;
  Contato contatoGuardado(std::uint32_t i) const;

  // Each position of the list holds the index of the row added there (see guardado).
  std::vector<std::uint32_t>& ordem();
  // The report's order: largest overdue amount first, ties by code.
  void ordenarPorVencido();

 private:
  static constexpr std::size_t kLinhasPorBloco = 4096;
  static constexpr std::size_t kBytesPorBloco = std::size_t{1} << 20;
  static constexpr std::size_t kLinhasPorMarca = 64;

  struct Linha {
    std::int64_t codigo;
    engine::Money valorVencido, aVencer;
    std::int32_t parcelasVencidas, diasDeAtraso;
  };
  struct Raro {
    std::uint32_t linha;
    std::int32_t parcelasSemData, parcelasSemValor;
  };
  struct BlocoDeTexto {
    std::unique_ptr<char[]> bytes;
    std::size_t capacidade = 0, usado = 0;
  };
  struct Marca {
    std::uint32_t bloco, deslocamento;
  };

  // Until the order is first asked for or changed, it is the order rows were added in: no
  // vector of positions grows beside the rows.
  std::uint32_t posicao(std::size_t linha) const {
    return ordem_.empty() ? static_cast<std::uint32_t>(linha) : ordem_[linha];
  }
  std::uint32_t cidade(std::string_view nome);

  std::uint32_t linhas_ = 0;
  std::vector<std::unique_ptr<Linha[]>> blocos_;
  std::vector<Raro> raros_;  // in the order of their rows
  std::vector<BlocoDeTexto> textos_;
  std::vector<Marca> marcas_;
  std::deque<std::string> cidades_;  // never moved: the map's keys point into them
  std::unordered_map<std::string_view, std::uint32_t> numeroDaCidade_;
  std::vector<std::uint32_t> ordem_;
};

}  // namespace dados
