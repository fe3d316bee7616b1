#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bancada {

// What the child holds open while its peak resident size is read.
enum class OQueAbrir { frmClientes, frmDevedores, Recordset };

// The child's side: opens `banco` as `oQue` would be opened by the program, then prints its
// peak resident size in kB (VmHWM) on standard output. Returns the process's exit code.
int executarFilho(const std::string& banco, OQueAbrir oQue);

// The child's option for `oQue`, followed by the file's path.
std::string_view opcaoDoFilho(OQueAbrir oQue);

// The parent's side: runs this same program as a child on `banco`; its peak in kB.
std::int64_t picoDoFilho(const std::string& banco, OQueAbrir oQue);

}  // namespace bancada
