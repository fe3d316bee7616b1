#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Moeda.h"

namespace dados {

// One client with at least one overdue unpaid instalment, by the overdue rule of estaVencida
// (an instalment due today is overdue, and so is one whose due date is no date at all). Its
// name, phone and city are kept apart, in ListaDeDevedores.
struct Devedor {
  std::int64_t codigo = 0;
  engine::Moeda valorVencido;
  engine::Moeda aVencer;              // the client's open instalments not yet overdue
  std::int32_t parcelasVencidas = 0;  // those without a date included
  std::int32_t diasDeAtraso = 0;      // today minus the oldest overdue due date that is a date
  std::int32_t parcelasSemData = 0;   // overdue because their due date is no date
  std::int32_t parcelasSemValor = 0;  // overdue ones whose amount is no amount: in no sum
};

struct Contato {
  std::string_view nome, telefone, cidade;
};

// The debtors of a report, held compactly for a list of hundreds of thousands: the rows in
// blocks that are never copied as the list grows, and their texts packed one after another
// (each preceded by its length) in large blocks, found from a mark kept every 64 rows. Rows
// stay where they were added; the list shows them in the order of `ordem()`.
class ListaDeDevedores {
 public:
  // Appends a row at the end of the order.
  void acrescentar(const Devedor& devedor, std::string_view nome, std::string_view telefone,
                   std::string_view cidade);

  std::size_t size() const { return ordem_.size(); }
  bool empty() const { return ordem_.empty(); }
  void clear() { *this = ListaDeDevedores(); }

  // The row at `linha` of the order, and its texts.
  const Devedor& operator[](std::size_t linha) const { return guardado(ordem_[linha]); }
  Contato contato(std::size_t linha) const { return contatoGuardado(ordem_[linha]); }

  // The row added `i`-th, and its texts.
  const Devedor& guardado(std::uint32_t i) const {
    return linhas_[i / kLinhasPorBloco][i % kLinhasPorBloco];
  }
  Contato contatoGuardado(std::uint32_t i) const;

  // Each position of the list holds the index of the row added there (see guardado).
  std::vector<std::uint32_t>& ordem() { return ordem_; }
  const std::vector<std::uint32_t>& ordem() const { return ordem_; }

 private:
  static constexpr std::size_t kLinhasPorBloco = 4096;
  static constexpr std::size_t kBytesPorBloco = std::size_t{1} << 20;
  static constexpr std::size_t kLinhasPorMarca = 64;

  struct BlocoDeTexto {
    std::unique_ptr<char[]> bytes;
    std::size_t capacidade = 0, usado = 0;
  };
  struct Marca {
    std::uint32_t bloco, deslocamento;
  };

  std::vector<std::unique_ptr<Devedor[]>> linhas_;
  std::vector<BlocoDeTexto> textos_;
  std::vector<Marca> marcas_;
  std::vector<std::uint32_t> ordem_;
};

}  // namespace dados
