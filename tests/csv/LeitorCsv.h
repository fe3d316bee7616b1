#pragma once

#include <string>
#include <vector>

// Reads a CSV file back the way a spreadsheet does: ";" between fields, quoted fields with
// doubled quotes and line breaks inside, CRLF or LF between rows.
namespace apoio {

using LinhasCsv = std::vector<std::vector<std::string>>;
LinhasCsv lerCsv(const std::string& texto);

}  // namespace apoio
