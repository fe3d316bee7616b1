#pragma once

// Dynamic properties that ui::vincular puts on a bound control and the navigator reads back.
namespace ui::vinculo {

inline constexpr const char* kDataSource = "DataSource";
inline constexpr const char* kDataField = "DataField";
// The text the navigator last put into a bound text box: anything else there is the user's
// (or the window's code's) and still has to reach the row.
inline constexpr const char* kTextoMostrado = "zelmoraTextoMostrado";

}  // namespace ui::vinculo
